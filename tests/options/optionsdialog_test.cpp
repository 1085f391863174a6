/*
 * Drives the options dialog through the main window as a user would, then looks at what came of
 * it. A test calls load(), opens the dialog by its menu entry or on a given tab, changes widgets,
 * and leaves by OK, cancel or close. Results are read from the main window's controls, the
 * settings in memory, the settings file and optionen.dll. Some writes finish only after the click
 * has returned, so their messages are waited for with processEventsUntil. Once ok() has run, the
 * dialog is gone and its pointer must not be used again.
 */
#include "app/mainwindow_fixture.h"

#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "options/frmOptionen.h"
#include "app/soundprobe.h"
#include "app/wiring.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "core/settings.h"
#include "decks/DeckClockControls.h"
#include "decks/TransportControls.h"
#include "options/frmOptionen.h"
#include "options/optionrules.h"
#include "support/data_folder.h"
#include "support/events_until.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

using namespace sonavi;
using namespace sonavi::test;

namespace {

QString optSetting(const char* section, const char* key)
{
    return readSetting(testSettings(), QString::fromUtf8(section), QString::fromUtf8(key),
                       QStringLiteral("<none>")).value_or("?");
}

} // namespace

class OptionsDialogTest : public MainWindowTest {
protected:
    // Triggers the menu action instead of building a dialog, so the window's own wiring is under
    // test. The dialog is the one held in windows().options.
    frmOptionen* open()
    {
        form->menuControls()->Optionen->trigger();
        frmOptionen* dialog = form->windows().options.get();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // A deferred delete waits for the event loop, which doesn't run here, so it is delivered by
    // hand. Only then can the window's pointer be seen to be empty.
    void ok(frmOptionen* dialog)
    {
        dialog->Command5->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form->windows().options.get(), nullptr);
    }
    // Opening for writing truncates, so each call replaces the whole list, and an empty list
    // leaves an empty file.
    void writeDevices(const QList<std::pair<int, const char*>>& devices)
    {
        QFile list(deviceListPath(testSettings().DataFolder));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        for (const auto& [number, name] : devices)
            list.write(soundcardRecord(number, QString::fromUtf8(name)));
    }
};

