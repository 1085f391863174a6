// Tags of MP4, WMA, FLAC, WAV, Ogg Vorbis and MPEG files (APE and ID3v2): read as the tag editor reads them, then
// the fields of the file's own tag families and the common title are set and saved.
//
// Checked: a save that reports success leaves a file that reads the values that were set, with every ID3v2
// frame of an MPEG file it did not set byte for byte and in its order; a save that reports failure leaves the file
// byte-identical.
#include "fuzz_support.h"

#include "platform/tags/id3v2_flagged.h"
#include "tags/clsAudioGenie.h"

#include <algorithm>
#include <vector>

namespace {

using sonavi::clsAudioGenie;

struct Field {
    const char* name;
    void (*set)(clsAudioGenie&, const QString&);
    QString (*get)(const clsAudioGenie&);
};

// The fields of one tag kind that one save writes, and the ID3v2 frames they set.
struct Family {
    qint16 format;
    const char* name;
    std::vector<Field> fields;
    qint16 (*save)(clsAudioGenie&);
    std::vector<QByteArray> id3v2Frames;
};

const QString kValue = QStringLiteral("Grüße 7");
const QString kCartValue = QStringLiteral("Cart Größe");
const QString kDisplayValue = QStringLiteral("Anzeige");

#define FIELD(member) Field {#member, [](clsAudioGenie& g, const QString& v) { g.member(v); }, \
                             [](const clsAudioGenie& g) { return g.member(); }}

const std::vector<Family>& families()
{
    static const std::vector<Family> list {
        {1, "APE", {FIELD(APETitle)}, [](clsAudioGenie& g) { return g.APESaveChanges(); }},
        // A year goes into a 2.4 tag's time stamp.
        {1, "ID3V2", {FIELD(ID3V2Title), FIELD(ID3V2Year)}, [](clsAudioGenie& g) { return g.ID3V2SaveChanges(); },
         {"TIT2", "TYER", "TDRC", "TRDC"}},
        {6, "OGG", {FIELD(OGGTitle)}, [](clsAudioGenie& g) { return g.OGGSaveChanges(); }},
        {11, "FLAC", {FIELD(FLACTitle)}, [](clsAudioGenie& g) { return g.FLACSaveChanges(); }},
        {12, "MP4", {FIELD(MP4Title)}, [](clsAudioGenie& g) { return g.MP4SaveChanges(); }},
        {13, "WAV", {FIELD(WAVName), FIELD(WAVCartTitle), FIELD(WAVDisplayText)},
         [](clsAudioGenie& g) { return g.WAVSaveChanges(); }},
        {14, "WMA", {FIELD(WMATitle)}, [](clsAudioGenie& g) { return g.WMASaveChanges(); }},
    };
    return list;
}

constexpr qint16 kCommonFormat = 0;
const Family kCommon {kCommonFormat, "AUDIO", {FIELD(AUDIOTitle), FIELD(AUDIOArtist)},
                      [](clsAudioGenie& g) { return g.AUDIOSaveChanges(); }, {"TIT2", "TPE1"}};

#undef FIELD

QString valueFor(const Field& field)
{
    const QString name = QString::fromLatin1(field.name);
    if (name.startsWith(QLatin1String("WAVCart")))
        return kCartValue;
    if (name == QLatin1String("WAVDisplayText"))
        return kDisplayValue;
    if (name.endsWith(QLatin1String("Year")))
        return QStringLiteral("1999");
    return kValue;
}

// What the import, the decks and the tag editor read of each format.
void readFamily(clsAudioGenie& g, qint16 format)
{
    g.AUDIOGetBitrate(), g.AUDIOGetSampleRate(), g.AUDIOGetChannels(), g.AUDIOGetDurationMillis();
    g.AUDIOTitle(), g.AUDIOArtist(), g.AUDIOAlbum(), g.AUDIOYear(), g.AUDIOTrack(), g.AUDIOGenre(), g.AUDIOComment();
    switch (format) {
    case 1:
        g.APEExists(), g.APEGetItemKeys(), g.APEGetSize(), g.APEGetVersion(), g.APETitle(), g.APEArtist(), g.APEYear();
        break;
    case 11:
        g.FLACGetItemKeys(), g.FLACVendor(), g.FLACGetBitsPerSample(), g.FLACGetSamples(), g.FLACGetCompressionRatio();
        g.FLACGetMinBlockSize(), g.FLACGetMaxFrameSize();
        for (qint16 i = 1; i <= g.FLACGetPictureCount() && i <= 4; ++i)
            g.FLACGetPictureArray(i), g.FLACGetPictureMime(i), g.FLACGetPictureDescription(i), g.FLACGetPictureType(i);
        break;
    case 12:
        g.MP4GetAllFrameIDs(), g.MP4GetVersion(), g.MP4Genre(), g.MP4Track(), g.MP4CDSetNumber(), g.MP4Compilation();
        g.MP4BeatsPerMinute(), g.MP4GetiTuneFrame(QStringLiteral("iTunNORM"));
        for (qint16 i = 1; i <= g.MP4GetPictureCount() && i <= 4; ++i)
            g.MP4GetPictureArray(i), g.MP4GetPictureMime(i);
        break;
    case 13:
        g.WAVGetInfoChunkIDs(), g.WAVGetFormat(), g.WAVGetHeaderSize(), g.WAVGetBitsPerSample(), g.WAVArtist();
        for (qint32 i = 0; i <= 27; ++i)
            g.WAVCartChunkEntry(i);
        g.WAVDisplayText();
        break;
    case 14:
        g.WMAGetItemKeys(), g.WMAIsVBR(), g.WMAArtist(), g.WMAAlbum(), g.WMATrackNumber(), g.WMAYear(), g.WMAComment();
        for (qint16 i = 1; i <= g.WMAGetPictureCount() && i <= 4; ++i)
            g.WMAGetPictureArray(i), g.WMAGetPictureMime(i), g.WMAGetPictureDescription(i), g.WMAGetPictureType(i);
        break;
    default:
        g.OGGTitle(), g.OGGArtist(), g.OGGDate();
        break;
    }
}

