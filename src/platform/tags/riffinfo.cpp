/*
 * Reads and edits the INFO list, the DISP text and the format figures of the session's current WAV
 * file. Getters return zero or an empty string when there is no such file. Setters hand the
 * session a change that alters only memory: INFO edits go into TagLib's own tag and set a mark in
 * ownFields, while other chunks are stored whole in ownFields. A save turns these entries into one
 * map and passes it to writeRiffChunks. The text getters look at the same state, so they show
 * edits not yet saved.
 */
#include "platform/tags/riffinfo.h"

#include "platform/tags/frameid.h"
#include "platform/tags/refusal.h"
#include "platform/tags/riffchunks.h"
#include "platform/tags/tagsession.h"
#include "platform/tags/tagtext.h"

#include <taglib/infotag.h>
#include <taglib/wavfile.h>

namespace sonavi::platform::tags {

namespace {

TagLib::RIFF::WAV::File* wavOf(const TagFile& f)
{
    return f.format() == FormatWav ? dynamic_cast<TagLib::RIFF::WAV::File*>(&f.file()) : nullptr;
}

TagLib::RIFF::WAV::File* currentWav(TagSession& s) { return s.current() ? wavOf(*s.current()) : nullptr; }

// Our own chunks pending for the save are kept under "riff " + their id.
const QByteArray ownChunkPrefix = QByteArrayLiteral("riff ");

// This key doesn't begin with "riff ", so the loop in saveWav can't take the mark for a chunk to
// write.
const QByteArray infoEditedField = QByteArrayLiteral("INFO list edited");

// Every chunk is written by our own writer, in its place: TagLib would move the INFO list behind the audio.
// Chunks no edit touched stay as they are.
bool saveWav(TagFile& f)
{
    TagLib::RIFF::WAV::File* wav = wavOf(f);
    if (!wav || saveRefused(f))
        return false;
    std::map<QByteArray, QByteArray> chunks;
    for (const auto& [key, data] : f.ownFields)
        if (key.startsWith(ownChunkPrefix))
            chunks.emplace(key.mid(ownChunkPrefix.size()), data);
    // render() starts its data with "INFO", as the "LISTINFO" key requires. With no field left it
    // returns nothing, and empty data makes the writer remove the list.
    if (f.ownFields.count(infoEditedField)) {
        const TagLib::ByteVector info = wav->InfoTag()->render();
        chunks.emplace("LISTINFO", QByteArray(info.data(), qsizetype(info.size())));
    }
    // With nothing pending the save succeeds without touching the file.
    return chunks.empty() || writeRiffChunks(*wav, chunks);
}

const TagKind wavKindValue{
    [](const TagFile& f) { return wavOf(f) != nullptr; },
    saveWav,
};

// The figures of the format chunk: format tag, channels, sample rate, bytes per second, block align, bits.
qint32 fmtField(TagSession& s, int offset, int width)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    if (!wav)
        return 0;
    const std::optional<QByteArray> fmt = riffChunkData(*wav, "fmt ");
    // The chunk may be shorter than the figure needs: the block align at offset 12 takes 14 bytes.
    if (!fmt || fmt->size() < offset + width)
        return 0;
    const TagLib::ByteVector bytes(fmt->constData() + offset, unsigned(width));
    // RIFF numbers are little-endian, hence false: the bytes 04 00 give 4.
    return qint32(bytes.toUInt(0, unsigned(width), false));
}

const quint32 dispText = 1; // CF_TEXT

} // namespace

const TagKind& wavKind() { return wavKindValue; }

TagLib::RIFF::Info::Tag& editedInfoTag(TagFile& f)
{
    // The mark alone makes saveWav write the list, so changes to it must go through here. f must
    // be a WAV file, since the pointer below is used unchecked.
    f.ownFields[infoEditedField] = "1";
    return *wavOf(f)->InfoTag();
}

QByteArray pendingRiffChunk(const TagFile& f, const QByteArray& id, bool* pending)
{
    // An entry with empty data still counts as pending: it stands for a chunk the next save
    // removes, so the file's old one must not show through.
    const auto it = f.ownFields.find(ownChunkPrefix + id);
    *pending = it != f.ownFields.end();
    if (*pending)
        return it->second;
    TagLib::RIFF::WAV::File* wav = wavOf(f);
    return wav ? riffChunkData(*wav, id).value_or(QByteArray()) : QByteArray();
}

void setPendingRiffChunk(TagFile& f, const QByteArray& id, const QByteArray& data) { f.ownFields[ownChunkPrefix + id] = data; }

