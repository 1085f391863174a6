#pragma once
// Starting titles on the decks: the one start routine (the deck transport's starts use it) and what a
// started title sets off.

#include "decks/Deck.h"

#include <QString>
#include <optional>

namespace sonavi {

class DeckControls;
class DeckSet;
struct DeckRow;

// The values of the title in path, from one analysis of its tags by the program's tag access (which then
// holds the file for the cover), with the artist and title shown for it.
StartedTitle analyseTitle(const QString& path, const QString& artist, const QString& title);

// The one start of a title on deck title.deck: the deck's captions show its artist and title (a start
// from a playlist first resets the deck's pitch and takes the title's sample rate as BaseSampleRate),
// the file is loaded, the format and bitrate fields show the title's (a wish leaves the format as it
// was), the deck starts (also a file that will not play: the deck then reads Playing with its stream
// Stopped) and announces titleStarted. A pre-listening, or a file named on the command line, whose file
// will not load starts nothing: false.
bool StartTitle(DeckControls& display, const StartedTitle& title);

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

// The format field's text for a format code of the tag library: "OGG" for Ogg Vorbis, "WAV" and "FLAC" for
// those, else "MP3".
QString formatCaption(qint16 formatCode);

} // namespace sonavi
