#pragma once
// Fixed-length record files: 16-bit little-endian integers (booleans -1/0) and fixed-width strings padded
// with spaces (trimmed on reading); record n (from 1) lies at (n - 1) x record length.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace sonavi {

class RecordWriter {
public:
    void int16(int value);
    void int32(qint32 value);
    void boolean(bool value) { int16(value ? -1 : 0); }
    void text(const QString& value, int width);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

class RecordReader {
public:
    explicit RecordReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint16 int16();
    qint32 int32();
    bool boolean() { return int16() != 0; }
    QString text(int width);

private:
    QByteArray take(int count);
    QByteArray bytes_;
    int pos_ = 0;
};

class RecordFile {
public:
    RecordFile(QString path, int recordLength) : path_(std::move(path)), length_(recordLength) {}

    // The file as the program's writes left it: a whole write handed over beside the window counts at once.
    int count() const;
    std::optional<QByteArray> read(int n) const;
    QList<QByteArray> readAll() const;
    // Writes record n in place (n = count() + 1 appends); false, and the file as it was, when the record
    // did not reach the file whole (a full disk). While a whole write of the file is not done, the record goes
    // into the content it hands over instead.
    bool write(int n, const QByteArray& record) const;
    bool append(const QByteArray& record) const { return write(count() + 1, record); }
    // Replaces the whole file with these records, beside the window (filewrites.h): whole or not at all, and a
    // failure is named there.
    void rewrite(const QList<QByteArray>& records) const;

private:
    QByteArray padded(const QByteArray& record) const;
    QString path_;
    int length_;
};

} // namespace sonavi
