#pragma once
// A valid FLAC start (STREAMINFO) followed by a great many empty PADDING blocks and no audio: a tag library
// walks every block header, so the file reads for seconds although it is only a few megabytes.

#include <QFile>
#include <QString>

namespace sonavi::test {

inline bool writePaddedFlac(const QString& path, int paddingBlocks)
{
    QByteArray bytes("fLaC");
    bytes.append("\x00\x00\x00\x22", 4); // STREAMINFO, 34 bytes
    bytes.append("\x10\x00\x10\x00", 4); // 4096 samples a block
    bytes.append(6, '\0');                // frame sizes unknown
    // 44100 Hz, 2 channels, 16 bits, total samples unknown.
    const quint64 format = (quint64(44100) << 44) | (quint64(1) << 41) | (quint64(15) << 36);
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.append(char(format >> shift));
    bytes.append(16, '\0'); // MD5
    QByteArray padding;
    padding.reserve(qsizetype(paddingBlocks) * 4);
    for (int k = 0; k < paddingBlocks; ++k)
        padding.append(k + 1 == paddingBlocks ? "\x81\x00\x00\x00" : "\x01\x00\x00\x00", 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.write(padding) == padding.size();
}

} // namespace sonavi::test
