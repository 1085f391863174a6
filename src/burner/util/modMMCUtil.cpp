/*
 * Interprets TOC, CD-Text and sector data from a disc, and works out text formats and the playing
 * time of sound files. The disc functions fetch a reply through modMMC, cut it to the bytes that
 * are really there with replyLength(), and walk its fixed-size descriptors or packs. Parsing of
 * CD-Text, sector modes and disc ids is kept apart from the reading, so it also works on bytes
 * already in memory. LastTransferred() has to be read straight after its command, before another
 * one runs. Sound files go through a bounded reader that owns its descriptor.
 */
#include "util/modMMCUtil.h"

#include "mmc/VX_MISC.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

namespace discwright {

namespace {

quint32 replyLength(std::span<const quint8> reply, quint32 received)
{
    // The TOC's own length field, held to what arrived and to the buffer.
    if (reply.size() < 4 || received < 4)
        return 0;
    // The length field does not count its own two bytes: a value of 34 means a 36-byte reply.
    const quint32 said = (quint32(reply[0]) << 8 | reply[1]) + 2;
    return std::min<quint32>({said, received, quint32(reply.size())});
}

// A user's sound file, only when it is a regular file (a named pipe would hold the open, a device never
// ends), read on an allowance tied to its size so that a reader that loops on a malformed file gives up.
class SoundFileReader {
public:
    explicit SoundFileReader(const QString& path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        // The check is made on the open descriptor, not the path, so it applies to the very file
        // that is read later.
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0)
            return;
        size_ = info.st_size;
        // A file of 1 MiB may deliver 20 MiB in total, which leaves room for several passes over
        // it.
        bytesLeft_ = 4 * size_ + (qint64(16) << 20);
        callsLeft_ = 4 * size_ + 65536;
    }
    ~SoundFileReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    qint64 size() const { return size_; }

    qint64 read(void* out, size_t count)
    {
        // A spent allowance looks like the end of the file to the caller, so a decoder stops in
        // the normal way.
        if (--callsLeft_ < 0 || bytesLeft_ <= 0)
            return 0;
        const ssize_t got = ::read(fd_, out, std::min<size_t>(count, size_t(bytesLeft_)));
        if (got > 0)
            bytesLeft_ -= got;
        return got;
    }
    qint64 seek(qint64 offset, int whence)
    {
        // Seeks draw on the same call budget as reads, so a loop made only of seeks ends too.
        if (--callsLeft_ < 0)
            return -1;
        return ::lseek(fd_, off_t(offset), whence);
    }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 bytesLeft_ = 0;
    qint64 callsLeft_ = 0;
};

// mpg123 hands back the pointer given to mpg123_open_handle(), which must therefore be a live
// SoundFileReader.
mpg123_ssize_t readSoundFile(void* reader, void* out, size_t count)
{
    return mpg123_ssize_t(static_cast<SoundFileReader*>(reader)->read(out, count));
}

off_t seekSoundFile(void* reader, off_t offset, int whence)
{
    return off_t(static_cast<SoundFileReader*>(reader)->seek(qint64(offset), whence));
}

} // namespace

std::optional<QStringList> ParseCDTextPacks(std::span<const quint8> reply)
{
    // running carries an unfinished title from one pack to the next, since a title may cross the
    // 12 text bytes of a pack.
    QString album, performer, running;
    QStringList tracks;
    bool albumDone = false;
    for (size_t p = 0; p < 256; ++p) {
        const size_t at = 4 + p * 18;
        if (at + 18 > reply.size())
            break;
        const quint8* pack = reply.data() + at;
        // Byte 2 is the pack's sequence number; the first one that does not match its position
        // ends the parse, which also stops at zeroed space after pack 0.
        if (pack[2] != p)
            break;
        // These bits belong to the block number, so packs of such further language blocks are
        // passed over.
        if (pack[3] & 0x30)
            continue;
        if (pack[0] == 0x80 && pack[1] == 0) {
            for (int i = 4; i < 16; ++i) {
                const quint8 b = pack[i];
                if (!albumDone) {
                    if (b == 0)
                        albumDone = true;
                    else
                        album += QChar(b);
                } else if (b != 0) {
                    running += QChar(b); // track 1's title may begin in an album pack
                }
            }
        } else if (pack[0] == 0x80) {
            for (int i = 4; i < 16; ++i) {
                const quint8 b = pack[i];
                if (b != 0) {
                    running += QChar(b);
                    continue;
                }
                // Each zero byte closes one title, even an empty one, which keeps the list in step
                // with the track numbers; past 100 titles the text is dropped.
                if (tracks.size() < 100)
                    tracks << running;
                running.clear();
                // Two zeros in a row mean that the rest of the pack is padding: A, 0, B, 0, 0 adds
                // the titles A and B and then stops.
                if (i + 1 < 16 && pack[i + 1] == 0)
                    break;
            }
        } else if (pack[0] == 0x81 && pack[1] == 0) {
            for (int i = 4; i < 16 && pack[i] != 0; ++i)
                performer += QChar(pack[i]);
        }
    }
    bool any = !album.isEmpty() || !performer.isEmpty();
    for (const QString& t : tracks)
        any = any || !t.trimmed().isEmpty();
    // Text made only of blank titles counts as no CD-Text.
    if (!any)
        return std::nullopt;
    QStringList out {album, performer};
    for (const QString& t : tracks)
        out << t.trimmed();
    // The list is filled up to 102 entries, so callers find the album at 0, the performer at 1 and
    // track n at n + 1.
    while (out.size() < 102)
        out << QString();
    return out;
}

