#include "decks/titlestart.h"

#include "core/config.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "platform/tags/tagfile.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"
#include "tags/titlerating.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kDefaultSampleRate = 44100;

} // namespace

StartedTitle analyseTitle(const QString& path, const QString& artist, const QString& title)
{
    const auto tags = TagAccess();
    StartedTitle t;
    t.path = path;
    t.artist = artist;
    t.title = title;
    const qint16 format = tags->AUDIOAnalyzeFile(path);
    t.format = formatCaption(format);
    t.sampleRate = tags->AUDIOGetSampleRate();
    t.bitrate = tags->AUDIOGetBitrate();
    t.rating = titleRating(*tags, format);
    if (format == platform::tags::FormatOggVorbis) {
        t.album = tags->OGGAlbum();
        t.year = tags->OGGDate();
        t.genre = tags->OGGGenre();
        t.comment = tags->OGGComment();
        t.lyric = tags->OGGUserItem(QStringLiteral("LYRICS"));
        return t;
    }
    t.album = tags->ID3V2Album();
    t.year = tags->ID3V2Year();
    t.genre = tags->ID3V2Genre();
    t.comment = tags->ID3V1Comment();
    t.lyric = tags->ID3V2GetLyric(1);
    return t;
}

void ShowTitleCaptions(DeckControls& form, int deck, const QString& artist, const QString& title)
{
    setCaption(form.LArtist[deck], artist);
    form.showTitle(deck, title);
}

void ShowIdleCaptions(DeckControls& form, int deck)
{
    ShowTitleCaptions(form, deck, QStringLiteral("Interpret:"), QStringLiteral("Titel:"));
    form.lblFormat[deck]->setText(QString());
    form.lblbitrate[deck]->setText(QString());
}

QString formatCaption(qint16 formatCode)
{
    switch (formatCode) {
    case platform::tags::FormatOggVorbis:
        return QStringLiteral("OGG");
    case platform::tags::FormatWav:
        return QStringLiteral("WAV");
    case platform::tags::FormatFlac:
        return QStringLiteral("FLAC");
    default:
        return QStringLiteral("MP3");
    }
}

bool StartTitle(DeckControls& display, const StartedTitle& title)
{
    const int d = title.deck;
    Deck& deck = display.decks.deck(d);
    ShowTitleCaptions(display, d, title.artist, title.title);
    if (title.by == StartedBy::Playlist) {
        display.decks.BaseSampleRate = title.sampleRate > 0 ? title.sampleRate : kDefaultSampleRate;
        // The pitch goes back to 100 while the deck still holds the stream before the load.
        deck.askPitchSlider(100);
    }
    // A pre-listening, or a file named on the command line, that will not load is no start.
    const bool mayFail = title.by == StartedBy::PreListening
                         || (title.by == StartedBy::CommandLine && !title.path.isEmpty());
    if (!deck.load(title.path) && mayFail)
        return false;
    deck.setTitle(title);
    if (title.by != StartedBy::WishList)
        display.lblFormat[d]->setText(title.format);
    display.lblbitrate[d]->setText(QString::number(title.bitrate));
    deck.start();
    deck.announceTitleStarted();
    return true;
}

StartEffects startEffects(const DeckSet& decks, const StartedTitle& title)
{
    StartEffects e;
    const QString artistAndTitle = title.artist + QStringLiteral(" - ") + title.title;
    const QString playingText = decks.deck(2).playsAudioCd() ? QStringLiteral("CD Audio") : artistAndTitle;
    e.coverCaption = title.artist;
    switch (title.by) {
    case StartedBy::Playlist:
        e.counted = true;
        e.cover = true;
        e.screensaverText = playingText;
        e.equalizerTitle = true;
        break;
    case StartedBy::NextTitle:
        e.counted = true;
        // The automatic mix and continuous play start what plays from here on: the screensaver names it and
        // the equalizer switch reloads it. A next title that does not sound keeps the title before in both,
        // and its cover.
        if (decks.deck(title.deck).sounds()) {
            e.cover = true;
            e.screensaverText = playingText;
            e.equalizerTitle = true;
        }
        break;
    case StartedBy::PreListening:
    case StartedBy::CommandLine:
        e.cover = true;
        e.screensaverText = artistAndTitle;
        e.equalizerTitle = true;
        break;
    case StartedBy::WishList:
        // The screensaver keeps the picture it has: a wish does not refresh the cover.
        e.screensaverText = artistAndTitle;
        e.equalizerTitle = true;
        break;
    }
    return e;
}

} // namespace sonavi
