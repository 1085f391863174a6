#include "app/wiring.h"

#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/archivecommands.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "automation/chartslist.h"
#include "core/appinfo.h"
#include "app/programsettings.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/deckengine.h"
#include "decks/mixpoint.h"
#include "decks/DeckTransport.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "options/frmOptionen.h"
#include "options/frmUpgrade.h"
#include "options/optionrules.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"

#include <QAction>
#include <QLabel>

namespace sonavi {

namespace {

OptionsStart optionsStart(const Form1& form)
{
    OptionsStart start;
    if (const DeckClockControls* clock = form.deckClockControls()) {
        start.continuousPlay = clock->WMkontinuierlich->isChecked();
        start.mixerAutomatic = clock->MAutomatisch->isChecked();
    }
    // The slowest item is tested first, so with several marked the fastest wins.
    if (const TransportControls* transport = form.transportControls())
        for (auto item = transport->fadeSpeedItems.rbegin(); item != transport->fadeSpeedItems.rend(); ++item)
            if ((*item)->isChecked())
                start.crossfadeSpeed = (*item)->text();
    start.wideWindow = pixelsToTwips(form.frameGeometry().width()) > kLargeButtonsWidth;
    if (const ArchivePane* pane = form.archivePane()) {
        for (const ArchiveGridColumn& column : pane->DataGrid2->archiveColumns())
            start.gridColumns.append(
                {column.caption, column.field ? fieldName(*column.field) : QString(), column.width, column.visible});
        start.gridBack = pane->DataGrid2->palette().color(QPalette::Base);
        start.gridFore = pane->DataGrid2->palette().color(QPalette::Text);
    }
    return start;
}

void rebuildGridColumns(Form1& form, const QList<EditorColumn>& columns)
{
    ArchivePane* pane = form.archivePane();
    if (!pane)
        return;
    QList<ArchiveGridColumn> grid;
    for (const EditorColumn& column : columns) {
        ArchiveGridColumn c;
        c.caption = column.caption;
        c.field = fieldByName(column.dataField);
        c.width = column.width.value_or(c.width);
        c.visible = column.visible;
        grid.append(c);
    }
    pane->DataGrid2->setArchiveColumns(grid);
}

// The engine again on the chosen playback device, else on device 1, else on the device it ran on; the
// decks stop first, as their Stop buttons do.
void restartEngine(Form1& form, int previousDevice)
{
    DeckSet& decks = form.deckSet();
    if (DeckTransport* transport = form.deckTransport())
        for (int deck : {1, 2})
            transport->stopButton(deck);
    BassFreeAll(decks);
    if (BassInitDevice(decks, config().PlaybackDevice, &form))
        return;
    const int chosen = config().PlaybackDevice;
    for (int device : {1, previousDevice, 0}) {
        if (BassInitDevice(decks, device, &form)) {
            config().PlaybackDevice = device;
            if (device != 1)
                seams().dialogs->messageBox(
                    &form, QMessageBox::Warning, programName(),
                    QStringLiteral("Die Soundkarte %1 konnte nicht geöffnet werden. Die Wiedergabe läuft weiter über "
                                   "die Soundkarte %2.")
                        .arg(chosen)
                        .arg(device),
                    QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
    }
}

void applyOptions(Form1& form, const OptionValues& values)
{
    WaitCursor wait;
    QStringList failures;
    const int previousDevice = config().PlaybackDevice;
    takeOptionValues(config(), values);
    rebuildGridColumns(form, values.columns);
    // A limit file that cannot be replaced keeps the old limit, in the file and in force.
    if (writeChartLimit(optionsPath(config().DataFolder), values.Titelbegrenzung))
        config().Titelbegrenzung = values.Titelbegrenzung;
    else
        failures << optionsPath(config().DataFolder);
    if (DeckClockControls* clock = form.deckClockControls()) {
        SetContinuousPlay(*clock, values.continuousPlay);
        SetMixerAutomatic(*clock, values.mixerAutomatic);
    }
    PlayerButtonsAnordnen(form.mainControls());
    TransportControls* transport = form.transportControls();
    if (const std::optional<int> interval = crossfadeIntervalFor(values.crossfadeSpeed); interval && transport)
        SetFadeSpeed(*transport, *interval);
    SkinAnwenden(form.skinControls(), config().SkinName);
    if (values.PlaybackDevice || values.HeadphoneDevice)
        restartEngine(form, previousDevice);
    applyCrossfadeMode(form);
    applyFontSize(form);
    const int interval = transport ? transport->TimeDJ->interval() : config().CrossfadeIntervalSetting;
    if (!writeOptionSettings(config(), form.deckSet().mix().masterVolume(), interval))
        failures << config().IniPath;
    if (ArchivePane* pane = form.archivePane(); pane && !pane->DataGrid2->SaveArchiveGridLayout()
                                                && !failures.contains(config().IniPath))
        failures << config().IniPath;
    if (!failures.isEmpty())
        seams().dialogs->messageBox(&form, QMessageBox::Warning, programName(),
                                    QStringLiteral("Die Optionen konnten nicht vollständig gespeichert werden:\n%1")
                                        .arg(failures.join(u'\n')),
                                    QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace

void applyCrossfadeMode(Form1& form)
{
    const QString& mode = config().CrossfadeMode;
    const QString picture = mode == QLatin1String("No Fading")        ? QStringLiteral("ImgUEModus(1)")
                            : mode == QLatin1String("Fade-CrossOver") ? QStringLiteral("ImgUEModus(3)")
                                                                      : QString();
    ArchiveCommands* commands = form.archiveCommands();
    if (picture.isEmpty() || !commands)
        return;
    const QLabel* source = steuerElement(picture);
    for (int icon : {46, 47}) {
        if (QLabel* target = commands->imgMenue[icon]) {
            if (source)
                target->setPixmap(source->pixmap());
            target->setToolTip(QStringLiteral("Überblendmodus: ") + mode);
        }
    }
}

void applyFontSize(Form1& form)
{
    static const std::pair<const char*, int> sizes[] = {{"klein", 8}, {"mittel", 10}, {"groß", 12}};
    for (const auto& [name, points] : sizes) {
        if (config().FontSizeName != QString::fromUtf8(name))
            continue;
        ArchivePane* pane = form.archivePane();
        PlaylistControls* playlists = form.playlistControls();
        QWidget* const controls[] = {pane ? pane->DataGrid2 : nullptr, playlists ? playlists->List[1] : nullptr,
                                     playlists ? playlists->List[2] : nullptr};
        for (QWidget* w : controls) {
            if (w) {
                QFont font = w->font();
                font.setPointSize(points);
                w->setFont(font);
            }
        }
    }
}

frmOptionen* showOptions(Form1& form, int tab)
{
    frmOptionen* dialog = form.windows().options.open([&form] {
        auto* made = new frmOptionen(optionsStart(form), config(), &form);
        QObject::connect(made, &frmOptionen::accepted, &form,
                         [&form](const OptionValues& values) { applyOptions(form, values); });
        return made;
    });
    dialog->chooseTab(tab);
    return dialog;
}

void showUpdateWindow(Form1& form, const QString& UpdateMode)
{
    OpenWindows& windows = form.windows();
    windows.update->offer(updateModeNamed(UpdateMode));
    windows.upgrade.open([&form, state = windows.update] { return new frmUpgrade(&form, config(), state); });
}

void wireOptions(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    QObject::connect(menus.Optionen, &QAction::triggered, &form, [&form] { showOptions(form, 0); });
    menus.markBuilt(menus.Optionen);
}

} // namespace sonavi