// Every option round-trips: changed in the dialog, OK, in force on the main window and in the settings file,
// and shown again by the next opening.
TEST_F(OptionsDialogTest, EveryOptionIsAppliedSavedAndShownAgain)
{
    load();
    ASSERT_TRUE(form->menuControls()->Optionen->isEnabled());
    frmOptionen* d = open();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(d->Label5->text(), QStringLiteral("Produkt-Version: ") + installedVersionText());
    EXPECT_EQ(d->Text2->text(), QStringLiteral("200"));

    d->Check1->setChecked(true);
    d->Check2->setChecked(true);
    d->Check4->setChecked(true);
    d->Check5->setChecked(true);
    d->Check6->setChecked(true);
    // Switched off while the other boxes go on, so a stored "0" is covered as well.
    d->Check7->setChecked(false);
    d->Check8->setChecked(true);
    d->Combo3->setCurrentText(QStringLiteral("sehr schnell"));
    d->Combo5->setEditText(QStringLiteral("12"));
    d->Combo6->setEditText(QStringLiteral("Ganze Seite"));
    d->Combo7->setCurrentText(QStringLiteral("No Fading"));
    d->Combo8->setCurrentText(QStringLiteral("groß"));
    d->Combo4->setCurrentText(QStringLiteral("Dark Blue"));
    // The leading zero is dropped on the way: "7" is stored and shown again.
    d->Text3->setText(QStringLiteral("07"));
    d->Text2->setText(QStringLiteral("150"));
    // The four indexes 3, 3, 0 and 5 become the digits of the stored status "3305".
    d->cboOption[1]->setCurrentIndex(3);
    d->cboOption[2]->setCurrentIndex(3);
    d->cboOption[3]->setCurrentIndex(0);
    d->cboOption[4]->setCurrentIndex(5);
    d->txtAlternativ->setText(QStringLiteral("Radio Ü"));
    d->txtStop->setText(QStringLiteral("Pause"));
    ok(d);

    // These controls belong to the main window, so the references stay good after the dialog has
    // gone and are used again at the end.
    const DeckClockControls& clock = *form->deckClockControls();
    const TransportControls& transport = *form->transportControls();
    EXPECT_TRUE(clock.WMkontinuierlich->isChecked());
    EXPECT_TRUE(clock.MAutomatisch->isChecked());
    EXPECT_TRUE(clock.CAutoDJ->isChecked());
    // "sehr schnell" stands for an interval of 5, which appears both here and in the settings
    // file.
    EXPECT_EQ(transport.TimeDJ->interval(), 5);
    EXPECT_TRUE(transport.fadeSpeedItems[0]->isChecked());
    // "groß" gives 12 points, and both the list and the archive grid have to follow.
    EXPECT_EQ(list(1)->font().pointSize(), 12);
    EXPECT_EQ(form->archivePane()->DataGrid2->font().pointSize(), 12);

    const std::pair<std::pair<const char*, const char*>, const char*> stored[] = {
        {{"Metadata", "Status"}, "3305"},
        {{"Metadata", "Alternativ"}, "Radio Ü"},
        {{"Metadata", "Stop"}, "Pause"},
        {{"Mixer", "WlLoeschen"}, "1"},
        {{"Mixer", "Umschaltzeitpunkt"}, "12"},
        {{"Mixer", "ScanIntervall"}, "7"},
        {{"Mixer", "Überblendgeschwindigkeit"}, "5"},
        {{"Mixer", "Überblendmodus"}, "No Fading"},
        {{"Mixer", "Nachladen"}, "0"},
        {{"Mixer", "ID3WL"}, "1"},
        {{"Style", "Skin"}, "Dark Blue"},
        {{"Style", "Schriftgrad"}, "groß"},
        {{"Style", "Buttongroesse"}, "klein"}, // the test's window is too narrow for big buttons
        {{"Musikarchiv", "Wheel"}, "Ganze Seite"},
        {{"Bildschirmschoner", "Passwort"}, "1"},
        {{"Bildschirmschoner", "Tastaturfunktion"}, "1"},
    };
    // Reads from the file and not from memory, so a value that was applied but not saved fails
    // here.
    for (const auto& [key, value] : stored)
        EXPECT_EQ(optSetting(key.first, key.second), QString::fromUtf8(value)) << key.first << "/" << key.second;
    // Tab 5 was not open: the device keys are rewritten with the devices in force.
    EXPECT_EQ(optSetting("Soundkarte", "DeviceW"), QString::number(testSettings().PlaybackDevice));
    EXPECT_EQ(optSetting("Soundkarte", "Device"), QString::number(testSettings().HeadphoneDevice));
    EXPECT_EQ(fileBytes(testSettings().DataFolder + QStringLiteral("/optionen.dll")), QByteArray("\"150\"\r\n"));

    // A new dialog filled from what is in force now; the widgets behind d no longer exist.
    frmOptionen* again = open();
    EXPECT_TRUE(again->Check1->isChecked());
    EXPECT_TRUE(again->Check2->isChecked());
    EXPECT_TRUE(again->Check4->isChecked());
    EXPECT_FALSE(again->Check7->isChecked());
    EXPECT_EQ(again->Combo3->currentText(), QStringLiteral("sehr schnell"));
    EXPECT_EQ(again->Combo4->currentText(), QStringLiteral("Dark Blue"));
    EXPECT_EQ(again->Combo7->currentText(), QStringLiteral("No Fading"));
    EXPECT_EQ(again->Text2->text(), QStringLiteral("150"));
    EXPECT_EQ(again->Text3->text(), QStringLiteral("7"));
    // Indexes 3, 3 and 5 give year, album and the alternative text; the empty third box leaves no
    // separator behind.
    EXPECT_EQ(again->lblVorschau->text(), QStringLiteral("Jahr - Album - Radio Ü"));

    // Off again: the mix point shows in green at once.
    again->Check2->setChecked(false);
    // No limit is still written as a pair of quotes with a line end, not as an empty file.
    again->Text2->setText(QString());
    ok(again);
    EXPECT_FALSE(clock.CAutoDJ->isChecked());
    EXPECT_FALSE(clock.Timer9->isActive());
    // The 12 is the switching point typed in the first round, so it has outlasted both dialogs.
    EXPECT_EQ(clock.Label1->text(), QStringLiteral("12 sec"));
    EXPECT_EQ(fileBytes(testSettings().DataFolder + QStringLiteral("/optionen.dll")), QByteArray("\"\"\r\n"));
}

