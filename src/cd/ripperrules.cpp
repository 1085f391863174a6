/*
 * Holds the ripper's rules apart from its window: file names, lame's arguments, progress, the
 * check of a finished MP3, the disc's CD-Text and the stored settings. The functions keep no state
 * between calls; what they need comes in as arguments or from files in the data folder. Two of
 * them depend on each other through kRipComment: ripLameArguments has lame write it into the tag,
 * and finishRipMp3 replaces an existing file only if it finds it there.
 */
#include "cd/ripperrules.h"

#include "core/textcodec.h"
#include "core/utilities.h"
#include "core/valuelist.h"
#include "core/workingfiles.h"
#include "platform/audio/opendeadline.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

namespace sonavi {

namespace {

// forbiddenRipCharacterMessage spells out the same characters, so a change here needs one there.
const QString kForbiddenRipCharacters = QStringLiteral("?\\/:*<>|");
// A changed text makes earlier rips unrecognisable, and they would no longer be replaced. It has
// to fit the 30 byte comment field of ID3v1.
const QString kRipComment = QStringLiteral("Ripped With Sonavi");
constexpr int kMaxNameBytes = 255;

// text without control characters (U+0000-U+001F, U+007F) and without halves of surrogate pairs.
QString withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A whole pair is copied in one step; the extra ++i keeps its low half from being met
        // again as a single one and dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
        } else if (!c.isSurrogate() && c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            clean += c;
        }
    }
    return clean;
}

// A regular file that ends in the ID3v1 tag lame gives every rip, with the rip's comment.
bool isEarlierRip(const QString& path)
{
    constexpr int kTagBytes = 128;
    // The comment follows "TAG" (3 bytes), title, artist and album (30 each) and the year (4): 3 +
    // 90 + 4 = 97.
    constexpr int kCommentAt = 97;
    const QFileInfo info(path);
    // isFile() follows links, so a link to a rip needs its own test to be refused.
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTagBytes || !file.seek(file.size() - kTagBytes))
        return false;
    const QByteArray tag = file.read(kTagBytes);
    const QByteArray comment = tag.mid(kCommentAt, 30);
    return tag.startsWith("TAG") && comment.left(comment.indexOf('\0')) == kRipComment.toLatin1();
}

QString ripFolderFile(const QString& dataFolder) { return dataFolder + QStringLiteral("/ripordner.dll"); }
QString ripBitrateFile(const QString& dataFolder) { return dataFolder + QStringLiteral("/ripbitrate.dll"); }

} // namespace

// Step 4 gives 128 and step 8 gives 256. Step 9 would give 288, which MP3 does not have, so it
// becomes 320.
int ripBitrate(int step) { return step >= 9 ? 320 : step * 32; }

QString ripBitrateText(int step) { return QString::number(ripBitrate(step)) + QStringLiteral(" kbit"); }

bool hasForbiddenRipCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return kForbiddenRipCharacters.contains(c); });
}

QString forbiddenRipCharacterMessage(const QString& field)
{
    return QStringLiteral("Sonderzeichen ? \\ / : * < > | dürfen nicht im Feld ") + field +
           QStringLiteral(" vorhanden sein!");
}

QString ripWavPath(const QString& dataFolder, int row)
{
    return dataFolder + QStringLiteral("/TRACK") + QString::number(row) + QStringLiteral(".WAV");
}

QString ripMp3Path(const QString& folder, const QString& nr, const QString& artist, const QString& title)
{
    bool number = false;
    const int n = nr.toInt(&number);
    // "7" becomes "07" and "12" stays; a text that is no number is used as it is.
    const QString shown = number ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : nr;
    const QString suffix = QStringLiteral(".mp3");
    const QString name =
        withoutControlCharacters(shown + QStringLiteral(" - ") + artist + QStringLiteral(" - ") + title);
    // The name is cut to 255 - 4 = 251 bytes before the suffix is added, so a long title cannot
    // cost the file its ".mp3".
    return folder + QLatin1Char('/') + cutTextToBytes(name, kMaxNameBytes - int(suffix.size())) + suffix;
}

bool finishRipMp3(const QString& part, const QString& target)
{
    const QFileInfo there(target);
    // exists() follows links and is false for one whose target is gone; isSymLink() keeps such a
    // link from passing as a free name, and isEarlierRip then refuses it.
    if (!there.exists() && !there.isSymLink())
        return placeWorkingFile(part, target);
    return isEarlierRip(target) && replaceByWorkingFile(part, target);
}

bool ripMp3Complete(const QString& path, qint64 trackBytes, const audio::DecoderOpen& open,
                    std::chrono::milliseconds deadline)
{
    constexpr qint64 kFrameSamples = 1152;
    const std::unique_ptr<audio::Decoder> decoder = audio::openDecoderInTime(path, open, deadline);
    if (!decoder || decoder->rate() <= 0 || decoder->channels() <= 0)
        return false;
    // A cut-off MP3 can keep a header that names the whole length: only what decodes counts.
    std::vector<qint16> buffer(size_t(8192) * size_t(decoder->channels()));
    // Counts sample frames, one value per channel each, which is why the buffer holds 8192 times
    // the channels.
    qint64 frames = 0;
    int n;
    while ((n = decoder->read(buffer.data(), 8192)) > 0)
        frames += n;
    if (n < 0) // a read that failed is no end: nothing says the MP3 is whole
        return false;
    // More than the track is lame's delay and padding, which small frames (32 kbit) have no room to note.
    const qint64 samples = frames * 44100 / decoder->rate();
    // A CD sample takes 4 bytes (16 bit stereo), and one MP3 frame may be missing. Ten seconds are
    // 1,764,000 bytes or 441,000 samples, so 439,848 are enough.
    return samples >= trackBytes / 4 - kFrameSamples;
}

