#pragma once
// The CD ripper's rules that need no window: bitrate steps, the characters a name must not hold, the names
// of the temporary WAV and of the MP3, lame's arguments, and the two side files that keep the rip folder and
// the bitrate step from one opening of the ripper to the next.

#include "platform/audio/openbeside.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sonavi {

// Step 1..9 of the bitrate slider: step × 32 kbit/s, step 9 gives 320.
int ripBitrate(int step);
// "128 kbit", "320 kbit".
QString ripBitrateText(int step);

// Album, artist and title become part of a file name: none of ? \ / : * < > | may stand in them.
bool hasForbiddenRipCharacter(const QString& text);
// The message for a name in field ("Album", "Interpret", "Titel") that holds one of them.
QString forbiddenRipCharacterMessage(const QString& field);

// <data folder>/TRACK<row>.WAV, row from 1: the name the row's working WAV is made after (a file of that very
// name is the user's).
QString ripWavPath(const QString& dataFolder, int row);
// <folder>/<Nr as at least two digits> - <artist> - <title>.mp3. CD texts may hold anything: control characters
// and halves of surrogate pairs are left out of the name, and what stands before ".mp3" is cut at a whole
// character where the name would pass the file system's 255 bytes.
QString ripMp3Path(const QString& folder, const QString& nr, const QString& artist, const QString& title);

// Puts lame's finished file at target. A file standing there is replaced only when it is an earlier rip (it ends
// in an ID3v1 tag with the rip's comment, as lame writes it); any other file is kept, and so is the working
// file: false.
bool finishRipMp3(const QString& part, const QString& target);
// Whether the MP3 at path decodes to the track's length (bytes of 44.1 kHz 16-bit stereo), less one MP3 frame
// at most. It decodes the whole file, which takes seconds for a long track: not for the GUI thread. An open
// that does not answer within the deadline counts as not complete.
bool ripMp3Complete(const QString& path, qint64 trackBytes, const audio::DecoderOpen& open = audio::openDecoder,
                    std::chrono::milliseconds deadline = audio::kOpenDeadline);
// How far lame is, 0..10000 in steps of whole percent: the length that its constant-bitrate MP3 of mp3Bytes
// so far holds, against the track's length (bytes of 44.1 kHz 16-bit stereo). Needs the file's size only.
int ripEncodingProgress(qint64 mp3Bytes, int kbit, qint64 trackBytes);

struct RipTags {
    int kbit = 128;
    int year = 2000;
    QString album;
    QString title;
    QString artist;
    QString nr; // as the list shows it, not padded
};
// lame's arguments: constant bitrate, 44.1 kHz, the tags, then source and target. A NUL would end an argument
// early: it is left out of the tags.
QStringList ripLameArguments(const RipTags& tags, const QString& wav, const QString& mp3);

// What a disc's CD-Text says of the whole disc.
struct CdTextNames {
    QString artist; // PERFORMER0
    QString album;  // TITLE0
};
// Reads a block of NUL-ended "TITLE<n>=..." and "PERFORMER<n>=..." texts, ended by an empty one (n = 0 the disc,
// 1.. the tracks). Nothing, with the run-time error's number and description, when an entry has no number or one
// above trackCount.
std::optional<CdTextNames> parseCdText(const QByteArray& block, int trackCount, int* errorNumber,
                                       QString* errorText);
// The message of an error in routine of module.
QString ripperErrorMessage(const QString& module, const QString& routine, int number, const QString& description);

struct RipSettings {
    QString folder;
    int bitrateStep = 4;
};
// RipFolder is the rip folder of this program run ("" until the ripper first opened); whoever opens the ripper
// keeps it, since it outlives the window.
// Reads the side files of the data folder: a stored folder replaces RipFolder; without one an empty RipFolder
// becomes <data folder>/Musik. A folder that does not exist gives <data folder>/Musik; RipFolder ends as the
// folder returned. A missing or unreadable step gives 4, one outside 1..9 is brought into it.
RipSettings loadRipSettings(const QString& dataFolder, QString& RipFolder);
// Keeps folder in RipFolder and writes both side files; false when one could not be written.
bool saveRipSettings(const QString& dataFolder, const RipSettings& settings, QString& RipFolder);

} // namespace sonavi
