#pragma once
// Starting titles on the decks: the one start routine (the deck transport's starts use it) and what a
// started title sets off.

#include "decks/Deck.h"

#include <QString>
#include <functional>
#include <optional>

namespace sonavi {

class DeckControls;
class DeckSet;
struct DeckRow;
struct LoadedTitle;

// The one start of a title on deck title.deck (its path, artist, title and how it is started): the
// deck's loader looks at the file, reads its tags and opens it beside the window (a file on a share that
// answers late starts once it answers), then StartLoadedTitle runs with what the load gave, and
// then(started) follows. A start superseded by a newer one for the deck does neither.
void StartTitle(DeckControls& display, const StartedTitle& title, std::function<void(bool started)> then = {});

// The start's steps with a title's load: the deck's captions show its artist and title (a start from a
// playlist first resets the deck's pitch and takes the title's sample rate as BaseSampleRate), the stream
// is made, the format and bitrate fields show the title's (a wish leaves the format as it was), the tag
// session that read the file becomes the program's tag access (the cover reads it), the deck starts (also
// a file that will not play: the deck then reads Playing with its stream Stopped; after a Pause that came
// while it loaded it stands paused at its start) and announces titleStarted. A pre-listening, or a file
// named on the command line, or a wish, whose file will not load starts nothing: false. Nor does a load whose
// read gave up at its deadline, whoever started it. Either way the deck shows the failed start (Deck::failStart):
// it lets the title before go, and shows and announces nothing of this one.
bool StartLoadedTitle(DeckControls& display, LoadedTitle loaded);

// What a started title sets off beyond the deck, by how it was started; the composition root's receivers
// of titleStarted carry it out.
struct StartEffects {
    bool counted = false;      // the charts count it on the deck's counter and its archive record is stamped
    bool cover = false;        // the cover shows the file's picture, and the screensaver takes it along
    std::optional<QString> screensaverText;
    bool equalizerTitle = false; // the equalizer window names the deck and the path
    QString coverCaption;        // the cover window's caption: the artist
};
StartEffects startEffects(const DeckSet& decks, const StartedTitle& title);

// The deck's artist and title captions (LArtist, LSong) show the artist and title.
void ShowTitleCaptions(DeckControls& form, int deck, const QString& artist, const QString& title);

// The deck's display as before any title: "Interpret:", "Titel:", no format and no bitrate.
void ShowIdleCaptions(DeckControls& form, int deck);

} // namespace sonavi
