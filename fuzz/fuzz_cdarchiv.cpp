// The disc record files in "CdArchiv": read for a disc of 1 to 99 tracks (the first byte), written back
// and read again.
#include "fuzz_support.h"

#include "cd/cdarchiv.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    if (size < 1)
        return 0;
    const int count = 1 + data[0] % 99;
    const QString id = QStringLiteral("7a0b1c0d");
    const QString path = *cdArchivPath(fuzz::dataFolder(), id);
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(fuzz::bytes(data + 1, size - 1));
    }
    const std::optional<QList<CdTrackRow>> rows = readCdArchiv(fuzz::dataFolder(), id, count);
    if (!rows)
        return 0;
    fuzz::require(rows->size() == count, "a row per track", QString::number(rows->size()));

    // Rows whose plain texts fit their fields read back as they were written.
    QFile::remove(path);
    if (!writeCdArchiv(fuzz::dataFolder(), id, *rows))
        return 0;
    const std::optional<QList<CdTrackRow>> back = readCdArchiv(fuzz::dataFolder(), id, count);
    fuzz::require(back.has_value() && back->size() == count, "written file reads");
    for (int i = 0; i < count; ++i) {
        const CdTrackRow& row = rows->at(i);
        if (row.title.toUtf8().size() <= kCdArchivTextWidth && row.artist.toUtf8().size() <= kCdArchivTextWidth
            && fuzz::plainText(row.title) && fuzz::plainText(row.artist))
            fuzz::require(back->at(i) == row, "record file round trip",
                          row.title + u'|' + row.artist + QStringLiteral(" became ") + back->at(i).title + u'|'
                              + back->at(i).artist);
    }
    return 0;
}