TEST_F(OptionsDialogTest, TextsThatCannotBeStoredAreRefusedBeforeAnythingIsWritten)
{
    load();
    frmOptionen* d = open();
    // A valid change beside the bad text: if it were stored anyway, the check on WlLoeschen would
    // show it.
    d->Check4->setChecked(true);
    d->txtStop->setText(QStringLiteral("\tStop"));
    // Clicked directly, since ok() expects the dialog to close and here it has to stay open.
    d->Command5->click();
    EXPECT_EQ(form->windows().options.get(), d);
    EXPECT_TRUE(fakes.dialogs.texts().last().contains(QStringLiteral("Text bei Wiedergabestop")));
    EXPECT_EQ(optSetting("Mixer", "WlLoeschen"), QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(testSettings().DataFolder + QStringLiteral("/optionen.dll")));
    d->close();
}

// The devices: filled on tab 5, read after the last "#", taken only while tab 5 is open.
TEST_F(OptionsDialogTest, SoundDevicesOnlyFromTheOpenSoundcardTab)
{
    load();
    // Written before the dialog opens, because the boxes are filled from this file.
    writeDevices({{1, "Karte A"}, {12, "Karte B"}});
    testSettings().PlaybackDevice = 12;
    testSettings().HeadphoneDevice = 1;

    // showOptions counts the tabs from 1, while TabStrip1 counts from 0, so tab 5 here is index 4
    // further down.
    frmOptionen* d = showOptions(*form, 5);
    EXPECT_EQ(d->cboSoundkarteW->currentText(), QStringLiteral("Karte B#12"));
    EXPECT_EQ(d->cboSoundkarteV->currentText(), QStringLiteral("Karte A#1"));
    // Index 0 is "Karte A#1", a real change from device 12, so the 12 found after OK shows that
    // the choice was dropped.
    d->cboSoundkarteW->setCurrentIndex(0);
    d->cboSoundkarteV->setEditText(QStringLiteral("kein Gerät"));
    d->TabStrip1->setCurrentIndex(0); // left again: no device is taken
    ok(d);
    EXPECT_EQ(testSettings().PlaybackDevice, 12);
    EXPECT_EQ(optSetting("Soundkarte", "DeviceW"), QStringLiteral("12"));

    // The same choices again, this time with the tab left open, so that they count.
    d = showOptions(*form, 5);
    d->cboSoundkarteW->setCurrentIndex(0);
    d->cboSoundkarteV->setEditText(QStringLiteral("kein Gerät")); // no number: the setting stays
    ok(d);
    EXPECT_EQ(testSettings().HeadphoneDevice, 1);
    // Device 1 of the machine is the first one the engine has; the decks stand stopped.
    EXPECT_EQ(optSetting("Soundkarte", "DeviceW"), QString::number(testSettings().PlaybackDevice));
    EXPECT_EQ(player(1).state(), PlayState::Stopped);

    // One device: no headphone choice; none: both fixed texts, disabled.
    writeDevices({{1, "Karte A"}});
    d = showOptions(*form, 5);
    EXPECT_EQ(d->cboSoundkarteV->currentText(), QStringLiteral("keine vorhanden#0"));
    EXPECT_FALSE(d->cboSoundkarteV->isEnabled());
    EXPECT_EQ(d->cboSoundkarteW->count(), 1);
    writeDevices({});
    // Leaving the tab and coming back fills the boxes from the list that has just been emptied.
    d->TabStrip1->setCurrentIndex(0);
    d->TabStrip1->setCurrentIndex(4);
    EXPECT_EQ(d->cboSoundkarteW->currentText(), QStringLiteral("undefiniert#1"));
    EXPECT_EQ(d->cboSoundkarteV->currentText(), QStringLiteral("keine vorhanden#0"));
    EXPECT_FALSE(d->cboSoundkarteW->isEnabled());
    d->close();
}

