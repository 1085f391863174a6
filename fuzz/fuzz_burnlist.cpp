// The burner window's file list: lines "name<TAB>path<TAB>size" as the export run hands them, the figures the
// window shows, and writer list entries as the drives name themselves.
#include "fuzz_support.h"

#include "cd/burnfigures.h"
#include "cd/burnfilelist.h"

#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    BurnFileList list;
    const QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(u'\n');
    for (const QString& line : lines) {
        const QStringList parts = line.split(u'\t');
        const QString name = parts.value(0);
        const bool known = list.hasFile(name);
        const int rows = list.rowCount();
        const bool added = list.addFile(name, parts.value(1), parts.value(2));
        fuzz::require(added != known, "a name is listed once");
        fuzz::require(list.hasFile(name) && list.rowCount() == rows + int(added),
                      "an added name is found", name);
        burnDriveOf(line);
    }
    for (int row = 0; row < list.rowCount(); ++row)
        for (int column = 0; column < list.columnCount(); ++column)
            list.data(list.index(row, column));
    qint64 number = 0;
    for (size_t i = 0; i < std::min<size_t>(size, 8); ++i)
        number = number << 8 | data[i];
    burnWholeMiB(number);
    for (const char* locale : {"de_DE", "en_US"})
        discRoom(number, QLocale(QString::fromLatin1(locale)));
    burnSpeedText(int(number));
    return 0;
}
