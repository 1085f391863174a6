/*
 * Opens the options and update windows and spreads accepted options over the main window.
 * wireOptions first builds the OptionsApply object and stores it in OpenWindows; showOptions later
 * connects the dialog's accepted signal to it. Its signals then carry the separate changes to the
 * grid, decks, skin, buttons and playlists. Controls that may be missing are tested and their
 * connections left out.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/archivecommands.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "core/twips.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/deckengine.h"
#include "decks/mixpoint.h"
#include "decks/DeckTransport.h"
#include "look/skins.h"
#include "options/frmOptionen.h"
#include "options/frmUpgrade.h"
#include "options/optionrules.h"
#include "options/optionsapply.h"
#include "playlists/PlaylistControls.h"

#include <QAction>

namespace sonavi {

namespace {

// Collects what the dialog should show at its opening from the live controls, not from the
// settings. Where a control is missing, the fields keep the defaults of OptionsStart.
OptionsStart optionsStart(const Form1& form)
{
    OptionsStart start;
    if (const DeckClockControls* clock = form.deckClockControls()) {
        start.continuousPlay = clock->continuousPlayMarked();
        start.mixerAutomatic = clock->mixerAutomaticMarked();
    }
    if (const TransportControls* transport = form.transportControls())
        start.crossfadeSpeed = transport->markedFadeSpeed();
    // The width includes the window frame and is converted to twips before the comparison. A
    // window exactly kLargeButtonsWidth wide does not count as wide.
    start.wideWindow = pixelsToTwips(form.frameGeometry().width()) > kLargeButtonsWidth;
    if (const ArchivePane* pane = form.archivePane()) {
        start.gridColumns = editorColumnsFor(pane->DataGrid2->archiveColumns());
        // The colours are those the grid shows now, so a changed skin is reflected in the dialog.
        start.gridBack = pane->DataGrid2->palette().color(QPalette::Base);
        start.gridFore = pane->DataGrid2->palette().color(QPalette::Text);
    }
    return start;
}

} // namespace

// Opens the options on the given tab and returns the dialog, so the caller can go on working with
// it.
frmOptionen* showOptions(Form1& form, int tab)
{
    frmOptionen* dialog = form.windows().options.open([&form] {
        auto* made = new frmOptionen(optionsStart(form), form.settings(), &form);
        // Read when the dialog is built: if wireApply has not run, the dialog opens but accepting
        // it applies nothing here.
        if (OptionsApply* apply = form.windows().optionsApply)
            QObject::connect(made, &frmOptionen::accepted, apply, &OptionsApply::apply);
        return made;
    });
    // Done outside the factory, so the tab is chosen for whatever window open returns, not just
    // for a newly made one.
    dialog->chooseTab(tab);
    return dialog;
}

void showUpdateWindow(Form1& form, const QString& UpdateMode)
{
    OpenWindows& windows = form.windows();
    // The offer is put into the shared update state before the window opens, because the window
    // receives that same state and should find the mode in it.
    windows.update->offer(updateModeNamed(UpdateMode));
    windows.upgrade.open([&form, state = windows.update] { return new frmUpgrade(&form, form.settings(), state); });
}

namespace {

// Each part of the main window takes up what the options' apply changed.
void wireApply(Form1& form)
{
    ArchivePane* pane = form.archivePane();
    TransportControls* transport = form.transportControls();
    // Transport and grid may be null here, so OptionsApply has to accept either as missing.
    auto* apply = new OptionsApply(form.settings(), {&form.deckSet().mix(), transport, pane ? pane->DataGrid2 : nullptr},
                                   &form);
    // Must be stored before the options dialog is first built, since its factory looks here for
    // the receiver of accepted.
    form.windows().optionsApply = apply;
    if (pane)
        QObject::connect(apply, &OptionsApply::gridColumnsChanged, pane->DataGrid2, &ArchiveGrid::setArchiveColumns);
    // One signal carries both switches, so a change to one of them sets the other again as well.
    if (DeckClockControls* clock = form.deckClockControls())
        QObject::connect(apply, &OptionsApply::switchesChanged, clock, [clock](bool continuous, bool automatic) {
            SetContinuousPlay(*clock, continuous);
            SetMixerAutomatic(*clock, automatic);
        });
    QObject::connect(apply, &OptionsApply::buttonSizeChanged, &form,
                     [&form] { PlayerButtonsAnordnen(form.mainControls()); });
    if (transport)
        QObject::connect(apply, &OptionsApply::fadeIntervalChanged, transport,
                         [transport](int intervalMs) { SetFadeSpeed(*transport, intervalMs); });
    QObject::connect(apply, &OptionsApply::skinChanged, &form,
                     [&form](const QString& skinName) { SkinAnwenden(form.skinControls(), skinName); });
    // The signal names the device used before; the new choice is read from the settings, which
    // must be up to date by then.
    QObject::connect(apply, &OptionsApply::soundDevicesChanged, &form, [&form](int previousDevice) {
        restartEngine(form.deckSet(), form.deckTransport(), form.settings(), previousDevice, &form);
    });
    if (ArchiveCommands* commands = form.archiveCommands())
        QObject::connect(apply, &OptionsApply::crossfadeModeChanged, commands, &ArchiveCommands::showCrossfadeMode);
    if (pane)
        QObject::connect(apply, &OptionsApply::fontSizeChanged, pane->DataGrid2, &ArchiveGrid::setFontPointSize);
    // The font size has two independent receivers: the archive grid above and the playlists here.
    // Either may be missing without affecting the other.
    if (PlaylistControls* playlists = form.playlistControls())
        QObject::connect(apply, &OptionsApply::fontSizeChanged, playlists, &PlaylistControls::setListFontSize);
}

} // namespace

// The apply object comes first, so it is in place before the menu item can open the dialog. The
// menu opens tab 0.
void wireOptions(Form1& form)
{
    wireApply(form);
    MenuControls& menus = *form.menuControls();
    QObject::connect(menus.Optionen, &QAction::triggered, &form, [&form] { showOptions(form, 0); });
    menus.markBuilt(menus.Optionen);
}

} // namespace sonavi
