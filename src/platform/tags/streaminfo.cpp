/*
 * Answers single questions about the session's current file and sets header flags in a file given
 * by name. Nothing is kept between calls: the AAC, Monkey's Audio and Musepack getters read and
 * parse the head of the file anew each time. The MPEG getters start from the first frame's offset,
 * known to the TagLib file the session holds, and read either that frame's four header bytes or
 * the whole file. The setters all go through setFlag, which writes by way of a save copy and has
 * the session analyze its current file again if that was the one changed.
 */
#include "platform/tags/streaminfo.h"

#include "platform/tags/mpegstream.h"
#include "platform/tags/streamformats.h"
#include "platform/tags/tagsession.h"

#include <QFile>
#include <QFileInfo>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {

// The start of the current file, whatever its format; enough for every header read here, and a leading
// ID3v2 tag of up to a megabyte.
QByteArray headOfCurrent(TagSession& s)
{
    // No current file, or one that can't be opened, gives no bytes, which the readers answer with
    // valid = false.
    QFile file(s.currentPath());
    if (s.currentPath().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1 << 20);
}

AacFacts aac(TagSession& s) { return readAacFacts(headOfCurrent(s)); }
MonkeyFacts monkey(TagSession& s) { return readMonkeyFacts(headOfCurrent(s)); }
MusepackFacts musepack(TagSession& s) { return readMusepackFacts(headOfCurrent(s)); }

// -1 stands for no current file and for one that isn't MPEG audio; callers test for a negative
// offset before they seek.
qint64 firstFrameOf(TagSession& s)
{
    const TagFile* f = s.current();
    return f && f->mpeg() ? f->mpeg()->firstFrameOffset() : -1;
}

// Costs a read of four bytes. Getters that don't look at valid hand on the defaults of MpegHeader
// when there is no frame to read.
MpegHeader firstHeader(TagSession& s)
{
    const qint64 first = firstFrameOf(s);
    if (first < 0)
        return {};
    QFile file(s.currentPath());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(first))
        return {};
    const QByteArray head = file.read(4);
    return head.size() == 4 ? parseMpegHeader(head.constData()) : MpegHeader{};
}

// Loads the whole file, so each getter built on this costs a full read. The bytes start at offset
// 0, which lets the first frame's file offset serve as an index into them.
MpegStreamFacts streamFacts(TagSession& s)
{
    const qint64 first = firstFrameOf(s);
    QFile file(s.currentPath());
    if (first < 0 || !file.open(QIODevice::ReadOnly))
        return {};
    return readMpegStreamFacts(file.readAll(), qsizetype(first));
}

// Returns 1 when the changed file is in place, else 0 with the reason given to the session.
// Filename need not be the current file.
qint16 setFlag(TagSession& s, const QString& Filename, MpegFlag flag, qint16 NewValue)
{
    // Through a copy as every save: the file keeps its owner and attributes, and a failure changes nothing.
    TagError error = TagError::None;
    std::unique_ptr<TagFile> file = TagFile::open(Filename, TagFile::Mode::Write, &error);
    if (!file) {
        s.fail(error, Filename);
        return 0;
    }
    // open also accepts FLAC, MP4 and other formats, which have no MPEG frame headers to change.
    if (!file->mpeg()) {
        s.fail(TagError::StreamUnsupported, Filename);
        return 0;
    }
    const qint64 first = file->mpeg()->firstFrameOffset();
    const auto length = static_cast<unsigned long>(file->file().length());
    file->file().seek(0);
    const TagLib::ByteVector bytes = file->file().readBlock(length);
    QByteArray data(bytes.data(), qsizetype(bytes.size()));
    // The insert below replaces length bytes, so a short read must stop here or the file would
    // lose its end. Nothing has been written yet at this point.
    if (qint64(data.size()) != qint64(length) || !setMpegFlag(data, qsizetype(first), flag, NewValue != 0)) {
        s.fail(TagError::StreamUnsupported, Filename);
        return 0;
    }
    // The changed bytes replace everything from 0 to length in one write. insert returns nothing;
    // whether the save went well is judged by replaceOriginal.
    file->file().insert(TagLib::ByteVector(data.constData(), unsigned(data.size())), 0, length);
    if (!file->replaceOriginal(&error)) {
        s.fail(error, Filename);
        return 0;
    }
    // Lets go of the saved file and its stream before the session opens the path again.
    file.reset();
    // The current file's stream information comes from the file: read it anew.
    if (!s.currentPath().isEmpty() && QFileInfo(s.currentPath()) == QFileInfo(Filename))
        s.analyze(s.currentPath());
    return 1;
}

} // namespace

QString AACGetBitRateTypeW(TagSession& s) { return aac(s).bitrateType; }
QString AACGetHeaderTypeW(TagSession& s) { return aac(s).headerType; }
QString AACGetProfileW(TagSession& s) { return aac(s).profile; }

