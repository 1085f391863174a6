#include "core/recordfile.h"

#include "core/filewrites.h"
#include "core/textcodec.h"

#include <QFile>
#include <QtEndian>

namespace sonavi {

void RecordWriter::int16(int value)
{
    char b[2];
    qToLittleEndian<qint16>(static_cast<qint16>(value), b);
    bytes_.append(b, 2);
}

void RecordWriter::int32(qint32 value)
{
    char b[4];
    qToLittleEndian<qint32>(value, b);
    bytes_.append(b, 4);
}

void RecordWriter::text(const QString& value, int width)
{
    QByteArray field = cutToBytes(value, width);
    field.append(QByteArray(width - field.size(), ' '));
    bytes_.append(field);
}

QByteArray RecordReader::take(int count)
{
    QByteArray part = bytes_.mid(pos_, count);
    pos_ += count;
    if (part.size() < count)
        part.append(QByteArray(count - part.size(), '\0'));
    return part;
}

qint16 RecordReader::int16() { return qFromLittleEndian<qint16>(take(2).constData()); }
qint32 RecordReader::int32() { return qFromLittleEndian<qint32>(take(4).constData()); }

QString RecordReader::text(int width)
{
    QByteArray field = take(width);
    // Trailing padding: spaces, and the NULs of a field never written.
    int end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0'))
        --end;
    int start = 0;
    while (start < end && field[start] == ' ')
        ++start;
    return fromSystemBytes(field.mid(start, end - start));
}

// While a whole write of the file is handed over and not done yet, the file's content is the one it gives.
int RecordFile::count() const
{
    const std::optional<QByteArray> pending = pendingWholeFile(path_);
    const qint64 size = pending ? pending->size() : QFile(path_).size();
    return static_cast<int>(size / length_);
}

std::optional<QByteArray> RecordFile::read(int n) const
{
    const qint64 at = qint64(n - 1) * length_;
    if (const std::optional<QByteArray> pending = pendingWholeFile(path_)) {
        if (n < 1 || at + length_ > pending->size())
            return std::nullopt;
        return pending->mid(at, length_);
    }
    QFile file(path_);
    if (n < 1 || !file.open(QIODevice::ReadOnly) || !file.seek(at))
        return std::nullopt;
    QByteArray record = file.read(length_);
    if (record.size() != length_)
        return std::nullopt;
    return record;
}

QList<QByteArray> RecordFile::readAll() const
{
    QList<QByteArray> records;
    QByteArray all;
    if (const std::optional<QByteArray> pending = pendingWholeFile(path_)) {
        all = *pending;
    } else {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return records;
        all = file.readAll();
    }
    for (qsizetype pos = 0; pos + length_ <= all.size(); pos += length_)
        records.append(all.mid(pos, length_));
    return records;
}

QByteArray RecordFile::padded(const QByteArray& record) const
{
    QByteArray r = record.left(length_);
    r.append(QByteArray(length_ - r.size(), '\0'));
    return r;
}

bool RecordFile::write(int n, const QByteArray& record) const
{
    if (n < 1)
        return false;
    // A whole write still under way takes the record into its content: written in place, the record would go
    // with the file that write replaces.
    const qint64 at = qint64(n - 1) * length_;
    if (changePendingWholeFile(path_, [this, at, &record](QByteArray bytes) {
            if (bytes.size() < at + length_)
                bytes.resize(at + length_, '\0');
            bytes.replace(at, length_, padded(record));
            return bytes;
        }))
        return true;
    // Unbuffered, so that a short write (a full disk, a size limit) shows in write's count rather than
    // being lost in the flush at closing.
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const qint64 sizeBefore = file.size();
    if (!file.seek(at))
        return false;
    if (file.write(padded(record)) == length_ && file.flush())
        return true;
    // A record that did not fit leaves no piece of itself behind the old end.
    if (file.size() > sizeBefore)
        file.resize(sizeBefore);
    return false;
}

void RecordFile::rewrite(const QList<QByteArray>& records) const
{
    QByteArray bytes;
    for (const auto& r : records)
        bytes += padded(r);
    writeWholeFileBeside(path_, bytes);
}

} // namespace sonavi