std::optional<QStringList> ReadCDTextPacks(modMMC& mmc, const QString& id)
{
    std::vector<quint8> buffer(4611);
    if (!mmc.ReadTOC(id, 5, true, 0, buffer))
        return std::nullopt;
    const quint32 n = replyLength(buffer, mmc.transport().LastTransferred());
    // Only the part that arrived is passed on, so the parser never takes the buffer's unused tail
    // for packs.
    return ParseCDTextPacks(std::span<const quint8>(buffer.data(), n));
}

bool HasCDText(modMMC& mmc, const QString& id)
{
    // This reads the packs from the disc anew on each call, so a caller that needs the text too
    // should use ReadCDTextPacks() alone.
    return ReadCDTextPacks(mmc, id).has_value();
}

QString StripNulChars(const QString& text)
{
    QString out = text;
    out.remove(QChar(0));
    return out;
}

// True means that the TOC was read, not that the track was found: without a matching descriptor
// the record stays as the caller passed it.
bool GetTrackFromFullTOC(modMMC& mmc, const QString& id, int track, FullTocTrack& record)
{
    std::vector<quint8> buffer(2819);
    if (!mmc.ReadTOC(id, 2, true, 1, buffer))
        return false;
    const quint32 n = replyLength(buffer, mmc.transport().LastTransferred());
    const qint64 count = n >= 4 ? qint64(n - 4) / 11 : 0;
    // Both values come from the A1 and A2 descriptors, which must precede the track's own one to
    // take effect, because the loop stops at the track.
    int lastTrack = 0;
    qint32 leadOut = 0;
    auto lbaAt = [&](qint64 i) {
        const quint8* d = buffer.data() + 4 + i * 11;
        return VX_MISC::MSF2LBA(d[8], d[9], d[10], false);
    };
    for (qint64 i = 0; i < count; ++i) {
        const quint8* d = buffer.data() + 4 + i * 11;
        if (d[3] == track) {
            record.track = quint8(track);
            record.session = d[0];
            record.startLBA = lbaAt(i);
            // The last track's end is set 150 sectors before the lead-out, other tracks end where
            // the next descriptor starts. With the lead-out at 20000, a last track from 15000 gets
            // end 19850 and length 4850.
            if (track == lastTrack) {
                record.endLBA = leadOut - 150;
                record.lastTrack = true;
            } else if (i + 1 < count) {
                record.endLBA = lbaAt(i + 1);
            }
            record.length = record.endLBA - record.startLBA;
            // This issues another read command to the drive, and a failed read leaves -1 as the
            // mode.
            record.sectorMode = DetectSectorMode(mmc, id, record.startLBA);
            break;
        }
        if (d[3] == 0xA1)
            lastTrack = d[8];
        if (d[3] == 0xA2)
            leadOut = lbaAt(i);
    }
    return true;
}

