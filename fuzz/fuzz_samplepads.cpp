// The sample pad file "sample.dll": read into the pad table, written back and read again.
#include "fuzz_support.h"

#include "soundtools/samplepads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QList<PadRow> rows = readPadFile(fuzz::writeInput(QStringLiteral("sample.dll"), data, size));
    fuzz::require(rows.size() == kPadCount, "ten pads", QString::number(rows.size()));
    PadTable table;
    table.setRows(rows);
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            table.data(table.index(row, column));
    for (const PadRow& row : rows)
        padTitleFromPath(row.path);

    // A pad whose plain title and path fit their fields reads back as it was written.
    const QString again = fuzz::dataFolder() + QStringLiteral("/sample-again.dll");
    writePadFile(again, rows);
    if (!fuzz::writesDone())
        return 0;
    const QList<PadRow> back = readPadFile(again);
    for (int i = 0; i < kPadCount; ++i) {
        if (rows[i].title.toUtf8().size() <= kPadTitleWidth && padPathFits(rows[i].path)
            && fuzz::plainText(rows[i].title) && fuzz::plainText(rows[i].path))
            fuzz::require(back.value(i) == rows[i], "pad file round trip",
                          rows[i].title + u'|' + rows[i].path + QStringLiteral(" became ") + back.value(i).title
                              + u'|' + back.value(i).path);
    }
    return 0;
}
