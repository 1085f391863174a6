/*
 * Carries the values accepted in the options dialog into the running program and its files. apply
 * first takes them into the Config, then announces the changes by signals, and then writes
 * settings and grid layout. File writes may finish later, so failures are gathered and reported in
 * one message at the end. Two helpers translate columns between the editor's form, which names
 * fields by text, and the grid's.
 */
#include "options/optionsapply.h"

#include "archive/archivefields.h"
#include "archive/archivegrid.h"
#include "automation/chartslist.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/filewrites.h"
#include "core/statefiles.h"
#include "core/seams.h"
#include "core/waitcursor.h"
#include "decks/Mix.h"
#include "decks/TransportControls.h"
#include "options/optionrules.h"

namespace sonavi {

QList<ArchiveGridColumn> gridColumnsFor(const QList<EditorColumn>& columns)
{
    QList<ArchiveGridColumn> grid;
    for (const EditorColumn& column : columns) {
        ArchiveGridColumn c;
        c.caption = column.caption;
        c.field = fieldByName(column.dataField);
        // A column without a width of its own keeps the default of ArchiveGridColumn.
        c.width = column.width.value_or(c.width);
        c.visible = column.visible;
        grid.append(c);
    }
    return grid;
}

QList<EditorColumn> editorColumnsFor(const QList<ArchiveGridColumn>& columns)
{
    QList<EditorColumn> editor;
    for (const ArchiveGridColumn& column : columns)
        editor.append(
            {column.caption, column.field ? fieldName(*column.field) : QString(), column.width, column.visible});
    return editor;
}

OptionsApply::OptionsApply(Config& config, const OptionsParts& parts, QWidget* window)
    : QObject(window), config_(config), parts_(parts), window_(window)
{
}

void OptionsApply::apply(const OptionValues& values)
{
    WaitCursor wait;
    QStringList failures;
    // Must be read before takeOptionValues, which may overwrite it; soundDevicesChanged passes the
    // old device on.
    const int previousDevice = config_.PlaybackDevice;
    takeOptionValues(config_, values);
    emit gridColumnsChanged(gridColumnsFor(values.columns));
    const QString limitFile = optionsPath(config_.DataFolder);
    writeChartLimit(limitFile, values.Titelbegrenzung);
    emit switchesChanged(values.continuousPlay, values.mixerAutomatic);
    emit buttonSizeChanged();
    const std::optional<int> interval = crossfadeIntervalFor(values.crossfadeSpeed);
    // A caption outside the table sends no signal, so the present interval stays in force.
    if (interval)
        emit fadeIntervalChanged(*interval);
    emit skinChanged(config_.SkinName);
    if (values.PlaybackDevice || values.HeadphoneDevice)
        emit soundDevicesChanged(previousDevice);
    emit crossfadeModeChanged(config_.CrossfadeMode);
    if (const std::optional<int> points = fontPointSize(config_.FontSizeName))
        emit fontSizeChanged(*points);

    // Read after fadeIntervalChanged, so that a directly connected receiver has already set the
    // new interval. Without a transport the configured value is written, and without a mixer the
    // design volume.
    const int inForce = parts_.transport ? parts_.transport->fadeInterval() : config_.CrossfadeIntervalSetting;
    const int masterVolume = parts_.mix ? parts_.mix->masterVolume() : Mix::kDesignMasterVolume;
    if (!writeOptionSettings(config_, masterVolume, inForce))
        failures << config_.IniPath;
    // Both failures are reported under the same path, which is to appear only once in the message.
    if (parts_.grid && !parts_.grid->SaveArchiveGridLayout() && !failures.contains(config_.IniPath))
        failures << config_.IniPath;
    // The files are written beside the window; what could not be saved is said once they are done. A limit file
    // that cannot be replaced keeps the old limit, in the file and in force.
    whenWritten(*this, {limitFile, config_.IniPath, gridLayoutPath(config_)},
                [this, failures, limitFile, limit = values.Titelbegrenzung](const QList<FailedWrite>& failed) {
                    // Runs once the writes are done, perhaps after apply has returned, so the
                    // limit and the earlier failures are captured as copies rather than through
                    // values.
                    QStringList named = failures;
                    for (const FailedWrite& f : failed)
                        if (!named.contains(f.path))
                            named << f.path;
                    // The new limit takes effect in memory only when its file was written, so the
                    // two do not drift apart.
                    if (!named.contains(limitFile))
                        config_.Titelbegrenzung = limit;
                    if (!named.isEmpty())
                        seams().dialogs->messageBox(
                            window_, QMessageBox::Warning, programName(),
                            QStringLiteral("Die Optionen konnten nicht vollständig gespeichert werden:\n%1")
                                .arg(named.join(u'\n')),
                            QMessageBox::Ok, QMessageBox::Ok);
                });
}

} // namespace sonavi