qint16 MONKEYGetBitsW(TagSession& s) { return qint16(monkey(s).bits); }

// File size, tags included, divided by the size of the plain samples: 1000000 samples of 2
// channels and 16 bits are 4000000 bytes, so a file of 2200000 gives 0.55. The product is formed
// in double because it can exceed 32 bits; an unknown sample count makes raw 0 and the answer 0.
float MONKEYGetCompressionRatioW(TagSession& s)
{
    const MonkeyFacts m = monkey(s);
    const double raw = double(m.samples) * m.channels * m.bits / 8.0;
    return m.valid && raw > 0 ? float(double(QFileInfo(s.currentPath()).size()) / raw) : 0.0f;
}

QString MONKEYGetCompressionW(TagSession& s)
{
    const MonkeyFacts m = monkey(s);
    // valid is tested because the level may be filled in from a header that was then refused.
    return m.valid ? monkeyCompressionName(m.compressionLevel) : QString();
}

qint32 MONKEYGetFramesW(TagSession& s) { return monkey(s).frames; }
float MONKEYGetPeakW(TagSession& s) { return monkey(s).peak; }
qint32 MONKEYGetSamplesPerFrameW(TagSession& s) { return monkey(s).samplesPerFrame; }
qint32 MONKEYGetSamplesW(TagSession& s) { return monkey(s).samples; }

QString MPEGGetEmphasisW(TagSession& s)
{
    const MpegHeader h = firstHeader(s);
    if (!h.valid)
        return {};
    // The remaining value, 2, falls through to Reserved.
    switch (h.emphasis) {
    case 0: return QStringLiteral("None");
    case 1: return QStringLiteral("50/15 ms");
    case 3: return QStringLiteral("CCIT J.17");
    }
    return QStringLiteral("Reserved");
}

QString MPEGGetEncoderW(TagSession& s) { return streamFacts(s).encoder; }

qint32 MPEGGetFramePositionW(TagSession& s)
{
    // No MPEG audio gives 0, the same answer as a first frame at the very start of the file.
    return qint32(qMin<qint64>(qMax<qint64>(firstFrameOf(s), 0), 0x7FFFFFFF));
}

qint32 MPEGGetFrameSizeW(TagSession& s) { return firstHeader(s).frameLength; }
qint32 MPEGGetFramesW(TagSession& s) { return streamFacts(s).frames; }

QString MPEGGetLayerW(TagSession& s)
{
    // Layer 0 picks the empty name. The index isn't checked here: parseMpegHeader has to keep
    // layer within 0 to 3.
    static const char* const names[4] = {"", "Layer I", "Layer II", "Layer III"};
    return QString::fromLatin1(names[firstHeader(s).layer]);
}

QString MPEGGetVersionW(TagSession& s)
{
    const MpegHeader h = firstHeader(s);
    // Without this test a header that couldn't be read might pass for MPEG 2.5, the answer for
    // every version but 3 and 2.
    if (!h.valid)
        return {};
    return h.version == 3 ? QStringLiteral("MPEG 1") : h.version == 2 ? QStringLiteral("MPEG 2") : QStringLiteral("MPEG 2.5");
}

// The flag getters from here to MPEGIsProtectedW speak for the first frame alone; MPEGIsVBRW is
// judged from the whole file.
qint16 MPEGIsCopyrightedW(TagSession& s) { return firstHeader(s).copyrighted ? 1 : 0; }
qint16 MPEGIsOriginalW(TagSession& s) { return firstHeader(s).original ? 1 : 0; }
qint16 MPEGIsPaddingW(TagSession& s) { return firstHeader(s).padding ? 1 : 0; }
qint16 MPEGIsPrivateW(TagSession& s) { return firstHeader(s).privateBit ? 1 : 0; }
qint16 MPEGIsProtectedW(TagSession& s) { return firstHeader(s).protectedByCrc ? 1 : 0; }
qint16 MPEGIsVBRW(TagSession& s) { return streamFacts(s).variableBitrate ? 1 : 0; }

qint16 MPEGSetCopyrightedW(TagSession& s, const QString& Filename, qint16 NewValue)
{
    return setFlag(s, Filename, MpegFlag::Copyrighted, NewValue);
}

qint16 MPEGSetOriginalW(TagSession& s, const QString& Filename, qint16 NewValue)
{
    return setFlag(s, Filename, MpegFlag::Original, NewValue);
}

qint16 MPEGSetPrivateW(TagSession& s, const QString& Filename, qint16 NewValue)
{
    return setFlag(s, Filename, MpegFlag::Private, NewValue);
}

// For stream version 8 the count is worked out from the samples; the older versions state it in
// the header.
qint32 MPPGetFramesW(TagSession& s) { return musepack(s).frames; }
qint16 MPPGetStreamVersionW(TagSession& s) { return qint16(musepack(s).streamVersion); }

} // namespace sonavi::platform::tags
