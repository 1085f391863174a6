#pragma once
// The options dialog's "OK": the settings take its values, the chart limit goes to its file, each part
// of the main window is told what changed (in the order of the signals below), and the settings file is
// written with the master volume and the fade interval in force. What could not be stored is named in
// one message at the end.

#include "options/optionvalues.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace sonavi {

class ArchiveGrid;
class Mix;
class TransportControls;
struct ArchiveGridColumn;
struct Config;

// The archive grid's columns as the column editor gave them back: a data field that names no field of
// Daten keeps its caption without a field, a column without a width takes a new column's width.
QList<ArchiveGridColumn> gridColumnsFor(const QList<EditorColumn>& columns);
// The other way, as the column editor starts: a column without a field has no data field.
QList<EditorColumn> editorColumnsFor(const QList<ArchiveGridColumn>& columns);

// The main window's parts the apply reads from: the master volume, the fade timer (without it the
// interval setting counts) and the grid whose layout is stored with the settings. Missing parts are
// left out.
struct OptionsParts {
    const Mix* mix = nullptr;
    const TransportControls* transport = nullptr;
    ArchiveGrid* grid = nullptr;
};

class OptionsApply : public QObject {
    Q_OBJECT
public:
    // The failure message goes over window.
    OptionsApply(Config& config, const OptionsParts& parts, QWidget* window);

    void apply(const OptionValues& values);

signals:
    void gridColumnsChanged(const QList<sonavi::ArchiveGridColumn>& columns);
    void switchesChanged(bool continuousPlay, bool mixerAutomatic);
    void buttonSizeChanged();
    // Only for a speed caption the dialog offers.
    void fadeIntervalChanged(int intervalMs);
    void skinChanged(const QString& skinName);
    // Only when the sound-card tab gave a device; the engine restarts, back on previousDevice if need be.
    void soundDevicesChanged(int previousDevice);
    void crossfadeModeChanged(const QString& mode);
    // Only for a known font size name.
    void fontSizeChanged(int points);

private:
    Config& config_;
    OptionsParts parts_;
    QWidget* window_;
};

} // namespace sonavi
