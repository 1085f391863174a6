/*
 * Tests how the program starts: the instance lock, the component checks, the search for helper
 * programs, the rules for offering the console, and the start window that leads to the main
 * window. Module2::Main takes the lock, then runs the checks, and either opens the start window,
 * hands over to the update window or ends. Fake seams answer the dialogs and record the processes,
 * so the tests can compare exact texts and calls. The lock, the environment, the settings and the
 * open windows belong to the whole test program, which is why the fixtures and some tests put them
 * back by hand.
 */
#include "app/Form1.h"
#include "app/Module2.h"
#include "app/frmStart.h"
#include "support/test_settings.h"
#include "app/updatewindow.h"
#include "archive/archivestate.h"
#include "archive/archivedatabase.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "app/wheelhook.h"
#include "support/fake_seams.h"

#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sonavi;
using sonavi::Module2::StartOutcome;

namespace {

const QString kOutdated = QStringLiteral("Version der bass.dll ist veraltet!");
const QString kAskLibrary = QStringLiteral("Sonavi konnte nicht gestartet werden, es fehlt die aktuelle DLL, soll "
                                           "diese jetzt aus dem Internet heruntergeladen werden?");
const QString kAskCddb = QStringLiteral("Sonavi konnte nicht gestartet werden, für die Funktion CDDB fehlt eine "
                                        "Komponente, soll diese jetzt aus dem Internet heruntergeladen werden?");

// Turns fixed answers into the three checks Main asks for. The lambdas capture by value, so they
// stay valid after the arguments are gone.
ComponentChecks checks(const QString& version, bool encoder, bool cddb)
{
    return {[=] { return version; }, [=] { return encoder; }, [=] { return cddb; }};
}

// Records what the start offers.
struct FakeUpdateWindow : UpdateWindow {
    void show(const QString& UpdateMode) override
    {
        mode = UpdateMode;
        // Counted rather than flagged, so that a window shown twice would fail the test.
        ++shown;
    }
    QString mode;
    int shown = 0;
};

// Makes an empty file along with its folders. By default it carries no execute permission. The
// ASSERT inside returns from this helper only, so after a failure the calling test goes on.
void touch(const QString& path, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(permissions);
}

// Returns the first visible start window, or null. A closed window can still exist until its
// deferred deletion runs, so visibility has to be checked too.
frmStart* shownStartWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* start = qobject_cast<frmStart*>(w); start && start->isVisible())
            return start;
    return nullptr;
}

// The main window of the run, once the start has made it.
Form1* shownMainWindow()
{
    // Hidden windows count here, unlike in shownStartWindow, so closeAllWindows can still find and
    // delete a main window it has just closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form1*>(w))
            return form;
    return nullptr;
}

// Leaves no window behind for the next test. Windows that delete themselves on close do so through
// a deferred event, and as no event loop is running here, those events are sent by hand. Without a
// main window the delete gets null and does nothing.
void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    delete shownMainWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ProgramEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        const QString runtime = QDir::homePath() + QStringLiteral("/run");
        QDir().mkpath(runtime);
        // Qt expects a runtime folder that belongs to the user and is open to nobody else, so the
        // rights are narrowed to the owner.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        // Starts from an empty data folder, so a test can tell that a start which ended early did
        // not choose one.
        testSettings().DataFolder.clear();
    }
    void TearDown() override
    {
        // Main keeps the lock after it returns, as TheRunningInstanceKeepsOthersOut shows. Left
        // held, it would make the next test's start look like a second instance.
        Module2::ReleaseInstanceLock();
        closeAllWindows();
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    }

    // Answers dialogs from its list of buttons, in order, and records what was asked.
    test::FakeSeams fakes;
    QByteArray savedRuntime_;
};

TEST_F(ProgramEntry, ASecondInstanceEndsAtOnceAndSilently)
{
    // A lock object of its own on the same path stands for the other instance; tryLock(0) answers
    // without waiting.
    QLockFile other(Module2::instanceLockPath());
    ASSERT_TRUE(other.tryLock(0));

    EXPECT_EQ(Module2::Main(testSettings(), checks("2.0", true, true)), StartOutcome::Ended);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    EXPECT_EQ(shownStartWindow(), nullptr);

    // With the lock free, the same call opens the start window, so the lock alone caused the
    // earlier end.
    other.unlock();
    EXPECT_EQ(Module2::Main(testSettings(), checks("2.0", true, true)), StartOutcome::StartWindow);
    EXPECT_NE(shownStartWindow(), nullptr);
}