QString WAVGetTextFrameW(TagSession& s, qint32 frameID)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    if (!wav)
        return {};
    const QByteArray id = frameIdText(frameID);
    return fromTagString(wav->InfoTag()->fieldText(TagLib::ByteVector(id.constData(), 4)));
}

void WAVSetTextFrameW(TagSession& s, qint32 frameID, const QString& textString)
{
    const QByteArray id = frameIdText(frameID);
    s.change(wavKind(), [id, textString](TagFile& f) {
        TagLib::RIFF::Info::Tag& info = editedInfoTag(f);
        if (textString.isEmpty())
            info.removeField(TagLib::ByteVector(id.constData(), 4));
        else
            info.setFieldText(TagLib::ByteVector(id.constData(), 4), toTagString(textString));
    });
}

QString WAVGetDisplayTextW(TagSession& s)
{
    if (!currentWav(s))
        return {};
    bool pending = false;
    const QByteArray disp = pendingRiffChunk(*s.current(), "DISP", &pending);
    // The data opens with a four-byte little-endian type; a chunk of another type reads as no
    // text.
    if (disp.size() < 4 || TagLib::ByteVector(disp.constData(), 4).toUInt(false) != dispText)
        return {};
    const QByteArray text = disp.mid(4);
    // Text ends at the first zero byte, or at the chunk's end if there is none.
    return QString::fromLatin1(text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0')));
}

void WAVSetDisplayTextW(TagSession& s, const QString& textString)
{
    const TagLib::ByteVector type = TagLib::ByteVector::fromUInt(dispText, false);
    // Type, text and closing zero: "Ab" makes 4 + 2 + 1 = 7 bytes. An empty text still makes 5, so
    // the chunk is written, not removed.
    QByteArray disp(type.data(), 4);
    disp.append(textString.toLatin1());
    disp.append('\0');
    s.change(wavKind(), [disp](TagFile& f) { setPendingRiffChunk(f, "DISP", disp); });
}

qint32 WAVGetBitsPerSampleW(TagSession& s)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    return wav ? wav->audioProperties()->bitsPerSample() : 0;
}

// Tag (2), channels (2) and sample rate (4) come first, which puts bytes per second at 8 and block
// align at 12.
qint32 WAVGetBlockAlignW(TagSession& s) { return fmtField(s, 12, 2); }
qint32 WAVGetBytesPerSecondW(TagSession& s) { return fmtField(s, 8, 4); }

qint32 WAVGetChannelsW(TagSession& s)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    return wav ? wav->audioProperties()->channels() : 0;
}

qint16 WAVGetFormatIDW(TagSession& s)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    return wav ? qint16(wav->audioProperties()->format()) : 0;
}

QString WAVGetFormatW(TagSession& s)
{
    if (!currentWav(s))
        return {};
    // The signed result holds 0xFFFE as -2; the cast back lets it match its case.
    switch (quint16(WAVGetFormatIDW(s))) {
    case 0x0001: return QStringLiteral("PCM");
    case 0x0002: return QStringLiteral("Microsoft ADPCM");
    case 0x0003: return QStringLiteral("IEEE Float");
    case 0x0006: return QStringLiteral("A-Law");
    case 0x0007: return QStringLiteral("µ-Law");
    case 0x0011: return QStringLiteral("IMA ADPCM");
    case 0x0050: return QStringLiteral("MPEG");
    case 0x0055: return QStringLiteral("MPEG Layer 3");
    case 0xFFFE: return QStringLiteral("Extensible");
    default: return QStringLiteral("Unbekannt");
    }
}

qint32 WAVGetHeaderSizeW(TagSession& s)
{
    TagLib::RIFF::WAV::File* wav = currentWav(s);
    if (!wav)
        return 0;
    // The offset is that of the chunk header, whose id and size take 8 bytes: a header at 36 gives
    // 44.
    for (const RiffChunk& chunk : riffChunks(*wav))
        if (chunk.id == "data")
            return qint32(qMin<quint64>(chunk.offset + 8, INT32_MAX));
    return 0;
}

qint16 WAVSaveChangesW(TagSession& s) { return s.saveCurrent(wavKind()); }
qint16 WAVSaveChangesToFileW(TagSession& s, const QString& Filename) { return s.save(wavKind(), Filename); }

QString WAVGetInfoChunkIDsW(TagSession& s)
{
    QStringList ids;
    if (TagLib::RIFF::WAV::File* wav = currentWav(s))
        for (const auto& [id, text] : wav->InfoTag()->fieldListMap())
            ids << QString::fromLatin1(id.data(), int(id.size()));
    return ids.join(u',');
}

} // namespace sonavi::platform::tags