qint32 SectorModeOf(std::span<const quint8> s)
{
    // The subheader test below reads up to byte 23, so shorter input is refused with -1.
    if (s.size() < 24)
        return -1;
    static const quint8 sync[12] {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    // Data sectors open with this 12-byte sync pattern; without it the sector is taken as audio.
    if (!std::equal(sync, sync + 12, s.begin()))
        return 0;
    if (s[15] == 1)
        return 1;
    if (s[15] != 2)
        return 0;
    // Mode 2 sectors with a form carry their 4-byte subheader twice, so two unequal copies mean
    // plain mode 2.
    if (!std::equal(s.begin() + 16, s.begin() + 20, s.begin() + 20))
        return 2;
    // Submode bit 5 marks form 2.
    return (s[18] & 0x20) ? 4 : 3;
}

qint32 DetectSectorMode(modMMC& mmc, const QString& id, qint32 LBA)
{
    std::array<quint8, 2352> sector {};
    // The whole raw sector is needed here, as the sync pattern, mode byte and subheader lie
    // outside the user data.
    if (!mmc.ReadCD(id, quint32(LBA), 1, sector, 0xF8, 0))
        return -1;
    return SectorModeOf(sector);
}

QString SectorModeName(qint32 code)
{
    switch (code) {
    case 0: return QStringLiteral("AUDIO/MODE 0");
    case 1: return QStringLiteral("MODE 1");
    case 2: return QStringLiteral("MODE 2");
    case 3: return QStringLiteral("MODE 2 FORM 1");
    case 4: return QStringLiteral("MODE 2 FORM 2");
    default: return {};
    }
}

TocTrackList ReadTOCTracks(modMMC& mmc, const QString& id)
{
    TocTrackList list;
    // A drive that does not get ready, a failed read and a TOC without tracks all give a list with
    // count 0.
    if (!mmc.WaitUnitReady(id))
        return list;
    std::array<quint8, 803> toc {};
    const bool ok = mmc.ReadTOC(id, 0, true, 0, toc);
    const quint32 n = ok ? replyLength(toc, mmc.transport().LastTransferred()) : 0;
    // Only descriptors that are really there: the tracks plus the lead-out.
    const int descriptors = n >= 4 ? int((n - 4) / 8) : 0;
    // One descriptor is held back for the lead-out, since the loop reads the one after each track.
    // A 36-byte reply has (36 - 4) / 8 = 4 descriptors and so at most 3 tracks.
    const int count = std::min({int(toc[3]), descriptors - 1, 99});
    if (count <= 0)
        return list;
    list.count = quint8(count);
    for (int i = 0; i < count; ++i) {
        const quint8* d = toc.data() + 4 + i * 8;
        // A track ends where the next descriptor starts; for the last track that is the lead-out.
        const quint8* e = d + 8;
        TocTrackEntry& t = list.entries[size_t(i)];
        t.number = quint8(i + 1);
        // Bit 2 of the control field marks a data track.
        t.audio = !(d[1] & 0x04);
        t.startM = d[5];
        t.startS = d[6];
        t.startF = d[7];
        t.startLBA = VX_MISC::MSF2LBA(d[5], d[6], d[7], false);
        t.endM = e[5];
        t.endS = e[6];
        t.endF = e[7];
        t.endLBA = VX_MISC::MSF2LBA(e[5], e[6], e[7], false);
    }
    return list;
}

bool GetLastTrackNumber(modMMC& mmc, const QString& id, int& number)
{
    std::array<quint8, 803> toc {};
    if (!mmc.ReadTOC(id, 0, true, 0, toc))
        return false;
    // number is overwritten even when it turns out to be 0 and the result is false.
    number = toc[3];
    return number != 0;
}

QString CddbDiscIdOf(std::span<const quint8> toc, quint32 received)
{
    const quint32 n = replyLength(toc, received);
    const int descriptors = n >= 4 ? int((n - 4) / 8) : 0;
    const int tracks = std::min(n >= 4 ? int(toc[3]) : 0, descriptors - 1);
    qint32 sum = 0;
    qint32 t = 0;
    if (tracks > 0) {
        // Minutes and seconds of a start address are used, frames are ignored; index tracks
        // addresses the lead-out.
        auto seconds = [&](int i) { return toc[size_t(4 + i * 8 + 5)] * 60 + toc[size_t(4 + i * 8 + 6)]; };
        for (int i = 0; i < tracks; ++i)
            sum = AddLongs(sum, CddbDigitSum(qint16(seconds(i))));
        t = seconds(tracks) - seconds(0);
    }
    // The id packs the digit sum modulo 255, the playing time in seconds and the track count. One
    // track from 0:02 to a lead-out at 1:02 gives sum 2, time 60 and count 1, so 02003C01.
    const quint32 id = (quint32(sum % 255) << 24) | (quint32(t) << 8) | quint32(std::max(tracks, 0));
    return PadLeft(QString::number(id, 16).toUpper(), 8, QStringLiteral("0"));
}

QString GetCddbDiscID(modMMC& mmc, const QString& id)
{
    std::array<quint8, 803> toc {};
    const bool ok = mmc.ReadTOC(id, 0, true, 0, toc);
    // After a failed read the length 0 leads to the id 00000000 and not to an empty string.
    return CddbDiscIdOf(toc, ok ? mmc.transport().LastTransferred() : 0);
}

quint16 CddbDigitSum(qint16 n)
{
    quint16 sum = 0;
    // 182 gives 1 + 8 + 2 = 11; zero and negative numbers give 0.
    for (int v = n; v > 0; v /= 10)
        sum = quint16(sum + v % 10);
    return sum;
}

qint32 AddLongs(qint32 a, qint32 b)
{
    // Adding as unsigned makes an overflow wrap around, where signed addition would be undefined.
    return qint32(quint32(a) + quint32(b));
}

QString PadLeft(const QString& text, int width, const QString& fill)
{
    // Longer text is returned whole, never cut, and only the first character of fill is used.
    if (text.size() >= width || fill.isEmpty())
        return text;
    return QString(width - text.size(), fill.at(0)) + text;
}

QString FormatByteSize(double value, const QString& format)
{
    // Beyond 32 bits the rounding would overflow: no text rather than a fault.
    if (!(value >= 0) || value >= 2147483648.0)
        return {};
    if (value <= 1023)
        return QLocale::c().toString(value, 'g', 15) + QStringLiteral(" bytes");
    struct Range {
        double low, high, divisor;
        const char* fallback;
        const char* unit;
    };
    static const Range ranges[] {{1024, 1048575, 1024, "###0", " KB"},
                                 {1048576, 1073741823, 1048576, "####0.00", " MB"},
                                 {1073741824, 2147483647, 1073741824, "####0.00", " GB"}};
    for (const Range& r : ranges) {
        if (value < r.low || value > r.high)
            continue;
        // The quotient is a whole number before it is formatted, so 1572864 bytes read 1.00 MB.
        const qint64 whole = qint64(std::nearbyint(value)) / qint64(r.divisor);
        const QString f = format.isEmpty() ? QString::fromLatin1(r.fallback) : format;
        const qsizetype dot = f.indexOf(u'.');
        // Only the number of characters after the dot in the format matters; its other symbols
        // have no effect.
        const int decimals = dot < 0 ? 0 : int(f.size() - dot - 1);
        return QString::number(double(whole), 'f', decimals) + QString::fromLatin1(r.unit);
    }
    return {};
}

qint32 GetMp3Length(const QString& path)
{
    // The reader is declared before the handle because mpg123 calls into it until the handle is
    // closed.
    SoundFileReader reader(path);
    if (!reader.isOpen())
        return 0;
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h)
        return 0;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    qint32 seconds = 0;
    // The callbacks have to be in place before the open. No cleanup callback is given, since the
    // reader closes its own descriptor.
    if (mpg123_replace_reader_handle(h, &readSoundFile, &seekSoundFile, nullptr) == MPG123_OK
        && mpg123_open_handle(h, &reader) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        // The scan goes through the whole file, so the length is counted and not estimated from
        // the first frames.
        if (mpg123_scan(h) == MPG123_OK && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK
            && rate > 0) {
            // The length is in samples per channel and may be negative on error; 10584000 samples
            // at 44100 Hz give 240 seconds.
            const off_t samples = mpg123_length(h);
            if (samples > 0)
                seconds = qint32(std::nearbyint(double(samples) / double(rate)));
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return seconds;
}

qint32 GetAudioFileDuration(const QString& path)
{
    SoundFileReader f(path);
    if (!f.isOpen())
        return -1;
    QByteArray h(44, Qt::Uninitialized);
    // A read error gives -1, which is raised to 0 so that the size check below rejects it.
    h.resize(qMax<qint64>(0, f.read(h.data(), size_t(h.size()))));
    if (h.size() < 44 || !h.startsWith("RIFF") || h.mid(8, 4) != "WAVE")
        return -1;
    // Bytes 28 to 31 of a WAV header hold the bytes per second, lowest byte first.
    const quint32 rate = quint8(h[28]) | quint32(quint8(h[29])) << 8 | quint32(quint8(h[30])) << 16
                         | quint32(quint8(h[31])) << 24;
    if (rate == 0)
        return -1;
    // The header's 44 bytes are counted in, and the division rounds down: 1764044 / 176400 gives
    // 10 seconds. A result of 0 is a valid file shorter than one second.
    return qint32(f.size() / rate);
}

} // namespace discwright