TEST_F(ProgramEntry, TheRunningInstanceKeepsOthersOut)
{
    ASSERT_EQ(Module2::Main(testSettings(), checks("2.0", true, true)), StartOutcome::StartWindow);
    QLockFile second(Module2::instanceLockPath());
    EXPECT_FALSE(second.tryLock(0));
}

TEST_F(ProgramEntry, AFailedCheckOffersTheUpdateWindowOrEnds)
{
    struct Case {
        const char* name;
        ComponentChecks checks;
        bool yes;
        QStringList texts;
        QString mode;
        StartOutcome outcome;
    };
    const QString libraryEnd = QStringLiteral(
        "Sonavi konnte nicht gestartet werden!, Führen Sie Sonavi erneut aus und downloaden Sie die aktuelle "
        "quarn.dll aus dem Internet, oder Downloaden Sie das komplette Setup unter %1 herunter!")
                                   .arg(productWebAddress());
    const QString cddbEnd = QStringLiteral(
        "Sonavi konnte nicht gestartet werden!, Führen Sie Sonavi erneut aus und downloaden Sie die fehlende "
        "Komponente aus dem Internet, oder Downloaden Sie das komplette Setup unter %1 herunter!")
                                .arg(productWebAddress());
    // Of the versions tried, only "2.0" passes; a newer, an older and an empty one are treated
    // alike. A missing encoder gets the library's texts too. The "old version" case also lacks
    // CDDB but is asked about the library alone, so that check comes first.
    const Case cases[] = {
        {"newer version, yes", checks("2.1", true, true), true, {kOutdated, kAskLibrary}, "quarn",
         StartOutcome::UpdateWindow},
        {"old version, no", checks("1.8", true, false), false, {kOutdated, kAskLibrary, libraryEnd}, "",
         StartOutcome::Ended},
        {"no engine at all", checks("", true, true), false, {kOutdated, kAskLibrary, libraryEnd}, "",
         StartOutcome::Ended},
        {"encoder missing", checks("2.0", false, true), true, {kOutdated, kAskLibrary}, "quarn",
         StartOutcome::UpdateWindow},
        {"cddb missing, yes", checks("2.0", true, false), true, {kAskCddb}, "CDDB", StartOutcome::UpdateWindow},
        {"cddb missing, no", checks("2.0", true, false), false, {kAskCddb, cddbEnd}, "", StartOutcome::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fakes for each case, so the questions of one do not count towards the next.
        test::FakeSeams local;
        FakeUpdateWindow update;
        // One answer per dialog: Ok for the outdated message, Yes or No for the download question,
        // and Ok for the closing text, which appears only after a No.
        local.dialogs.buttons = {QMessageBox::Ok, c.yes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::Ok};
        // The CDDB question comes without the outdated message before it, so its Ok is dropped;
        // otherwise it would answer the question.
        if (c.texts.first() == kAskCddb)
            local.dialogs.buttons.pop_front();

        EXPECT_EQ(Module2::Main(testSettings(), c.checks, &update), c.outcome);
        EXPECT_EQ(local.dialogs.texts(), c.texts);
        EXPECT_EQ(update.mode, c.mode);
        EXPECT_EQ(update.shown, c.outcome == StartOutcome::UpdateWindow ? 1 : 0);
        EXPECT_EQ(shownStartWindow(), nullptr);
        // A start that fails its checks must not have settled on a data folder.
        EXPECT_TRUE(testSettings().DataFolder.isEmpty());
        // Each round calls Main again, and with the lock still held it would end at once without
        // asking anything.
        Module2::ReleaseInstanceLock();
    }
}

TEST_F(ProgramEntry, YesWithoutAnUpdateWindowEnds)
{
    fakes.dialogs.buttons = {QMessageBox::Ok, QMessageBox::Yes};
    EXPECT_EQ(Module2::Main(testSettings(), checks("2.1", true, true), nullptr), StartOutcome::Ended);
    // No closing text here: that one follows a No, while this Yes just has no window to go to.
    EXPECT_EQ(fakes.dialogs.texts(), QStringList({kOutdated, kAskLibrary}));
    EXPECT_EQ(shownStartWindow(), nullptr);
}

TEST_F(ProgramEntry, TheOutdatedMessageCarriesTheLibraryTitle)
{
    fakes.dialogs.buttons = {QMessageBox::Ok, QMessageBox::No};
    Module2::Main(testSettings(), checks("2.1", true, true));
    // An ASSERT, because the next lines index both entries.
    ASSERT_GE(fakes.dialogs.asked.size(), 2);
    EXPECT_EQ(fakes.dialogs.asked[0].title, "bass.dll");
    EXPECT_EQ(fakes.dialogs.asked[1].title, "Sonavi");
}

TEST(HelperPrograms, TheProgramFolderComesBeforeThePath)
{
    QTemporaryDir dir;
    // touch leaves out the execute permission by default, so it is passed here for files that
    // should be found as programs.
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    touch(dir.path() + "/program/lame", exec);
    touch(dir.path() + "/bin/lame", exec);
    const QByteArray savedPath = qgetenv("PATH");
    // Replaces the whole PATH, so a lame installed on the machine cannot answer the last search,
    // which must find nothing.
    qputenv("PATH", (dir.path() + "/bin").toUtf8());

    EXPECT_EQ(findHelperProgram("lame", dir.path() + "/program"), dir.path() + "/program/lame");
    QFile::remove(dir.path() + "/program/lame");
    EXPECT_EQ(findHelperProgram("lame", dir.path() + "/program"), dir.path() + "/bin/lame");
    QFile::remove(dir.path() + "/bin/lame");
    EXPECT_EQ(findHelperProgram("lame", dir.path() + "/program"), "");

    qputenv("PATH", savedPath);
}

// The rules apply in a fixed order: screen width, then the player file, then the default archive.
// The test fulfils them one by one and returns to 1279 pixels in between, to show that the width
// wins whatever else is in place; 1280 is the first width accepted.
TEST(ConsoleOption, IsRefusedByTheFirstMatchingRule)
{
    QTemporaryDir program;
    QTemporaryDir data;
    const QString narrow = "Für diese Funktion muss die Bildschirmbreite mindestens 1280 Pixel betragen";
    const QString noConsole =
        "Die Datei für den Player ist leider nicht installiert. Bitte installieren Sie Sonavi neu.";
    const QString firstRun = "Diese Funktion ist erst beim nächsten Start von Sonavi möglich.";

    EXPECT_EQ(ConsoleRefusalReason(1279, program.path(), data.path()), narrow);
    EXPECT_EQ(ConsoleRefusalReason(1280, program.path(), data.path()), noConsole);
    // Made without execute permission: the file only has to be there for the rule to pass.
    touch(program.path() + "/1234/1234.exe");
    EXPECT_EQ(ConsoleRefusalReason(1279, program.path(), data.path()), narrow);
    EXPECT_EQ(ConsoleRefusalReason(1280, program.path(), data.path()), firstRun);
    touch(data.path() + "/Musikarchiv/default.mav");
    EXPECT_EQ(ConsoleRefusalReason(1280, program.path(), data.path()), "");
    EXPECT_EQ(ConsoleRefusalReason(1279, program.path(), data.path()), narrow);
}

class StartWindow : public ::testing::Test {
protected:
    void TearDown() override { closeAllWindows(); }
    test::FakeSeams fakes;
    // Starts out empty, so the console's player file is missing and the window has a reason to
    // refuse it.
    QTemporaryDir program;
};

TEST_F(StartWindow, TheDataFolderLiesInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder must exist before the window is built, since the constructor chooses the data
    // folder; without it the choice falls on the home folder, as the next test shows.
    QDir().mkpath(documents);
    frmStart window(program.path(), testSettings());
    EXPECT_EQ(testSettings().DataFolder, documents + "/Sonavi");
    EXPECT_EQ(window.findChild<QLabel*>("Label19")->text(), documents);
    // The window is never shown, so isVisible would be false for any label. isVisibleTo asks
    // whether this one would appear along with the window.
    EXPECT_FALSE(window.findChild<QLabel*>("Label19")->isVisibleTo(&window));
}

// Needs a HOME without a documents folder, so it cannot share one with the test above, which
// creates it.
TEST_F(StartWindow, WithoutADocumentsFolderTheDataFolderLiesInHome)
{
    frmStart window(program.path(), testSettings());
    EXPECT_EQ(testSettings().DataFolder, QDir::homePath() + "/Sonavi");
}

// A home whose data folder lies in it from before the documents folder: once one appears, the data stays in use.
TEST_F(StartWindow, TheDataFolderInUseStaysWhenADocumentsFolderAppears)
{
    const QString inHome = QDir::homePath() + "/Sonavi";
    // These files make the folder in HOME count as in use; an empty choice would go to the
    // documents folder made below.
    touch(inHome + "/sonavi.ini");
    touch(inHome + "/Musikarchiv/default.mav");
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    frmStart window(program.path(), testSettings());
    EXPECT_EQ(testSettings().DataFolder, inHome);
    EXPECT_EQ(testSettings().DataFolderNotice, QString()) << "one folder holds data: nothing to choose";
}

TEST_F(StartWindow, ARefusalDisablesTheConsoleAndShowsItsReason)
{
    frmStart window(program.path(), testSettings());
    EXPECT_EQ(window.windowTitle(), "Sonavi Startoption Player-Auswahl");
    ASSERT_GT(window.ScreenWidthPx, 0);
    // The reason depends on the screen of the machine, so the expected text is worked out from the
    // width the window measured.
    const QString reason = ConsoleRefusalReason(window.ScreenWidthPx, program.path(), testSettings().DataFolder);
    // The program folder is empty, so one refusal applies at any width: the narrow screen or the
    // missing player.
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_FALSE(window.findChild<QRadioButton*>("Option2")->isEnabled());
    EXPECT_TRUE(window.findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_EQ(window.findChild<QLabel*>("Label2")->text(), reason);
}

TEST_F(StartWindow, WeiterShowsTheLoadedMainWindow)
{
    // QPointer turns null when the window is deleted, which can happen during the click below.
    QPointer<frmStart> window = new frmStart(program.path(), testSettings());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->findChild<QPushButton*>("MyButton1")->click();

    // The loading lets events run, so the closed start window may already be gone.
    EXPECT_TRUE(!window || !window->isVisible());
    ASSERT_NE(shownMainWindow(), nullptr);
    EXPECT_TRUE(shownMainWindow()->isVisible());
    // The loading creates the default archive, the same file whose absence refuses the console on
    // a first run.
    EXPECT_TRUE(QFile::exists(testSettings().DataFolder + "/Musikarchiv/default.mav"));
    EXPECT_TRUE(fakes.processes.calls.isEmpty());

    delete shownMainWindow();
    DeckSet none {testSettings()}; // the window's decks are gone with it
    BassFreeAll(none);
    // Frees devices until a call returns false, so later tests start without an initialised
    // engine.
    while (audio::Free()) {
    }
    // The database is reached through a function and is not the window's own, so deleting the
    // window does not stand in for closing it.
    archiveDatabase().close();
}

TEST_F(StartWindow, WeiterStartsTheConsoleWithoutAShell)
{
    // A plain pointer is enough here: no main window is loaded, so the deferred deletion waits for
    // closeAllWindows in TearDown.
    auto* window = new frmStart(program.path(), testSettings());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    auto* console = window->findChild<QRadioButton*>("Option2");
    // The window has disabled this option because the player file is missing. Enabling it by hand
    // reaches the launch without a real player.
    console->setEnabled(true);
    console->setChecked(true);
    window->findChild<QPushButton*>("MyButton1")->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shownMainWindow(), nullptr);
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    // The path stands whole in the program field and there are no arguments, so spaces in it need
    // no quoting.
    EXPECT_EQ(fakes.processes.calls[0].program, program.path() + "/1234/1234.exe");
    EXPECT_TRUE(fakes.processes.calls[0].arguments.isEmpty());
    EXPECT_TRUE(fakes.processes.calls[0].detached);
}

} // namespace
