// The settings file's sections that the options dialog shows and stores: the settings as read at start,
// the archive grid's columns through the column editor (the last bytes of the input press its buttons),
// and the dialog's values written back, which must read as they were written.
#include "fuzz_support.h"

#include "app/settingstable.h"
#include "archive/archivefields.h"
#include "archive/archivegrid.h"
#include "core/config.h"
#include "options/columneditor.h"
#include "options/nowplayingline.h"
#include "options/optionrules.h"
#include "options/optionvalues.h"

namespace {

using namespace sonavi;

// Turns each of the last 16 input bytes into one press: the low three bits pick the button, the
// high five give the row. Byte 25, for example, has 25 % 8 = 1 and 25 >> 3 = 3, so it becomes
// clickVisible(2). A remainder of 7 presses nothing.
void pressButtons(ColumnEditor& editor, const uint8_t* data, size_t size)
{
    // size is unsigned, so size - 16 would wrap around for a shorter input; such an input is used
    // from its first byte.
    for (size_t i = size > 16 ? size - 16 : 0; i < size; ++i) {
        const int row = data[i] >> 3;
        switch (data[i] % 8) {
        // row - 1 runs from -1 to 30, so clicks on no row and on rows past the end of a short list
        // occur as well.
        case 0: editor.clickHidden(row - 1); break;
        case 1: editor.clickVisible(row - 1); break;
        case 2: editor.SpalteEinblenden(); break;
        case 3: editor.SpalteAusblenden(); break;
        case 4: editor.SpalteNachUnten(); break;
        case 5: editor.SpalteNachOben(); break;
        case 6: editor.SpaltenStandard(); break;
        default: break;
        }
    }
}

// The options as texts in a fixed order, so that two states can be compared index by index. A
// failure names the value by that index: 0 is MetaStatus, 11 is RefillFromArchive. The grid's
// columns are not among them.
QStringList storedTexts(const Config& c)
{
    return {c.MetaStatus,   c.MetaAlternativ, c.MetaStop, c.SwitchTime,    c.ScanInterval, c.SkinName,
            c.WheelRows,    c.CrossfadeMode,  c.FontSizeName, KeptFlag::flagText(c.RemovePlayed.on()),
            KeptFlag::flagText(c.TagTooltips), KeptFlag::flagText(c.RefillFromArchive)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeInput(QStringLiteral("sonavi.ini"), data, size);
    // Each input starts from the settings a fresh start has.
    Config& settings = fuzz::settings();
    // The settings object outlives a run, so values of an earlier input would otherwise remain.
    // The reset also clears both paths, which therefore have to be set again before the table is
    // read.
    settings = Config();
    settings.DataFolder = fuzz::dataFolder();
    settings.IniPath = fuzz::dataFolder() + QStringLiteral("/sonavi.ini");
    readSettingsTable(settings);

    QList<EditorColumn> columns;
    for (const ArchiveGridColumn& column : readArchiveGridLayout(settings).columns)
        columns.append({column.caption, column.field ? fieldName(*column.field) : QString(), column.width,
                        column.visible});
    ColumnEditor editor;
    editor.fill(columns);
    pressButtons(editor, data, size);
    // Presses may move columns between the two lists or reorder them, but the sum of both must
    // stay the number filled in.
    fuzz::require(editor.hidden().size() + editor.visible().size() == columns.size(), "every column listed once",
                  QStringLiteral("%1 + %2 of %3").arg(editor.hidden().size()).arg(editor.visible().size())
                      .arg(columns.size()));
    const auto storedWidth = [&settings](int position, double whenMissing) {
        return storedColumnWidth(settings, position, whenMissing);
    };
    for (const EditorColumn& column : editor.columns(storedWidth))
        columnField(column.caption);

    const Config& c = settings;
    nowPlayingChoices(c.MetaStatus);
    scanIntervalRule(c.ScanInterval);
    chartLimitText(c.Titelbegrenzung);

    OptionValues values;
    values.MetaStatus = c.MetaStatus;
    values.MetaAlternativ = c.MetaAlternativ;
    values.MetaStop = c.MetaStop;
    values.RemovePlayed = c.RemovePlayed.on();
    values.SwitchTime = c.SwitchTime;
    values.ScanInterval = c.ScanInterval;
    values.SkinName = c.SkinName;
    values.WheelRows = c.WheelRows;
    values.CrossfadeMode = c.CrossfadeMode;
    values.FontSizeName = c.FontSizeName;
    values.RefillFromArchive = c.RefillFromArchive;
    values.TagTooltips = c.TagTooltips;
    // These are the columns as read from the file, not as the presses left them in the editor.
    values.columns = columns;
    // Values with texts that cannot be stored end the run here, before the settings are changed.
    if (!unstorableOptionTexts(values).isEmpty())
        return 0;
    takeOptionValues(settings, values);
    // Taken after the values went into the settings and kept as texts, since the reading below
    // fills the same object again.
    const QStringList before = storedTexts(settings);
    if (!writeOptionSettings(settings, 35, 1000))
        return 0;
    readSettingsTable(settings);
    const QStringList after = storedTexts(settings);
    for (qsizetype i = 0; i < before.size(); ++i)
        fuzz::require(after[i] == before[i], "options read as written",
                      QStringLiteral("%1: %2 became %3").arg(i).arg(before[i], after[i]));
    return 0;
}