int ripEncodingProgress(qint64 mp3Bytes, int kbit, qint64 trackBytes)
{
    if (mp3Bytes <= 0 || kbit <= 0 || trackBytes <= 0)
        return 0;
    // kbit × 125 bytes of MP3 hold one second, 176400 bytes of the track.
    const double seconds = double(mp3Bytes) / (double(kbit) * 125.0);
    // 160,000 bytes at 128 kbit are 10 seconds, or 1,764,000 bytes of the track; if it has
    // 3,528,000, that is 50 percent and the result 5000. The result runs from 0 to 10000 in steps
    // of 100.
    const double percent = std::nearbyint(seconds * 176400.0 / double(trackBytes) * 100.0);
    return int(std::clamp(percent, 0.0, 100.0)) * 100;
}

QStringList ripLameArguments(const RipTags& tags, const QString& wav, const QString& mp3)
{
    // Programs receive arguments as NUL-terminated strings, so a NUL inside a tag would cut it
    // short.
    const auto tag = [](QString text) { return text.remove(QChar(u'\0')); };
    return {QStringLiteral("-b"), QString::number(tags.kbit),
            QStringLiteral("--ty"), QString::number(tags.year),
            QStringLiteral("--tl"), tag(tags.album),
            QStringLiteral("--tt"), tag(tags.title),
            QStringLiteral("--ta"), tag(tags.artist),
            QStringLiteral("--tn"), tag(tags.nr),
            QStringLiteral("--tc"), kRipComment,
            QStringLiteral("--resample"), QStringLiteral("44.1"),
            wav, mp3};
}

// Reads entries such as "TITLE0=Name", separated by NUL bytes. Index 0 is the disc and the only
// one returned, but track entries are checked too, so a bad one fails the whole block. Both error
// pointers must be valid; they are written only on failure.
std::optional<CdTextNames> parseCdText(const QByteArray& block, int trackCount, int* errorNumber,
                                       QString* errorText)
{
    QStringList titles(trackCount + 1);
    QStringList performers(trackCount + 1);
    const auto fail = [&](int number, const char* text) {
        *errorNumber = number;
        *errorText = QString::fromLatin1(text);
        return std::nullopt;
    };
    for (const QByteArray& entry : block.split('\0')) {
        // Two NULs in a row end the block; what follows is ignored.
        if (entry.isEmpty())
            break;
        const QString text = QString::fromLatin1(entry);
        QStringList* table = text.left(5).toUpper() == QLatin1String("TITLE")       ? &titles
                             : text.left(9).toUpper() == QLatin1String("PERFORMER") ? &performers
                                                                                    : nullptr;
        if (!table)
            continue;
        const qsizetype from = table == &titles ? 5 : 9;
        const qsizetype equals = text.indexOf(QLatin1Char('='), from);
        bool number = false;
        // Without an equals sign the length -1 takes the rest of the entry, and the next test
        // rejects it. "TITLE=Name" fails there as well, its number being empty.
        const int n = text.mid(from, equals < 0 ? -1 : equals - from).trimmed().toInt(&number);
        if (!number || equals < 0)
            return fail(13, "Type mismatch");
        // With 10 tracks the tables have 11 places, so index 10 fits and 11 is an error.
        if (n < 0 || n > trackCount)
            return fail(9, "Subscript out of range");
        (*table)[n] = text.mid(equals + 1);
    }
    return CdTextNames {performers[0], titles[0]};
}

QString ripperErrorMessage(const QString& module, const QString& routine, int number, const QString& description)
{
    return QStringLiteral("Error in routine : ") + routine + QStringLiteral("in module : ") + module +
           QStringLiteral("\r\nError #") + QString::number(number) + QStringLiteral("\r\n") + description;
}

// The stored folder goes before the one in RipFolder, and "Musik" stands in when both are empty.
// The caller's RipFolder is overwritten with the result.
RipSettings loadRipSettings(const QString& dataFolder, QString& RipFolder)
{
    const QString music = dataFolder + QStringLiteral("/Musik");
    const std::optional<QVariantList> stored = readValueListFile(ripFolderFile(dataFolder));
    if (stored && !isEmptyValue(valueAt(*stored, 0)))
        RipFolder = valueAt(*stored, 0).toString();
    else if (RipFolder.isEmpty())
        RipFolder = music;
    // The folder may have been removed since it was stored; the fallback itself is not checked.
    if (!DirExists(RipFolder))
        RipFolder = music;

    RipSettings settings;
    settings.folder = RipFolder;
    if (const std::optional<QVariantList> step = readValueListFile(ripBitrateFile(dataFolder))) {
        bool number = false;
        const int value = valueAt(*step, 0).toInt(&number);
        // A stored 12 becomes 9 and a 0 becomes 1; a value that is no number leaves the default of
        // RipSettings.
        if (number)
            settings.bitrateStep = std::clamp(value, 1, 9);
    }
    return settings;
}

bool saveRipSettings(const QString& dataFolder, const RipSettings& settings, QString& RipFolder)
{
    RipFolder = settings.folder;
    // Both files are written before the results are joined, so a failure of the first does not
    // skip the second. RipFolder has changed even when the answer is false.
    const bool folder = writeValueListFile(ripFolderFile(dataFolder), {settings.folder});
    const bool step = writeValueListFile(ripBitrateFile(dataFolder), {settings.bitrateStep});
    return folder && step;
}

} // namespace sonavi
