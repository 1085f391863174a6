#include "decks/titlestart.h"

#include "core/config.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/titleloader.h"
#include "platform/audio/decoder.h"
#include "tags/TagAccess.h"

#include <QLabel>

namespace sonavi {

namespace {

constexpr int kDefaultSampleRate = 44100;

} // namespace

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

void StartTitle(DeckControls& display, const StartedTitle& title, std::function<void(bool started)> then)
{
    display.decks.loader().load(title, [&display, then = std::move(then)](LoadedTitle loaded) {
        const bool started = StartLoadedTitle(display, std::move(loaded));
        if (then)
            then(started);
    });
}

bool StartLoadedTitle(DeckControls& display, LoadedTitle loaded)
{
    const StartedTitle& title = loaded.title;
    const int d = title.deck;
    Deck& deck = display.decks.deck(d);
    // A read that gave up at its deadline knows nothing of the file: the title before goes, as the start was to
    // replace it, and nothing of this one is shown or announced.
    if (loaded.late()) {
        deck.failStart();
        return false;
    }
    // The session that read the file is the program's tag access from here on, as if it had read it.
    setTagAccess(std::move(loaded.tags));
    ShowTitleCaptions(display, d, title.artist, title.title);
    if (title.by == StartedBy::Playlist) {
        display.decks.BaseSampleRate = title.sampleRate > 0 ? title.sampleRate : kDefaultSampleRate;
        // The pitch goes back to 100 while the deck still holds the stream before the load.
        deck.askPitchSlider(100);
    }
    // A pre-listening, a file named on the command line or a wish that will not load is no start.
    const bool mayFail = title.by == StartedBy::PreListening || title.by == StartedBy::WishList
                         || (title.by == StartedBy::CommandLine && !title.path.isEmpty());
    if (!deck.load(title.path, std::move(loaded.sound)) && mayFail) {
        deck.failStart();
        return false;
    }
    deck.setTitle(title);
    if (title.by != StartedBy::WishList)
        display.lblFormat[d]->setText(title.format);
    display.showBitrate(d, title.bitrate);
    if (loaded.paused)
        deck.startPaused();
    else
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
