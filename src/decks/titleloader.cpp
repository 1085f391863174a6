/*
 * Reads a title's tags and opens its sound on a worker, then hands both to the caller on the
 * loader's thread. A load has two steps, a look at the path and then the read, and both carry the
 * number that ask gave them. An answer whose number is no longer the deck's latest is dropped. The
 * worker gets copies of the request and the opener, so the per-deck counters stay with the
 * loader's thread.
 */
#include "decks/titleloader.h"

#include "core/pathlook.h"
#include "decks/titleformat.h"
#include "platform/audio/decoder.h"
#include "platform/tags/tagfile.h"
#include "tags/clsAudioGenie.h"
#include "tags/titlerating.h"

#include <QFileInfo>

namespace sonavi {

namespace {

// The format and bitrate fields: the tag library's where it reads the format; else, for a sound that
// plays, its container's name and the bitrate the file averages (none for a module).
void takeFormat(StartedTitle& t, qint16 code, int tagBitrate, const audio::Decoder* sound)
{
    t.format = formatCaption(code);
    t.bitrate = tagBitrate;
    // A file with a known format keeps the library's values; so does one that did not open, as
    // there are no frames to average.
    if (code != platform::tags::NoFormat || !sound)
        return;
    t.format = containerName(readSoundHead(t.path));
    // For example, 2880000 bytes with 7938000 frames at 44100 Hz last 180 seconds and average 128
    // kbit/s.
    t.bitrate = isModuleName(t.format) ? std::nullopt
                                        : averageKbps(QFileInfo(t.path).size(), sound->frames(), sound->rate());
    if (t.sampleRate <= 0)
        t.sampleRate = sound->rate();
}

} // namespace

LoadedTitle readTitle(const StartedTitle& request, const audio::DecoderOpen& open)
{
    LoadedTitle loaded;
    loaded.tags = std::make_shared<clsAudioGenie>();
    clsAudioGenie& tags = *loaded.tags;
    StartedTitle& t = loaded.title;
    t = request;
    // The getters below take no path: they answer for the file analysed here, so this call comes
    // first.
    const qint16 format = tags.AUDIOAnalyzeFile(t.path);
    t.sampleRate = tags.AUDIOGetSampleRate();
    t.rating = titleRating(tags, format);
    const bool ogg = format == platform::tags::FormatOggVorbis;
    if (ogg) {
        t.album = tags.OGGAlbum();
        t.year = tags.OGGDate();
        t.genre = tags.OGGGenre();
        t.comment = tags.OGGComment();
        t.lyric = tags.OGGUserItem(QStringLiteral("LYRICS"));
    } else {
        t.album = tags.ID3V2Album();
        t.year = tags.ID3V2Year();
        t.genre = tags.ID3V2Genre();
        t.comment = tags.ID3V1Comment();
        t.lyric = tags.ID3V2GetLyric(1);
    }
    loaded.tagTitle = ogg ? tags.OGGTitle() : tags.ID3V1Title();
    loaded.tagArtist = ogg ? tags.OGGArtist() : tags.ID3V1Artist();
    if (!t.path.isEmpty())
        loaded.sound = open(t.path);
    takeFormat(t, format, tags.AUDIOGetBitrate(), loaded.sound.get());
    return loaded;
}

TitleLoader::TitleLoader(QObject* parent) : QObject(parent) {}

void TitleLoader::setOpen(audio::DecoderOpen open, std::chrono::milliseconds deadline)
{
    open_ = std::move(open);
    deadline_ = deadline;
}

void TitleLoader::cancel()
{
    // Raising the numbers makes answers on their way fail the comparison; pending_ stays, as each
    // of them still arrives and counts itself down.
    for (quint64& number : latest_)
        ++number;
}

void TitleLoader::drop(int deck)
{
    const std::size_t d = index(deck);
    ++latest_[d];
    paused_[d] = false;
}

quint64 TitleLoader::ask(std::size_t deck)
{
    // A Pause holds for what is on its way and what its answer asks for, not for a start asked for anew.
    if (!answering_[deck])
        paused_[deck] = false;
    // Each ask is matched by one countdown: in look, in load when superseded, or in read.
    ++pending_[deck];
    return ++latest_[deck];
}

void TitleLoader::handOn(std::size_t deck, const std::function<void()>& done)
{
    // While done runs, ask leaves paused_ alone, so a load that a look's receiver asks for keeps
    // the Pause.
    answering_[deck] = true;
    done();
    answering_[deck] = false;
}

void TitleLoader::look(int deck, const QString& path, std::function<void(PathLook)> done)
{
    const std::size_t d = index(deck);
    const quint64 number = ask(d);
    lookBeside(*this, path, [this, d, number, done = std::move(done)](PathLook look) {
        --pending_[d];
        if (number == latest_[d])
            handOn(d, [&] { done(look); });
        emit answered();
    });
}

void TitleLoader::load(const StartedTitle& request, std::function<void(LoadedTitle)> done)
{
    const std::size_t deck = index(request.deck);
    const quint64 number = ask(deck);
    // No deadline for the look: a file on a share that answers late plays once it answers.
    lookBeside(*this, request.path, [this, request, deck, number, done = std::move(done)](const PathLook&) mutable {
        // The read takes over this request's count and its answered signal, so neither happens
        // here.
        if (number == latest_[deck])
            return read(request, deck, number, std::move(done));
        --pending_[deck];
        emit answered();
    });
}

void TitleLoader::read(const StartedTitle& request, std::size_t deck, quint64 number,
                       std::function<void(LoadedTitle)> done)
{
    runBeside<LoadedTitle>(
        *this, [request, open = open_] { return readTitle(request, open); },
        [this, request, deck, number, done = std::move(done)](LoadedTitle loaded) {
            --pending_[deck];
            if (number == latest_[deck]) {
                // A late result comes without a title, so the request is put back: the receiver
                // needs the deck number from it.
                if (loaded.late())
                    loaded.title = request;
                loaded.paused = std::exchange(paused_[deck], false);
                handOn(deck, [&] { done(std::move(loaded)); });
            }
            emit answered();
        },
        deadline_);
}

} // namespace sonavi