// The frames of the ID3v2 tag at the start of bytes, each as its tag's version writes it; none for a tag of
// another version than 2.3 or 2.4, or one whose frames do not hold to its end.
std::vector<QByteArray> id3v2Frames(const QByteArray& bytes)
{
    using namespace sonavi::platform::tags;
    std::vector<QByteArray> frames;
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return frames;
    const auto size = qsizetype((quint8(bytes.at(6)) & 0x7F) << 21 | (quint8(bytes.at(7)) & 0x7F) << 14
                                | (quint8(bytes.at(8)) & 0x7F) << 7 | (quint8(bytes.at(9)) & 0x7F));
    bool whole = false;
    const int version = bytes.at(3);
    for (const RawId3v2Frame& raw : rawId3v2Frames(bytes.left(10 + size), &whole)) {
        const RawId3v2Frame plain = plainId3v2Frame(raw, version);
        frames.push_back(plain.id + char(plain.status) + char(plain.format) + plain.payload);
    }
    return whole ? frames : std::vector<QByteArray>();
}

// The frames of bytes' ID3v2 tag but those of the ids set.
std::vector<QByteArray> framesNotSet(const QByteArray& bytes, const std::vector<QByteArray>& set)
{
    std::vector<QByteArray> frames = id3v2Frames(bytes);
    frames.erase(std::remove_if(frames.begin(), frames.end(), [&](const QByteArray& frame) {
                     return std::find(set.begin(), set.end(), frame.left(4)) != set.end();
                 }),
                 frames.end());
    return frames;
}

// A tag of version 2.3 or 2.4 whose frames hold to its end, none of them flagged, every text in an encoding
// that ID3v2 knows: its edits save.
bool plainTag(const QByteArray& bytes)
{
    if (bytes.size() < 10 || (bytes.at(3) != 3 && bytes.at(3) != 4) || bytes.at(5) != 0)
        return false;
    const std::vector<QByteArray> frames = id3v2Frames(bytes);
    return !frames.empty() && std::all_of(frames.begin(), frames.end(), [](const QByteArray& frame) {
        const bool text = frame.startsWith('T') && frame.size() > 6;
        return frame.at(4) == 0 && frame.at(5) == 0 && (!text || quint8(frame.at(6)) <= 3);
    });
}

void saveAndReadBack(const QString& path, qint16 format, const Family& family)
{
    using sonavi::fuzz::require;
    const QByteArray before = sonavi::fuzz::fileBytes(path);
    clsAudioGenie g;
    if (g.AUDIOAnalyzeFile(path) != format)
        return;
    const QString ids = g.ID3V2GetAllFrameIDs();
    const qsizetype framesRead = ids.isEmpty() ? 0 : ids.count(u',') + 1;
    for (const Field& field : family.fields)
        field.set(g, valueFor(field));
    const qint16 saved = family.save(g);
    const QByteArray after = sonavi::fuzz::fileBytes(path);
    sonavi::fuzz::trace(QStringLiteral("format %1, %2 save: %3 %4").arg(format).arg(QLatin1String(family.name))
                            .arg(saved).arg(g.AUDIOGetLastErrorText()));
    if (!saved) {
        require(family.id3v2Frames.empty() || family.format == kCommonFormat || !plainTag(before),
                "an edit of a plain ID3v2 tag saves", g.AUDIOGetLastErrorText());
        require(after == before, "a failed save leaves the file byte-identical",
                QStringLiteral("%1: %2 bytes before, %3 after").arg(QLatin1String(family.name)).arg(before.size())
                    .arg(after.size()));
        return;
    }
    // The ID3v2 tag of an MPEG file (format 1); other formats' saves may move or drop one in front of them.
    // The frames of that tag not set come back as they were, in their order, and no others; a save of a tag
    // of a version the walk reads leaves no frame that it does not find.
    require(format != 1 || framesNotSet(before, family.id3v2Frames) == framesNotSet(after, family.id3v2Frames),
            "ID3v2 frames not set come back as they were, and no others", QLatin1String(family.name));
    const bool walked = !family.id3v2Frames.empty() && before.startsWith("ID3") && (before.at(3) == 3 || before.at(3) == 4);
    require(format != 1 || !walked || qsizetype(id3v2Frames(before).size()) >= framesRead,
            "a tag saves only when each frame TagLib reads is found in it", QLatin1String(family.name));
    clsAudioGenie back;
    require(back.AUDIOAnalyzeFile(path) == format, "a saved file reads as its format", QLatin1String(family.name));
    for (const Field& field : family.fields)
        require(field.get(back) == valueFor(field), "a saved field reads back as set",
                QStringLiteral("%1: \"%2\"").arg(QLatin1String(field.name), field.get(back)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QString path = fuzz::writeInput(QStringLiteral("titel"), data, size);
    clsAudioGenie tags;
    const qint16 format = tags.AUDIOAnalyzeFile(path);
    if (format == 0)
        return 0;
    readFamily(tags, format);
    for (const Family& family : families())
        if (family.format == format)
            saveAndReadBack(path, format, family);
    saveAndReadBack(path, format, kCommon);
    return 0;
}
