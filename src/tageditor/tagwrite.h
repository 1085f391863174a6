#pragma once
// Writing the tag editor's values: into the pending tag of the editor's own tag object, into the archive
// record of the file's path, and around the save the release and reload of a deck that plays the file.

#include "archive/archivefields.h"
#include "platform/audio/audio.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sonavi {

class ArchiveView;
class DeckSet;
class clsAudioGenie;

// What the editor's fields hold.
struct TagEditorValues {
    QString title;
    QString artist;
    QString album;
    QString year;
    QString genre;
    QString comment;
    QString rating;
    QString track;
    QString bpm;
    QString lyrics;
};

// The boxes of multi-file mode.
struct TickedFields {
    bool artist = false;
    bool album = false;
    bool year = false;
    bool genre = false;
    bool comment = false;
    bool rating = false;
    bool picture = false;
};

inline constexpr char16_t kRatingDescription[] = u"MusicMatch_Preference";
// The text the editor writes into the encoder frame.
QString tagEditorEncoderText();

// What a save could not put into the ID3v1 tag as the fields held it.
struct Id3v1Loss {
    // The names of the fields whose ID3v1 value stays old: a text Windows-1252 cannot hold ("Titel"), where the
    // save changes it.
    QStringList kept;
    // The fields that live in ID3v1 alone (the comment) and were cut to its width, as "Kommentar (28 von 33
    // Zeichen)".
    QStringList cut;
    bool isEmpty() const { return kept.isEmpty() && cut.isEmpty(); }
};

// The values set on a pending tag: what ID3v1 could not take, and the archive fields as the file will hold
// them where that is not what was typed (the comment lives in ID3v1 alone).
struct SetTags {
    Id3v1Loss id3v1;
    FieldValues held;
};

// Sets every field on the pending tag of the file the tags analysed last: ID3v1 and ID3v2 values, the
// rating (replacing earlier rating comments), the lyrics (writeShownLyric) and the encoder text. An ID3v1
// text that Windows-1252 cannot hold is not set there.
SetTags setAllTags(clsAudioGenie& tags, const TagEditorValues& values);
// Sets the ticked fields (and the encoder text), as above; a picture file replaces the pictures when it is
// given and the picture box is ticked.
SetTags setTickedTags(clsAudioGenie& tags, const TagEditorValues& values, const TickedFields& ticked,
                      const QString& pictureFile);
// The lyrics field shows the first lyrics frame. A changed text goes into that frame, whose language and
// description stay (an empty text removes it); the other lyrics frames stay; with no frame, a text that is
// not empty gets a frame of the editor's own.
void writeShownLyric(clsAudioGenie& tags, const QString& lyrics);
// Replaces every rating comment by one holding rating (none for an empty rating).
void replaceRating(clsAudioGenie& tags, const QString& rating);

// The archive fields of the single-file write, and those of the ticked fields.
FieldValues allRecordValues(const TagEditorValues& values);
FieldValues tickedRecordValues(const TagEditorValues& values, const TickedFields& ticked);

// Saves the pending ID3v1 and ID3v2 tags into path in one save; each failed tag gives a message (title
// and text), ID3v1 first. Empty when both succeeded.
struct SaveFailure {
    QString title;
    QString text;
};
QList<SaveFailure> saveTags(clsAudioGenie& tags, const QString& path);
QString saveFailureText(const QString& libraryError);
// The message for what the ID3v1 tag of path did not take (setAllTags); empty when it took everything.
SaveFailure id3v1LossMessage(const QString& path, const Id3v1Loss& loss);

// One file's tags set and saved: the part of a write whose time grows with the file, run beside the window
// (it touches no widget). mp3 is false, and nothing saved, when the file is no MP3 file the tags can write.
struct FileWrite {
    bool mp3 = true;
    QList<SaveFailure> failures;
    // What the ID3v1 tag did not take, and the archive fields as the file holds them (setAllTags).
    SetTags set;
};
// The single-file write: every field on the pending tag of path (read again when the tags' current file
// moved since it was read), saved together with what the cover operations left there.
FileWrite writeAllTags(clsAudioGenie& tags, const QString& path, const TagEditorValues& values);
// One file of the several-file write: read, the ticked fields set, saved.
FileWrite writeTickedTags(clsAudioGenie& tags, const QString& path, const TagEditorValues& values,
                          const TickedFields& ticked, const QString& pictureFile);

// The questions asked before a save of path: about its owner ("" where none is needed; a file with several names
// needs none, every name gets the new tags). They look at the file, which a share that does not answer holds: ask
// for them beside the window.
struct SaveQuestions {
    QString foreignOwner;
};
SaveQuestions saveQuestions(const QString& path);

// Stores values in every archive record whose Pfad is pfad (through data1 where it shows the record, so
// that the grid follows). False with error when the database refuses.
bool storeArchiveRecord(ArchiveView& data1, const QString& pfad, const FieldValues& values, QString* error);
// The description of a value that does not fit its archive field; "" when all fit.
QString overlongValueText(const FieldValues& values);

// A deck that let go of a file: where it stood and how it played.
struct ReleasedDeck {
    int deck = 0;
    qint64 position = 0;
    int activity = audio::kActiveStopped;
    int rate = audio::kLeaveRate;
    int volume = audio::kLeaveVolume;
    int pan = audio::kLeavePan;
};

// The decks whose loaded stream reads the file.
QList<int> decksHolding(DeckSet& decks, const QString& path);
// Stops and frees the deck's stream.
ReleasedDeck releaseDeck(DeckSet& decks, int deck);
// Loads path on the deck again beside the window and puts it back where and how it stood, once it has opened; a
// file that does not open again shows as a failed start (Deck::failStart).
void reloadDeck(DeckSet& decks, const ReleasedDeck& released, const QString& path);

} // namespace sonavi