TEST_F(OptionsDialogTest, ColumnEditorRebuildsTheGridAndSavesItsLayout)
{
    load();
    frmOptionen* d = showOptions(*form, 6);
    d->Command26->click(); // "Standard"
    // Eight of the twelve columns are shown; the hidden ones follow them in the grid, so index 8
    // is the first hidden column.
    ASSERT_EQ(d->List2->count(), 8);
    ok(d);

    const QList<ArchiveGridColumn> columns = form->archivePane()->DataGrid2->archiveColumns();
    ASSERT_EQ(columns.size(), 12);
    EXPECT_EQ(columns[8].caption, QStringLiteral("BPM"));
    EXPECT_FALSE(columns[8].visible);
    // Visible is stored as -1 for a shown column and as 0 for a hidden one, as in MA11 below.
    const std::pair<const char*, const char*> ma4[] = {
        {"Caption", "Kommentar"}, {"Visible", "-1"}, {"DataField", "Extra1"}};
    for (const auto& [key, value] : ma4)
        EXPECT_EQ(optSetting("MA4", key), QString::fromUtf8(value)) << key;
    const std::pair<const char*, const char*> ma11[] = {
        {"Caption", "Zuletzt Gespielt"}, {"Width", "1000"}, {"Visible", "0"}, {"DataField", "Extra2"}};
    for (const auto& [key, value] : ma11)
        EXPECT_EQ(optSetting("MA11", key), QString::fromUtf8(value)) << key;

    // Two visible columns left: "<<" says so, even with nothing selected.
    d = showOptions(*form, 6);
    // Setting the current row doesn't emit itemClicked, so the signal is sent by hand before each
    // "<<". Every round takes one column away: from eight columns, six rounds leave two.
    while (d->List2->count() > 2) {
        d->List2->setCurrentRow(0);
        emit d->List2->itemClicked(d->List2->item(0));
        d->Command24->click();
    }
    // With nothing selected, the message can only come from the count of columns.
    d->List2->clearSelection();
    d->Command24->click();
    EXPECT_EQ(fakes.dialogs.texts().last(),
              QStringLiteral("Es müssen mindestens 2 Spalten im Musikarchiv angezeigt werden!"));
    d->close();
}

// The scheme takes effect on SkinName at once and stays after "Abbrechen"; nothing else is kept.
TEST_F(OptionsDialogTest, SkinChoiceStaysAfterCancel)
{
    load();
    frmOptionen* d = open();
    d->Combo4->setCurrentText(QStringLiteral("Dark Blue"));
    // activated is emitted for a user's choice only, not by setCurrentText, so it is sent by hand.
    emit d->Combo4->activated(d->Combo4->currentIndex());
    // Checked while the dialog is still open, before OK or cancel.
    EXPECT_EQ(d->Combo4->palette().color(QPalette::Text), QColor(255, 128, 0));
    // A change of the ordinary kind, which cancelling has to throw away.
    d->Check4->setChecked(true);
    d->Command6->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->windows().options.get(), nullptr);
    EXPECT_EQ(testSettings().SkinName, QStringLiteral("Dark Blue"));
    EXPECT_FALSE(testSettings().RemovePlayed.on());
    EXPECT_EQ(optSetting("Mixer", "WlLoeschen"), QStringLiteral("<none>"));
}

TEST_F(OptionsDialogTest, AChartLimitFileThatCannotBeWrittenIsReportedAndKeepsTheOldLimit)
{
    load();
    // A folder can't be opened as a file for writing, even by the superuser, so the failure
    // doesn't depend on who runs the test.
    QDir().mkpath(testSettings().DataFolder + QStringLiteral("/optionen.dll")); // a folder in the file's place
    // Changed in memory after loading, so the dialog's 300 comes from the limit in force.
    testSettings().Titelbegrenzung = QStringLiteral("300");
    frmOptionen* d = open();
    EXPECT_EQ(d->Text2->text(), QStringLiteral("300"));
    d->Text2->setText(QStringLiteral("150"));
    // The dialog closes at once; the failed write is reported later.
    ok(d);
    // Said once the writes beside the window are done.
    ASSERT_TRUE(test::processEventsUntil([this] {
        // The list is checked for entries first, because last() must not be called on an empty
        // list.
        return !fakes.dialogs.texts().isEmpty() && fakes.dialogs.texts().last().contains(QStringLiteral("optionen.dll"));
    }));
    EXPECT_EQ(testSettings().Titelbegrenzung.toString(), QStringLiteral("300"));
    EXPECT_EQ(optSetting("Mixer", "Umschaltzeitpunkt"), QStringLiteral("9")); // the settings are still written
}

// "Sonavi als Standard-Player verwenden" writes beside the window; a mimeapps.list that can't be changed (here a
// folder in its place) is said with its name.
TEST_F(OptionsDialogTest, AFileAssociationThatFailsNamesTheFile)
{
    load();
    const QString mimeapps = QDir::homePath() + QStringLiteral("/.config/mimeapps.list");
    QDir().mkpath(mimeapps);
    frmOptionen* d = open();
    // Only a message that comes after the click counts, so the number so far is kept.
    const qsizetype before = fakes.dialogs.texts().size();
    d->Command10->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return fakes.dialogs.texts().size() > before; }));
    EXPECT_TRUE(fakes.dialogs.texts().last().contains(mimeapps)) << fakes.dialogs.texts().last().toStdString();
    // One file's failure doesn't stop the others: the desktop entry is written all the same.
    EXPECT_TRUE(QFile::exists(QDir::homePath() + QStringLiteral("/.local/share/applications/sonavi.desktop")));
    d->close();
}
