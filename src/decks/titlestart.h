#pragma once
// Starting titles on the decks: the main window's PlaySelected, PlayFile and NextSong.

#include <QString>

namespace sonavi {

class DeckControls;
struct DeckRow;
struct StartedTitle;

// The values of the title in path, from one analysis of its tags by the program's tag access (which then
// holds the file for the cover), with the artist and title shown for it.
StartedTitle analyseTitle(const QString& path, const QString& artist, const QString& title);

// Starts the selected row of the deck's playlist on deck Index: shows the title, reads the file's stream
// information, resets the deck's pitch, loads and starts the file, shows the cover, fills the
// screensaver and equalizer windows, counts the play in the charts and stamps the archive record.
// Nothing happens when the playlist has no rows or no selected row.
void PlaySelected(DeckControls& form, qint16 Index);

// Shows row NList of the deck's playlist with its format and bitrate, and loads and starts its file (its tags read
// once), nothing more. False, with nothing done, when the playlist has no such row.
bool PlayFile(DeckControls& form, qint16 Index, qint16 NList);

// The title on deck ChanFinalizado reaches its mix point: presses the other deck's next-title button
// until a title sounds there (rows that will not play are passed over) and then aims the crossfader at
// that deck (by CrossfadeMode; any other mode does nothing). False when no title started: the fader stays.
bool NextSong(qint16 ChanFinalizado);

// The deck's artist and title captions (LArtist, LSong) show the row's artist and title.
void ShowRowCaptions(DeckControls& form, int deck, const DeckRow& row);

// The deck's display as before any title: "Interpret:", "Titel:", no format and no bitrate.
void ShowIdleCaptions(DeckControls& form, int deck);

// The deck's format and bitrate fields show the started title's.
void ShowTitleFormat(DeckControls& form, int deck, const StartedTitle& title);

// The format field's text for a format code of the tag library: "OGG" for Ogg Vorbis, else "MP3".
QString formatCaption(qint16 formatCode);

} // namespace sonavi
