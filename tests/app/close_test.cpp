#include "mainwindow_fixture.h"

#include "app/Form1Close.h"
#include "archivetools/playlistprint.h"
#include "automation/terminplayfile.h"
#include "automation/terminplayrunner.h"
#include "app/wiring.h"
#include "automation/frmWunschzettel.h"
#include "cd/AudioCdPlayer.h"
#include "cd/killedrunleftovers.h"
#include "cd/frmCDDB.h"
#include "cd/frmCDRipper.h"
#include "core/endingwork.h"
#include "core/quitsignals.h"
#include "core/regularfile.h"
#include "core/settings.h"
#include "core/valuelist.h"
#include "core/xMessageBox.h"
#include "playlists/Playlist.h"
#include "playlists/playlistdatabase.h"
#include "soundtools/frmRecTest.h"
#include "soundtools/frmWavZuMp3.h"
#include "soundtools/lamefile.h"
#include "platform/mixer/scriptedmixer.h"
#include "archive/archivecommands.h"
#include "archive/archivedatabase.h"
#include "archive/archivequery.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "look/skins.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/full_disk.h"
#include "support/tag_fixtures.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/wavwriter.h"
#include "support/cd_image.h"
#include "support/child_process.h"
#include "support/held_looks.h"
#include "support/held_read.h"
#include "support/person_key.h"
#include "support/recorder_tone.h"
#include "support/stalled_open.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tageditor/tageditoropen.h"
#include "tags/clsAudioGenie.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unistd.h>

using namespace sonavi;

namespace {

class Closing : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        title = makeTitle();
        load({title});
        calls.clear();
        fakes.dialogs.asked.clear();
        auto* reset = form->findChild<QPushButton*>("Command13");
        QObject::connect(reset, &QPushButton::clicked, [this] { calls << "Command13"; });
    }

    QString iniText() { return QString::fromUtf8(test::fileBytes(testSettings().IniPath)); }

    // Six archived MP3 files whose album "Alt" the tag editor is saving as "Neu", one after another.
    QStringList startSavingSeveralFiles()
    {
        QStringList paths;
        ArchiveView& data1 = *form->archivePane()->Data1;
        for (int i = 0; i < 6; ++i) {
            paths << files.path() + QStringLiteral("/titel%1.mp3").arg(i);
            EXPECT_TRUE(test::makeMp3(paths.back(), 44100, 2, {}, 1.0));
            FieldValues values;
            values.set(Field::Titel, QStringLiteral("T%1").arg(i));
            values.set(Field::Album, QStringLiteral("Alt"));
            values.set(Field::Pfad, paths.back());
            EXPECT_TRUE(data1.database().append(values));
        }
        EXPECT_TRUE(data1.refresh());
        auto* opener = dynamic_cast<TagEditorWindowOpener*>(form->archiveCommands()->tagEditor);
        frmTagBearbeiten* editor = nullptr;
        const QMetaObject::Connection opened = QObject::connect(
            opener, &TagEditorWindowOpener::opened, [&editor](frmTagBearbeiten* e) { editor = e; });
        EXPECT_TRUE(opener->openTagEditor({paths, paths[0], false}));
        QObject::disconnect(opened);
        if (!editor || !editor->multiFileMode()) {
            ADD_FAILURE() << "no editor for several files";
            return paths;
        }
        EXPECT_TRUE(test::processEventsUntil([editor] { return !editor->readingFiles(); }));
        editor->chkAlbum->click();
        editor->txtAlbumV2->setCurrentText("Neu");
        editor->WriteTags();
        EXPECT_TRUE(editor->writing());
        return paths;
    }
    // The files whose tag or archive record does not hold the album "Neu".
    static QStringList unsavedAlbums(const QStringList& paths)
    {
        // The end closed the archive: read as the next start reads it.
        if (!archiveDatabase().open(testSettings().ArchivPfad))
            return paths;
        QStringList unsaved;
        for (const QString& path : paths) {
            clsAudioGenie tags;
            const auto ids = archiveDatabase().idsWithPath(path);
            if (tags.AUDIOAnalyzeFile(path) != 1 || tags.ID3V2Album() != "Neu" || !ids || ids->size() != 1
                || archiveDatabase().record(ids->front()).value(Field::Album) != "Neu")
                unsaved << path;
        }
        return unsaved;
    }

    // Player 1 holds "Zwei" after "Eins" was removed; the master volume is 64.
    void changeListAndVolume()
    {
        playlist(1)->clear();
        playlist(1)->append({"Eins", "", "", "", "", "/musik/eins.mp3"});
        playlist(1)->append({"Zwei", "", "", "", "", "/musik/zwei.mp3"});
        playlist(1)->removeAt(1);
        form->findChild<QSlider*>("hscroll1")->setValue(64);
    }
    // What of changeListAndVolume the next start would not find, and any question asked.
    QStringList unsavedChanges()
    {
        QStringList faults;
        if (!fakes.dialogs.asked.isEmpty())
            faults << "asked: " + fakes.dialogs.texts().join('|');
        Playlist stored(1);
        if (!readPlaylists(defaultPlaylistDatabasePath(testSettings()), &stored, nullptr) || stored.count() != 1
            || stored.path(1) != "/musik/zwei.mp3")
            faults << QStringLiteral("Player 1 holds %1 rows, the first %2").arg(stored.count()).arg(stored.path(1));
        if (readSetting(testSettings(), "Equalizer", QStringLiteral("Lautstärke"), "-").value_or("?") != "64")
            faults << "the settings were not written";
        return faults;
    }

    QString title;
};

TEST_F(Closing, TheQuestionOffersJaAndNein)
{
    fakes.dialogs.captions = {"Nein"};
    Form1_QueryUnload(*form);
    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    const MessageWindowRequest& request = fakes.dialogs.asked[0].window;
    EXPECT_EQ(request.title, " Achtung!");
    EXPECT_EQ(request.text, "Wollen Sie Sonavi wirklich beenden?");
    EXPECT_EQ(request.captions[0], "Ja");
    EXPECT_EQ(request.captions[1], "Nein");
    EXPECT_TRUE(request.visible[0]);
    EXPECT_TRUE(request.visible[1]);
    EXPECT_FALSE(request.visible[2]);
}

TEST_F(Closing, NeinChangesNothing)
{
    fakes.dialogs.captions = {"Nein"};
    EXPECT_TRUE(Form1_QueryUnload(*form));

    EXPECT_FALSE(testSettings().ShutdownPending);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
    EXPECT_FALSE(QFile::exists(testSettings().DataFolder + "/sonavi.dll"));
    EXPECT_FALSE(QFile::exists(testSettings().IniPath));
    // The archive search was reset before the question; sampler and effects are untouched.
    EXPECT_EQ(calls, QStringList({"Command13"}));
    EXPECT_TRUE(wheelHooked(form.get()));
}

TEST_F(Closing, AQuestionClosedWithoutAnAnswerIsNoQuit)
{
    fakes.dialogs.captions = {""};
    EXPECT_TRUE(Form1_QueryUnload(*form));
    EXPECT_EQ(player(1).status(), "play");
}

TEST_F(Closing, JaSavesTheStateAndReleasesEverything)
{
    form->findChild<QSlider*>("hscroll1")->setValue(64);
    form->findChild<QTimer*>("TimeDJ")->setInterval(45);
    testSettings().DuckingLevel = "40";
    testSettings().MicLevel = "90";
    testSettings().VuStyle = "Vertikal";
    testSettings().VuColor = "65280";
    // The meter tick stores Player 1's caption colour as VuColor while the deck plays.
    setTextColour(form->findChild<QWidget*>("LArtist(1)"), QColor(0, 255, 0));
    testSettings().RemovePlayed = true;
    testSettings().SwitchTime = "12";
    playlist(1)->append({"Lied", "Sänger", "03:00", "5", "", "/musik/lied.mp3"});
    QWidget other;
    other.show();
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));

    EXPECT_EQ(calls, QStringList({"Command13", "FreeSampleStream", "FreeEffects", "UnloadSampler",
                                  "UnlockCdDoor", "StopCdStream"}));
    // Both playlists are in the default playlist database.
    playlist(1)->clear();
    testSettings().WiedergabelistePfad = testSettings().DataFolder + "/Wiedergabeliste/default.mav";
    ASSERT_TRUE(form->playlistControls()->ListeFuellen());
    ASSERT_EQ(playlist(1)->count(), 1);
    EXPECT_EQ(playlist(1)->path(1), "/musik/lied.mp3");
    EXPECT_EQ(test::fileBytes(testSettings().MetaDatPath), "+++ Sonavi wurde beendet... +++\r\n");
    const std::optional<QVariantList> state = readValueListFile(testSettings().DataFolder + "/sonavi.dll");
    ASSERT_TRUE(state.has_value());
    ASSERT_EQ(state->size(), 9);
    EXPECT_DOUBLE_EQ(state->at(3).toDouble(), form->width() * 15.0);
    EXPECT_DOUBLE_EQ(state->at(4).toDouble(), form->height() * 15.0);
    EXPECT_EQ(state->at(2).toString(), testSettings().DataFolder);

    const std::pair<const char*, const char*> keys[] = {
        {"Lautstärke", "64"}, {"Pegelabsenkung", "40"}, {"Mikrofonpegel", "90"},      {"Style", "Vertikal"},
        {"Farbe", "65280"},  {"WlLoeschen", "1"},       {"Überblendgeschwindigkeit", "45"}, {"Umschaltzeitpunkt", "12"},
    };
    const QString text = iniText();
    const char* sections[] = {"Equalizer", "Equalizer", "Equalizer", "VU Meter", "VU Meter", "Mixer", "Mixer", "Mixer"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        const QString key = QString::fromUtf8(keys[i].first);
        const QString value = QString::fromUtf8(keys[i].second);
        EXPECT_EQ(readSetting(testSettings(), sections[i], key, "-").value_or("?"), value) << keys[i].first;
        // Stored scrambled.
        EXPECT_TRUE(text.contains(key + "=" + *EncodeIniValue(value))) << keys[i].first;
        EXPECT_FALSE(text.contains(key + "=" + value + "\n")) << keys[i].first;
    }

    EXPECT_FALSE(audio::Free());
    EXPECT_FALSE(wheelHooked(form.get()));
    EXPECT_FALSE(other.isVisible());
}

// The now-playing file is written beside the window like the other files: one that cannot be written is named in
// the end's list with why.
TEST_F(Closing, ANowPlayingFileThatCannotBeWrittenIsNamedAtTheEnd)
{
    testSettings().MetaDatPath = testSettings().DataFolder + "/fehlt/meta.dat";
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));

    const QStringList texts = fakes.dialogs.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith("Nicht gespeichert werden konnten:\n")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.last().contains("die Titelanzeige „" + testSettings().MetaDatPath +
                                      "“ (Datei oder Ordner nicht gefunden)"))
        << texts.last().toStdString();
    EXPECT_FALSE(texts.last().contains("die Einstellungen")) << texts.last().toStdString();
}

TEST_F(Closing, AMinimisedWindowKeepsTheWindowStateFile)
{
    ASSERT_TRUE(writeValueListFile(testSettings().DataFolder + "/sonavi.dll", {1, 2, "x", 1, 2, 3, 4, 0, ""}));
    const QByteArray before = test::fileBytes(testSettings().DataFolder + "/sonavi.dll");
    form->show();
    form->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form->isMinimized());
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));
    EXPECT_EQ(test::fileBytes(testSettings().DataFolder + "/sonavi.dll"), before);
    EXPECT_TRUE(QFile::exists(testSettings().IniPath));
    EXPECT_GT(QFileInfo(testSettings().DataFolder + "/Wiedergabeliste/default.mav").size(), 0);
}

// "Ja" while the tag editor saves several files: the quit waits for the save, every file gets the album and
// every record follows its file, with the decks and the archive still there for them; nothing but the
// question is shown.
TEST_F(Closing, JaWaitsForARunningSaveOfSeveralFiles)
{
    const QStringList paths = startSavingSeveralFiles();
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));

    EXPECT_EQ(fakes.dialogs.asked.size(), 1) << fakes.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(unsavedAlbums(paths), QStringList());
}

TEST_F(Closing, ClosingTheWindowAsksAndNeinKeepsItOpen)
{
    form->show();
    fakes.dialogs.captions = {"Nein"};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
}

// A session manager's checkpoint (and its first request when the program joins the session) saves what "Ja" saves
// for the next start without a question; the program runs on as it was.
TEST_F(Closing, ASaveWithoutQuestionKeepsTheProgramRunning)
{
    changeListAndVolume();
    form->show();
    SaveWithoutQuestion();

    EXPECT_EQ(unsavedChanges(), QStringList());
    EXPECT_TRUE(QFile::exists(testSettings().DataFolder + "/sonavi.dll")) << "the window state";
    EXPECT_FALSE(form->quitting());
    EXPECT_FALSE(testSettings().ShutdownPending);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
    EXPECT_TRUE(wheelHooked(form.get()));
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(test::fileBytes(testSettings().MetaDatPath), "+++ Sonavi wurde beendet... +++\r\n");
    EXPECT_EQ(calls, QStringList()) << "the archive search is as it was";
}

// A list saved earlier by appending leaves its mode behind: the closing still writes the lists whole, or every
// quit would add the rows once more to the default playlist database.
TEST_F(Closing, JaAfterAnAppendingSaveStoresTheListsOnce)
{
    changeListAndVolume();
    ASSERT_TRUE(writePlaylists(defaultPlaylistDatabasePath(testSettings()), playlist(1), nullptr, false));
    form->playlistControls()->AnhaengenModus = true;
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));
    fakes.dialogs.asked.clear();

    EXPECT_EQ(unsavedChanges(), QStringList());
}

// While Player 2 shows an audio CD, a checkpoint and "Ja" store Player 1 and keep Player 2's own rows as stored,
// not the disc's; the checkpoint leaves the disc's rows on the screen.
TEST_F(Closing, TheAudioCdModeKeepsPlayer2sStoredRows)
{
    Playlist own(2);
    own.append({"Eigen", "Band", "03:00", "", "", "/musik/eigen.mp3"});
    for (const bool quit : {false, true}) {
        ASSERT_TRUE(writePlaylists(defaultPlaylistDatabasePath(testSettings()), nullptr, &own, false));
        ASSERT_NE(form->audioCdPlayer(), nullptr);
        form->audioCdPlayer()->state.setAudioCdMode(true);
        playlist(2)->append({"Track 1", "", "", "1", "", ""});
        changeListAndVolume();
        fakes.dialogs.captions = {"Ja"};
        fakes.dialogs.asked.clear();

        if (quit)
            EXPECT_FALSE(Form1_QueryUnload(*form));
        else
            SaveWithoutQuestion();

        Playlist stored(2);
        ASSERT_TRUE(readPlaylists(defaultPlaylistDatabasePath(testSettings()), nullptr, &stored));
        EXPECT_EQ(stored.count(), 1) << (quit ? "Ja" : "checkpoint");
        EXPECT_EQ(stored.subItem(1, SubTitel), "Eigen") << (quit ? "Ja" : "checkpoint");
        if (!quit) {
            EXPECT_EQ(unsavedChanges(), QStringList());
            EXPECT_EQ(playlist(2)->count(), 1);
            EXPECT_EQ(playlist(2)->subItem(1, SubTitel), "Track 1");
            form->audioCdPlayer()->state.setAudioCdMode(false);
            playlist(2)->clear();
        }
    }
}

// The quit without the question runs in a child process of its own: the signal handlers are the process's, and
// its end ends the event loop for good.

// The signal handling as the program has it, the signals sent one right after the other, and the event loop until
// the quit ends it.
void quitOnSignals(std::initializer_list<int> sent)
{
    alarm(30); // a quit that never ends the loop dies of this
    QuitSignals quitSignals;
    quitWithoutQuestionOn(quitSignals, *qApp);
    for (const int signal : sent)
        ::kill(::getpid(), signal);
    QApplication::exec();
}
void quitOnSignal(int signal) { quitOnSignals({signal}); }

// SIGTERM once a look asked after the first asked ones stands still at share, and the event loop until the quit ends
// it.
void quitOnSignalWhileALookIsHeld(const test::HeldLooks& share, int asked)
{
    QTimer held;
    QObject::connect(&held, &QTimer::timeout, [&] {
        if (share.asked().size() > asked && share.passed() < share.asked().size() && held.isActive()) {
            held.stop();
            ::kill(::getpid(), SIGTERM);
        }
    });
    held.start(5);
    quitOnSignals({});
}

// The child ends with the number of faults it found, each written to its error output.
[[noreturn]] void endWith(const QStringList& faults)
{
    for (const QString& fault : faults)
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    std::fflush(stderr);
    std::_Exit(int(faults.size()));
}

class QuitWithoutQuestion : public Closing {
protected:
    // The end by SIGTERM, or by "Ja" to the question of the main window's closing, in the event loop.
    void endByJaOrSignal(bool bySignal)
    {
        if (bySignal) {
            quitOnSignal(SIGTERM);
            return;
        }
        fakes.dialogs.captions = {"Ja"};
        QTimer::singleShot(0, [this] { form->close(); });
        QApplication::exec();
    }

    // What of changeListAndVolume the next start would not find, and what the end did not do.
    QStringList unsavedAtTheEnd()
    {
        QStringList faults = unsavedChanges();
        if (test::fileBytes(testSettings().MetaDatPath) != "+++ Sonavi wurde beendet... +++\r\n")
            faults << "the now-playing file does not say the program ended";
        if (audio::Free())
            faults << "the audio engine was not released";
        return faults;
    }
    // What the end left of a working file in folder, and of its note in the data folder.
    QStringList workingFilesLeft(const QString& folder)
    {
        QStringList faults;
        if (const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden); !left.isEmpty())
            faults << "left in the target folder: " + left.join(", ");
        const QDir data(testSettings().DataFolder);
        if (!data.entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden).isEmpty())
            faults << "a note stays";
        return faults;
    }
};

// A window that does not let itself be closed, as the loudness window while mp3gain changes a file.
class RefusesToClose : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// SIGTERM, SIGHUP and SIGINT save what "Ja" saves, ask nothing and end the program, also while a window refuses to
// close; a signal of another kind at once after the first (the end of a session sends SIGTERM and SIGHUP) or while
// the saving runs does not cut it short.
TEST_F(QuitWithoutQuestion, ASignalSavesThePlaylistsAndTheSettings)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::initializer_list<int> sent;
        int whileSaving; // 0: none
        int afterTheLoop; // 0: none; else sent once the event loop has ended, while the rest of the end runs
    } cases[] = {
        {"SIGTERM", {SIGTERM}, 0, 0},
        {"SIGHUP", {SIGHUP}, 0, 0},
        {"SIGINT", {SIGINT}, 0, 0},
        {"SIGTERM then SIGHUP at once", {SIGTERM, SIGHUP}, 0, 0},
        {"SIGHUP then SIGTERM", {SIGHUP, SIGTERM}, 0, 0},
        {"SIGTERM, SIGINT while saving", {SIGTERM}, SIGINT, 0},
        {"SIGTERM, SIGHUP after the event loop", {SIGTERM}, 0, SIGHUP},
        {"SIGHUP, SIGINT after the event loop", {SIGHUP}, 0, SIGINT},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                changeListAndVolume();
                RefusesToClose busy;
                busy.show();
                if (c.whileSaving)
                    QObject::connect(form.get(), &Form1::closingConfirmed, [&c] { ::kill(::getpid(), c.whileSaving); });

                quitOnSignals(c.sent);
                if (c.afterTheLoop)
                    ::raise(c.afterTheLoop);
                endWith(unsavedAtTheEnd());
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// The session manager's "die" reaches the program as Qt's quit event: it saves as at a signal, asks nothing and
// ends, also while a window refuses to close.
TEST_F(QuitWithoutQuestion, TheSessionsEndSavesAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            changeListAndVolume();
            RefusesToClose busy;
            busy.show();
            QuitSignals quitSignals;
            quitWithoutQuestionOn(quitSignals, *qApp);
            QTimer::singleShot(0, [] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(qApp, &quit);
            });
            QApplication::exec();
            endWith(unsavedAtTheEnd());
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(QuitWithoutQuestion, ASignalDuringASaveOfSeveralFilesEndsAfterIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QStringList paths = startSavingSeveralFiles();
            quitOnSignal(SIGTERM);
            QStringList faults = unsavedAlbums(paths);
            if (!fakes.dialogs.asked.isEmpty())
                faults << "asked: " + fakes.dialogs.texts().join('|');
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// A window that shows a message of its own when the signal comes, as the headphones window does without a
// second sound card, and goes on after the answer; the quit closes it.
class AsksWhenTheSignalComes : public QWidget {
public:
    AsksWhenTheSignalComes() { setAttribute(Qt::WA_DeleteOnClose); }
    void ask()
    {
        ::kill(::getpid(), SIGTERM);
        QMessageBox box(QMessageBox::NoIcon, "Sonavi", "Es ist keine 2.Soundkarte ausgewählt", QMessageBox::Ok, this);
        box.exec();
        setEnabled(false); // on a window that must still be there
    }
};

// A signal while a message is open closes the message and saves once the window that asked has gone on.
TEST_F(QuitWithoutQuestion, ASignalWhileAMessageIsOpenSavesAfterTheMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            playlist(1)->clear();
            playlist(1)->append({"Eins", "", "", "", "", "/musik/eins.mp3"});
            QuitSignals quitSignals;
            quitWithoutQuestionOn(quitSignals, *qApp);
            QPointer<AsksWhenTheSignalComes> asking = new AsksWhenTheSignalComes;
            asking->show();
            QTimer::singleShot(0, asking, &AsksWhenTheSignalComes::ask);
            QApplication::exec();

            QStringList faults;
            if (asking && asking->isVisible())
                faults << "the window that asked is still open";
            playlist(1)->clear();
            if (!form->playlistControls()->ListeFuellen() || playlist(1)->count() != 1)
                faults << QStringLiteral("Player 1 holds %1 rows").arg(playlist(1)->count());
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The real dialogs, each message's text noted as it is asked: windows that wait for a person.
class NotedDialogs final : public Dialogs {
public:
    explicit NotedDialogs(Dialogs* real) : real_(*real) { seams().dialogs = this; }
    QStringList texts;

    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        texts << text;
        return real_.messageBox(parent, icon, title, text, buttons, defaultButton);
    }
    QString messageWindow(QWidget* parent, const MessageWindowRequest& request) override
    {
        texts << request.text;
        return real_.messageWindow(parent, request);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
    {
        return real_.openFileName(parent, caption, dir, filter);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
    {
        return real_.openFileNames(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix, Overwrite overwrite) override
    {
        return real_.saveFileName(parent, caption, dir, filter, defaultSuffix, overwrite);
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return real_.existingDirectory(parent, caption, dir);
    }
    QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& defaultText,
                      bool* accepted) override
    {
        return real_.inputText(parent, title, prompt, defaultText, accepted);
    }

private:
    Dialogs& real_;
};

// A scheduled title whose file does not answer, as on a share whose server is gone: due at 12:01, on a runner of its
// own whose open waits a few milliseconds.
class ScheduledTitleThatDoesNotAnswer {
public:
    ScheduledTitleThatDoesNotAnswer(Form1& form, test::FakeClock& clock) : clock_(clock)
    {
        QList<TerminPlayRecord> records(kTerminPlayEntries);
        records[0].Pfad = QStringLiteral("/share/jingle.mp3");
        records[0].Aktiv = -1;
        records[0].Modus[0] = kModeDaily;
        records[0].Uhrzeit[0] = QStringLiteral("12:01");
        writeTerminPlayFile(form.settings().DataFolder, records);
        clock_.current = QDateTime(QDate(2026, 1, 15), QTime(12, 0, 55));
        runner_.emplace(&form, form.settings(), makeAudioTerminPlayStream(open_.open(), open_.deadline()));
    }
    // Its minute comes, and the window's thread goes on only once the open's deadline has passed: the deadline's
    // message comes at the next look at the events.
    void startAndLetTheDeadlinePass()
    {
        clock_.current = QDateTime(QDate(2026, 1, 15), QTime(12, 1, 4));
        runner_->Timer6_Timer();
        const QDeadlineTimer deadline(open_.deadline());
        while (!deadline.hasExpired())
            QThread::msleep(1);
    }

private:
    test::FakeClock& clock_;
    test::StalledOpen open_ {std::chrono::milliseconds(20)};
    std::optional<TerminPlayRunner> runner_;
};

// SIGTERM just before a scheduled title's open meets its deadline: its "Kann diese Datei nicht wiedergeben!" comes
// while the end's steps run and waits for no one; the end saves and ends.
TEST_F(QuitWithoutQuestion, AMessageADeadlineBringsDuringTheEndWaitsForNoOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30); // a message that waits for a person ends the child here
            changeListAndVolume();
            NotedDialogs dialogs(fakes.previous().dialogs);
            ScheduledTitleThatDoesNotAnswer title(*form, fakes.clock);
            QObject::connect(form.get(), &Form1::closingConfirmed, [&title] { title.startAndLetTheDeadlinePass(); });
            quitOnSignal(SIGTERM);
            QStringList faults = unsavedAtTheEnd();
            if (dialogs.texts != QStringList {"Kann diese Datei nicht wiedergeben!"})
                faults << "asked: " + dialogs.texts.join('|');
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The main window's close box while a scheduled title's open waits: its message comes due while the quit question is
// up and waits beneath it. Return answers the question, whose "Ja" ends the program; the message never shows.
TEST_F(QuitWithoutQuestion, TheQuitQuestionKeepsItsKeysWhenAMessageComesDue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            changeListAndVolume();
            NotedDialogs dialogs(fakes.previous().dialogs);
            ScheduledTitleThatDoesNotAnswer title(*form, fakes.clock);
            QStringList faults;
            int step = 0;
            QTimer person;
            QObject::connect(&person, &QTimer::timeout, [&] {
                QWidget* top = QApplication::activeModalWidget();
                if (qobject_cast<QMessageBox*>(top)) {
                    faults << "the message showed over the question";
                    top->close();
                } else if (step == 0 && qobject_cast<xMessageBox*>(top)) {
                    step = 1;
                    title.startAndLetTheDeadlinePass();
                } else if (step == 1 && dialogs.texts.size() == 2) { // the question, and the message due
                    step = 2;
                    test::pressOnTopWindow(Qt::Key_Return);
                } else if (step == 2 && qobject_cast<xMessageBox*>(top)) {
                    faults << "Return did not answer the question";
                    QCoreApplication::exit(0);
                }
            });
            person.start(5);
            form->show();
            QTimer::singleShot(0, form.get(), [this] { form->close(); });
            QApplication::exec();
            faults << unsavedAtTheEnd();
            if (dialogs.texts != QStringList {"Wollen Sie Sonavi wirklich beenden?", "Kann diese Datei nicht wiedergeben!"})
                faults << "asked: " + dialogs.texts.join('|');
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The loudness window lets the window answer before its first scan, and goes on with the scan once that answer
// returns. A signal that comes within it ends the program: the window closes, and goes on all the same.
TEST_F(QuitWithoutQuestion, ASignalWhileAWindowLetsEventsRunEndsOnceItHasGoneOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            fakes.drives.drives.append((MountedDrive {"/", MountedDrive::Fixed}));
            QuitSignals quitSignals;
            quitWithoutQuestionOn(quitSignals, *qApp);
            auto* window = new frmGain(form.get(), "/usr/bin/mp3gain");
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setPath(title);
            window->show();
            bool answering = false;
            bool endedWhileAnswering = false;
            QObject::connect(form.get(), &Form1::closingConfirmed,
                             [&] { endedWhileAnswering = answering && fakes.clock.answerCalls > 0; });
            QTimer::singleShot(0, window, [&] {
                fakes.clock.answerCalls = 0;
                ::raise(SIGTERM); // read by the first look at the events, within the timer's answer
                answering = true;
                window->Timer3_Timer();
                answering = false;
            });
            QApplication::exec();

            QStringList faults;
            if (!endedWhileAnswering)
                faults << "the end did not come while the window let events run";
            if (form->findChild<frmGain*>())
                faults << "the closed window was not deleted";
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The same signal again ends the program at once, with the status a shell shows: sent twice right away, or again
// while the first one's saving runs.
TEST_F(QuitWithoutQuestion, TheSameSignalAgainEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            quitOnSignals({SIGTERM, SIGTERM});
            endWith({"the program went on after the second SIGTERM"});
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "")
        << "SIGTERM twice";
    EXPECT_EXIT(
        {
            QObject::connect(form.get(), &Form1::closingConfirmed, [] { ::kill(::getpid(), SIGINT); });
            quitOnSignal(SIGINT);
            endWith({"the program went on after the second SIGINT"});
        },
        ::testing::ExitedWithCode(128 + SIGINT), "")
        << "SIGINT again while saving";
}

// The converter's lame at the end of the program, whether "Ja" or a signal ends it: lame is ended, and neither its
// working file in the target folder nor its note stays.
TEST_F(QuitWithoutQuestion, TheConvertersEncoderEndsWithTheProgramAndLeavesNoWorkingFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool bySignal : {false, true}) {
        EXPECT_EXIT(
            {
                alarm(30);
                const QString out = files.path() + "/Ziel";
                QDir().mkpath(out);
                auto* worker = frmWavZuMp3::create(form.get(), testSettings().DataFolder);
                worker->show();
                worker->start(title, out + "/Lied.mp3", "Lied", 128);
                if (!test::processEventsUntil([this] { return !fakes.processes.started.empty(); }))
                    endWith({"lame did not start"});
                QFile growing(fakes.processes.calls.last().arguments.last());
                if (!growing.open(QIODevice::WriteOnly) || growing.write("halb") != 4)
                    endWith({"no working file"});
                growing.close();

                endByJaOrSignal(bySignal);
                waitForEndingWork(test::kGenerousWait); // as the program's end does after its loop
                QStringList faults = workingFilesLeft(out);
                if (!static_cast<test::FakeChildProcess&>(*fakes.processes.started[0]).killed)
                    faults << "lame runs on";
                endWith(faults);
            },
            ::testing::ExitedWithCode(0), "")
            << (bySignal ? "SIGTERM" : "Ja");
    }
}

// "Ja" and a signal leave the archive whole in its file: a copy of the file alone (a backup, a move to another
// machine) holds every title added, none of them only in what SQLite keeps beside the file.
TEST_F(QuitWithoutQuestion, TheEndLeavesTheArchiveWholeInItsFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool bySignal : {false, true}) {
        EXPECT_EXIT(
            {
                alarm(30);
                ArchiveDatabase& archive = form->archivePane()->Data1->database();
                for (int i = 0; i < 20; ++i) {
                    FieldValues values;
                    values.set(Field::Titel, QStringLiteral("T%1").arg(i));
                    values.set(Field::Pfad, files.path() + QStringLiteral("/titel%1.mp3").arg(i));
                    if (!archive.append(values))
                        endWith({"no title added"});
                }
                const std::optional<int> titles = archive.countIds(ArchiveQuery::defaultQuery());
                endByJaOrSignal(bySignal);
                const QString copy = files.path() + "/kopie.mav";
                QStringList faults;
                ArchiveDatabase copied;
                if (!QFile::copy(testSettings().ArchivPfad, copy) || !copied.open(copy))
                    faults << "the archive file does not open";
                else if (const auto inCopy = copied.countIds(ArchiveQuery::defaultQuery()); inCopy != titles)
                    faults << QStringLiteral("the file alone holds %1 of %2 titles")
                                  .arg(inCopy.value_or(-1))
                                  .arg(titles.value_or(-1));
                endWith(faults);
            },
            ::testing::ExitedWithCode(0), "")
            << (bySignal ? "SIGTERM" : "Ja");
    }
}

// The recorder in the data folder, recording 1.5 s of a tone into temp.mp3, which holds the take before.
class TakeUnderWay : public QuitWithoutQuestion {
protected:
    // Faults where the recording does not run.
    QStringList record()
    {
        take = testSettings().DataFolder + "/temp.mp3";
        QFile file(take);
        if (!file.open(QIODevice::WriteOnly) || file.write("die Aufnahme davor") != 18)
            return {"no take before"};
        file.close();
        const RecorderDevices devices {[this] { return std::make_unique<test::RecorderToneSource>(&source); },
                                       std::make_shared<platform::ScriptedMixer>()};
        window = frmRecTest::open(form.get(), testSettings(), {}, devices);
        if (!window)
            return {"the recorder does not open"};
        window->show();
        window->btnRecord_Click();
        if (!window->recorder().recording() || !source)
            return {"no recording"};
        source->deliver(1.5);
        return {};
    }
    // Faults where temp.mp3 is not the new take of 1.5 s, read as the next start reads it.
    QStringList takeKept()
    {
        // The end has released the audio engine; a recorder closed by its close box has not.
        const bool ours = audio::InitOffline(0);
        const audio::Handle stream = audio::StreamCreateFile(false, take, 0, 0, audio::kStreamDecode);
        const double seconds = stream ? audio::ChannelBytes2Seconds(stream, quint64(audio::StreamGetLength(stream))) : -1;
        audio::StreamFree(stream);
        if (ours)
            audio::Free();
        if (std::abs(seconds - 1.5) > 0.1)
            return {QStringLiteral("temp.mp3 holds %1 s (%2 bytes)").arg(seconds).arg(QFileInfo(take).size())};
        return {};
    }

    QString take;
    test::RecorderToneSource* source = nullptr;
    QPointer<frmRecTest> window;
};

// A take under way is finished and kept in temp.mp3 whole by every end: the recorder's close box, "Ja" and a signal.
TEST_F(TakeUnderWay, EveryEndKeepsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* end : {"close box", "Ja", "SIGTERM"}) {
        EXPECT_EXIT(
            {
                alarm(30);
                seams().processes = fakes.previous().processes; // lame itself
                QStringList faults = record();
                if (!faults.isEmpty())
                    endWith(faults);
                if (end == std::string_view("close box")) {
                    window->close();
                    if (!test::processEventsUntil([this] { return test::fileBytes(take) != "die Aufnahme davor"; }))
                        endWith({"the take does not come"});
                } else {
                    endByJaOrSignal(end == std::string_view("SIGTERM"));
                }
                waitForEndingWork(test::kGenerousWait); // as the program's end does after its loop
                endWith(takeKept());
            },
            ::testing::ExitedWithCode(0), "")
            << end;
    }
}

// An encoder that does not finish within the end's bound is ended: the take before stays whole, and nothing of the
// new one is left.
TEST_F(TakeUnderWay, AnEncoderThatDoesNotFinishLeavesTheTakeBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool bySignal : {false, true}) {
        EXPECT_EXIT(
            {
                alarm(30);
                QStringList faults = record();
                if (!faults.isEmpty())
                    endWith(faults);
                auto& lame = static_cast<test::FakeChildProcess&>(*fakes.processes.started.at(0));
                const QString working = fakes.processes.calls.last().arguments.last();
                QFile growing(working);
                if (!growing.open(QIODevice::WriteOnly) || growing.write("halb") != 4)
                    endWith({"no working file"});
                growing.close();

                endByJaOrSignal(bySignal);
                waitForEndingWork(test::kGenerousWait);
                if (lame.waits != QList<int> {int(kLameFinishAtTheEnd.count())})
                    faults << QStringLiteral("the end waited %1 times for lame").arg(lame.waits.size());
                if (!lame.inputClosed || !lame.killed)
                    faults << "lame was not handed the end of the take and then ended";
                if (test::fileBytes(take) != "die Aufnahme davor")
                    faults << "the take before was replaced";
                if (QFile::exists(working))
                    faults << "lame's file stays";
                endWith(faults);
            },
            ::testing::ExitedWithCode(0), "")
            << (bySignal ? "SIGTERM" : "Ja");
    }
}

// A printout under way when the program ends, whether "Ja" or a signal ends it: the end does not wait for its pages,
// and neither its working file beside the chosen PDF nor its note stays.
TEST_F(QuitWithoutQuestion, APrintoutUnderWayIsGivenUpAndLeavesNoWorkingFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool bySignal : {false, true}) {
        EXPECT_EXIT(
            {
                alarm(60);
                const QString out = files.path() + "/Ausdrucke";
                QDir().mkpath(out);
                QList<PlaylistPrintRow> rows;
                for (int i = 0; i < 20000; ++i)
                    rows.append({QStringLiteral("Titel %1").arg(i), QStringLiteral("Interpret"), QStringLiteral("03:20"), {}});
                fakes.dialogs.buttons = {QMessageBox::Yes};
                fakes.dialogs.fileNames = {out + "/liste.pdf"};
                WLDrucken_Click(form.get(), rows, 1, testSettings().DataFolder);
                endByJaOrSignal(bySignal);
                endWith(workingFilesLeft(out));
            },
            ::testing::ExitedWithCode(0), "")
            << (bySignal ? "SIGTERM" : "Ja");
    }
}

// The lookup window opens its disc beside itself, from Player 2's CD menu or from the ripper (a window that holds the
// main window's input): a signal while the image's look stands still (a share whose server is gone) saves what the
// next start reads and ends the program at once; the look is left to its worker.
TEST_F(QuitWithoutQuestion, ASignalWhileTheLookupWindowOpensItsDiscEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool fromRipper : {false, true}) {
        EXPECT_EXIT(
            {
                alarm(60);
                changeListAndVolume();
                test::HeldLooks share;
                QTemporaryDir disc;
                const auto drive = std::make_shared<test::FakeCdDrive>(test::makeCdImage(disc.path(), {{75}}));
                CdState& state = form->audioCdPlayer()->state;
                state.setDriveSource([drive, look = share.stand()] {
                    look(drive->source()); // the image's sheet, read as its drive is made
                    return audio::CdDriveList {drive};
                });
                QWidget* opener = form.get();
                if (fromRipper) {
                    showCdRipper(*form);
                    auto* ripper = form->findChild<frmCDRipper*>();
                    if (!ripper || !test::processEventsUntil([ripper] { return !ripper->reading(); }))
                        endWith({"no ripper"});
                    opener = ripper;
                }
                share.hold();
                frmCDDB::showWindow(state, form->settings(), {QStringLiteral("127.0.0.1"), 9, {}},
                                    {QStringLiteral("0a0b0c0d"), drive->source()}, opener);
                quitOnSignalWhileALookIsHeld(share, int(share.asked().size()));
                QStringList faults = unsavedAtTheEnd();
                if (share.passed() == share.asked().size())
                    faults << "the end waited for the disc's open";
                if (share.askedOnWindowThread())
                    faults << "the disc was looked at on the window's thread";
                endWith(faults);
            },
            ::testing::ExitedWithCode(0), "")
            << (fromRipper ? "from the ripper" : "from Player 2's CD menu");
    }
}

// A signal while the lookup window opens a disc whose sheet names a BIN of another name: the drive's folder in the
// temporary folder, held by the open's worker, outlives the program; the next start removes it, and a folder of the
// user's that only looks like one stays.
TEST_F(QuitWithoutQuestion, TheFolderOfADiscWhoseOpenIsHeldGoesAtTheNextStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test's child runs the test again from its start: it takes the parent's folder, named in its
    // environment.
    const char* const shared = "SONAVI_TEST_HELD_DISC";
    std::optional<QTemporaryDir> made;
    if (!qEnvironmentVariableIsSet(shared)) {
        made.emplace();
        qputenv(shared, QFile::encodeName(made->path()));
    }
    const QString base = qEnvironmentVariable(shared);
    const QString temp = base + "/tmp";
    const QString cue = base + "/disc.cue";
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString lookAlike = temp + "/sonavi-cue-" + QString::number(test::goneProcessId()) + "-Ab12Cd";
    if (made) {
        ASSERT_TRUE(QDir().mkpath(temp));
        test::makeCdImage(base, {{75}});
        ASSERT_TRUE(QFile::rename(base + "/disc.bin", base + "/anders.bin"));
        QFile sheet(cue);
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sheet.write("FILE \"anders.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        sheet.close();
        ASSERT_TRUE(QDir().mkpath(lookAlike));
        ASSERT_TRUE(QFile::link(base + "/anders.bin", lookAlike + "/disc.bin"));
    }

    EXPECT_EXIT(
        {
            alarm(60);
            test::HeldLooks share;
            share.hold();
            form->audioCdPlayer()->state.setDriveSource([cue, look = share.stand()] {
                const auto drive = std::make_shared<audio::CdDrive>(cue, QString());
                look(cue); // the disc's open, held with the drive's folder made
                return audio::CdDriveList {drive};
            });
            frmCDDB::showWindow(form->audioCdPlayer()->state, form->settings(), {QStringLiteral("127.0.0.1"), 9, {}},
                                {QStringLiteral("0a0b0c0d"), cue}, form.get());
            quitOnSignalWhileALookIsHeld(share, 0);
            endWith(share.passed() == 0 ? QStringList() : QStringList {"the end waited for the disc's open"});
        },
        ::testing::ExitedWithCode(0), "");
    qunsetenv(shared);
    const QStringList left = QDir(temp).entryList({"sonavi-cue-*"}, QDir::Dirs | QDir::Hidden);
    EXPECT_EQ(left.size(), 2) << "the ended run's folder and the look-alike: " << left.join(' ').toStdString();

    removeKilledRunLeftovers(testSettings().DataFolder);
    EXPECT_EQ(QDir(temp).entryList({"sonavi-cue-*"}, QDir::Dirs | QDir::Hidden),
              QStringList {QFileInfo(lookAlike).fileName()});
    EXPECT_TRUE(QFileInfo(lookAlike + "/disc.bin").isSymLink());
    EXPECT_TRUE(QFile::exists(base + "/anders.bin"));
    qputenv("TMPDIR", tmpdir);
}

// A wish asked to play while its title's share stands still: a signal ends the program at once, the look at the file
// is left to its worker, and the wish stays on the stored list.
TEST_F(QuitWithoutQuestion, ASignalWhileAWishWaitsForItsShareEndsAtOnceAndKeepsTheWish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            test::HeldLooks share;
            fakes.files.before = share.stand();
            frmWunschzettel& list = *form->findChild<WishListWindow*>(QStringLiteral("WishListWindow"))->window();
            WishRecord wish;
            wish.Pfad = title;
            wish.Titel = QStringLiteral("Band - Wunsch");
            wish.GewuenschtVon = QStringLiteral("Gast");
            if (!list.addWish(wish))
                endWith({"the wish was not stored"});
            list.ListView1->topLevelItem(0)->setSelected(true);
            share.hold();
            list.TitelAbspielen_Click();
            quitOnSignalWhileALookIsHeld(share, 0);
            QStringList faults;
            if (share.passed() == share.asked().size())
                faults << "the end waited for the wish's file";
            if (readWishes(testSettings().DataFolder).size() != 1)
                faults << "the wish left the stored list";
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The tools that read a user's file block by block, with a read that does not answer (a network share whose
// server pauses): a WAV export over an earlier x.wav, and a loudness scan.
class QuitDuringAHeldRead : public QuitWithoutQuestion {
protected:
    QString exportTarget() const { return exportFolder.filePath("x.wav"); }
    void startExport()
    {
        QFile earlier(exportTarget());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(earlierExport) == earlierExport.size());
        earlier.close();
        auto* window = frmWriteWave::create(form.get());
        window->setOpen(exportRead.open(), audio::kOpenDeadline);
        window->start(exportFolder.filePath("langsam.mp3"), exportTarget());
        window->show();
        window->Timer1_Timer();
        ASSERT_TRUE(test::processEventsUntil([this] { return exportRead.reached(); }));
    }
    void startScan()
    {
        auto* window = new frmGain(form.get(), "/usr/bin/mp3gain");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpen(scanRead.open(), audio::kOpenDeadline);
        window->setPath(exportFolder.filePath("langsam.mp3"));
        window->show();
        window->cmdAnalyse_Click();
        ASSERT_TRUE(test::processEventsUntil([this] { return scanRead.reached(); }));
        scanning = true;
    }
    // What the quit did wrong: waiting for the read, leaving a tool's window, or, once the read came back,
    // an export that replaced the earlier file or left a working file.
    QStringList quitFaults()
    {
        QStringList faults;
        if (!exportRead.held() || (scanning && !scanRead.held()))
            faults << "the quit waited for a read";
        for (const char* name : {"frmWriteWave", "frmGain"})
            if (auto* window = form->findChild<QWidget*>(QLatin1String(name)); window && window->isVisible())
                faults << QStringLiteral("%1 is still open").arg(QLatin1String(name));
        exportRead.release();
        scanRead.release();
        if (!exportRead.waitUntilFreed() || (scanning && !scanRead.waitUntilFreed()))
            faults << "a read's worker did not end";
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
        if (test::fileBytes(exportTarget()) != earlierExport)
            faults << "the earlier x.wav was replaced";
        const QStringList left = QDir(exportFolder.path()).entryList(QDir::Files | QDir::Hidden);
        if (left != QStringList {"x.wav"})
            faults << "left: " + left.join(' ');
        return faults;
    }

    // Player 2 plays a title whose reads wait a second in; its read-ahead gets there after a moment of play.
    void startDeck()
    {
        form->deckSet().loader().setOpen(deckRead.open(), audio::kOpenDeadline);
        playlist(2)->append({"Langsam", "Zwei", "", "", "", title});
        ASSERT_TRUE(list(2)->selectRow(playlist(2)->count()));
        form->deckTransport()->playButton(2);
        ASSERT_TRUE(test::waitForTitleLoads(form->deckSet()));
        ASSERT_TRUE(test::processEventsUntil([this] { return deckRead.held(); }));
    }
    // What the quit did wrong with the deck's read: waiting for it, or a worker that kept the stream.
    QStringList deckQuitFaults()
    {
        QStringList faults;
        if (!deckRead.held())
            faults << "the quit waited for a deck's read";
        deckRead.release();
        if (!deckRead.waitUntilFreed())
            faults << "the deck's worker did not free its stream";
        return faults;
    }

    QTemporaryDir exportFolder;
    const QByteArray earlierExport = "RIFF, an earlier whole export";
    test::HeldRead exportRead;
    test::HeldRead scanRead;
    test::HeldRead deckRead {44100};
    bool scanning = false;
};

// "Ja" and SIGTERM end the program at once while the read waits; the cut export keeps the earlier file.
TEST_F(QuitDuringAHeldRead, JaOrASignalEndsWithoutWaitingAndKeepsTheEarlierExport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "scan" : "export");
        EXPECT_EXIT(
            {
                alarm(60);
                startExport();
                if (scan)
                    startScan();
                quitOnSignal(SIGTERM);
                endWith(quitFaults());
            },
            ::testing::ExitedWithCode(0), "");
    }
    startExport();
    startScan();
    fakes.dialogs.captions = {"Ja"};
    EXPECT_FALSE(Form1_QueryUnload(*form));
    const QStringList faults = quitFaults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
}

// "Ja" and SIGTERM end the program while a deck's read-ahead waits for its read.
TEST_F(QuitDuringAHeldRead, JaOrASignalEndsWhileADecksReadWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            startDeck();
            quitOnSignal(SIGTERM);
            endWith(deckQuitFaults());
        },
        ::testing::ExitedWithCode(0), "");
    startDeck();
    fakes.dialogs.captions = {"Ja"};
    EXPECT_FALSE(Form1_QueryUnload(*form));
    const QStringList faults = deckQuitFaults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
}

// Storage that answers each read a little late (a share over a slow network): a copy spends most of its time in
// a read.
ssize_t lateStorageRead(int fd, void* out, size_t count, off_t offset)
{
    ::usleep(10000);
    return ::pread(fd, out, count, offset);
}

// SIGTERM and SIGHUP while an export with no earlier file copies from slow storage: the program's end waits for the
// cut WAV, which takes the name with a header that matches its data.
TEST_F(QuitWithoutQuestion, SignalsDuringAnExportLeaveTheCutWavWithMatchingSizes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    const QString source = folder.filePath("lang.wav");
    ASSERT_TRUE(test::writeWav(source, test::sine(120, 440, 0.3)));
    const QString target = folder.filePath("x.wav");
    EXPECT_EXIT(
        {
            alarm(60);
            QuitSignals quitSignals;
            quitWithoutQuestionOn(quitSignals, *qApp);
            core::setStorageRead(&lateStorageRead);
            auto* window = frmWriteWave::create(form.get());
            window->start(source, target);
            window->Timer1_Timer();
            QTimer copying;
            QObject::connect(&copying, &QTimer::timeout, [&copying, window] {
                if (window->ProgressBar1->value() < 1)
                    return;
                copying.stop();
                ::kill(::getpid(), SIGTERM);
                ::kill(::getpid(), SIGHUP);
            });
            copying.start(0);
            RunUntilTheEnd(testSettings());
            QStringList faults;
            const QByteArray written = test::fileBytes(target);
            if (written.size() <= 44)
                faults << QStringLiteral("x.wav holds %1 bytes").arg(written.size());
            else if (written.left(44) != waveHeader({2, 44100, 16}, quint32(written.size() - 44)))
                faults << "the header does not match the data";
            if (const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
                left != QStringList({"lang.wav", "x.wav"}))
                faults << "left: " + left.join(' ');
            folder.remove(); // the child ends without its destructors
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// A signal while the main window still loads ends the program without saving: the lists are not filled yet.
using QuitWhileLoading = test::MainWindowTest;

TEST_F(QuitWhileLoading, ASignalKeepsTheStoredPlaylists)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            storePlaylists({{"Eins", "", "", "", "", "/musik/eins.mp3"}}, {});
            quitOnSignal(SIGTERM);
            QStringList faults;
            if (!form->playlistControls()->ListeFuellen() || playlist(1)->count() != 1)
                faults << QStringLiteral("Player 1 holds %1 rows").arg(playlist(1)->count());
            if (QFile::exists(testSettings().IniPath))
                faults << "the settings were written";
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// SIGTERM and then SIGHUP while the main window still loads (as at the end of a session while "No mixer found!" is
// open) end the program with status 0, and the now-playing file, which said "ist bereit", says that it ended.
TEST_F(QuitWhileLoading, TwoSignalsEndItAndTheNowPlayingFileSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            QuitSignals quitSignals;
            quitWithoutQuestionOn(quitSignals, *qApp);
            QTimer ready;
            QObject::connect(&ready, &QTimer::timeout, [&ready] {
                if (test::fileBytes(testSettings().MetaDatPath) != "+++ Sonavi ist bereit... +++\r\n")
                    return;
                ready.stop();
                ::kill(::getpid(), SIGTERM);
                ::kill(::getpid(), SIGHUP);
            });
            ready.start(0);
            QTimer::singleShot(0, [this] { Form1_Load(*form, {}); });
            const int status = RunUntilTheEnd(testSettings());
            QStringList faults;
            if (status != 0)
                faults << QStringLiteral("status %1").arg(status);
            if (const QByteArray said = test::fileBytes(testSettings().MetaDatPath);
                said != "+++ Sonavi wurde beendet... +++\r\n")
                faults << "the now-playing file says " + QString::fromLatin1(said);
            endWith(faults);
        },
        ::testing::ExitedWithCode(0), "");
}

// The main window loaded from a data folder on a file system of its own, which a test then fills.
class ClosingOnAFullDisk : public test::MainWindowTest, public ::testing::WithParamInterface<test::SpaceLeft> {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        QDir().mkpath(testSettings().DataFolder);
        disk = std::make_unique<test::FullDisk>(testSettings().DataFolder, 4096);
        if (!disk->mounted())
            return;
        load();
        fakes.dialogs.asked.clear();
    }

    std::unique_ptr<test::FullDisk> disk;
};

// "Ja" skips what cannot be saved and ends as ever, but says in one message what could not be saved; the files
// of the last start stay as they were.
TEST_P(ClosingOnAFullDisk, JaSaysWhatCouldNotBeSaved)
{
    FULL_DISK_OR_SKIP(*disk);
    const QString playlists = testSettings().DataFolder + "/Wiedergabeliste/default.mav";
    ASSERT_TRUE(writeSetting(testSettings(), "Mixer", "Umschaltzeitpunkt", "9"));
    const QByteArray listsBefore = test::fileBytes(playlists);
    const QByteArray iniBefore = test::fileBytes(testSettings().IniPath);
    ASSERT_FALSE(listsBefore.isEmpty());
    playlist(1)->append({"Lied", "Sänger", "03:00", "5", "", "/musik/lied.mp3"});
    form->findChild<QSlider*>("hscroll1")->setValue(64);
    disk->fill(test::bytesLeft(GetParam()));
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));

    const QStringList texts = fakes.dialogs.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith("Nicht gespeichert werden konnten:\n")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.last().contains("die Einstellungen")) << texts.last().toStdString();
    EXPECT_TRUE(texts.last().contains("die Wiedergabelisten (Der Datenträger ist voll)")) << texts.last().toStdString();
    EXPECT_EQ(test::fileBytes(playlists), listsBefore);
    EXPECT_EQ(test::fileBytes(testSettings().IniPath), iniBefore);
    EXPECT_FALSE(audio::Free()); // the closing went on
}

// At a signal nobody is there to read a message: the same words go to the error output, nothing is asked, the
// files of the last start stay, and the program ends as ever.
TEST_P(ClosingOnAFullDisk, ASignalSaysOnTheErrorOutputWhatCouldNotBeSaved)
{
    FULL_DISK_OR_SKIP(*disk);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString playlists = testSettings().DataFolder + "/Wiedergabeliste/default.mav";
            const QByteArray listsBefore = test::fileBytes(playlists);
            playlist(1)->append({"Lied", "Sänger", "03:00", "5", "", "/musik/lied.mp3"});
            form->findChild<QSlider*>("hscroll1")->setValue(64);
            disk->fill(test::bytesLeft(GetParam()));
            quitOnSignal(SIGTERM);
            QStringList faults;
            if (!fakes.dialogs.asked.isEmpty())
                faults << "asked: " + fakes.dialogs.texts().join('|');
            if (listsBefore.isEmpty() || test::fileBytes(playlists) != listsBefore)
                faults << "the stored playlists changed";
            endWith(faults);
        },
        ::testing::ExitedWithCode(0),
        "Nicht gespeichert werden konnten:\ndie Wiedergabelisten \\(Der Datenträger ist voll\\)\n(die Titelanzeige [^\n]*\n)?"
        "(die Fensterposition \\(Der Datenträger ist voll\\)\n)?die Einstellungen \\(Der Datenträger ist voll\\)");
}

INSTANTIATE_TEST_SUITE_P(Closing, ClosingOnAFullDisk, ::testing::Values(test::SpaceLeft::Nothing, test::SpaceLeft::ALittle));

// SIGTERM while the tag editor holds many titles, once it has read them and while it still reads: the end saves
// what it saves and ends, without a crash.
TEST_F(QuitWithoutQuestion, ASignalWhileTheTagEditorHoldsManyTitlesEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool readingDone : {true, false}) {
        EXPECT_EXIT(
            {
                const QString first = files.path() + QStringLiteral("/erster.mp3");
                if (!test::makeMp3(first, 44100, 2, {}, 1.0))
                    endWith({"no MP3"});
                QStringList paths {first};
                for (int i = 0; i < 400; ++i) {
                    paths << files.path() + QStringLiteral("/kopie%1.mp3").arg(i);
                    QFile::link(first, paths.back());
                }
                auto* opener = dynamic_cast<TagEditorWindowOpener*>(form->archiveCommands()->tagEditor);
                QPointer<frmTagBearbeiten> editor;
                QObject::connect(opener, &TagEditorWindowOpener::opened,
                                 [&editor](frmTagBearbeiten* e) { editor = e; });
                if (!opener->openTagEditor({paths, paths[0], false}) || !editor)
                    endWith({"no editor"});
                if (readingDone && !test::processEventsUntil([&editor] { return !editor->readingFiles(); }))
                    endWith({"the reading did not end"});
                changeListAndVolume();
                quitOnSignal(SIGTERM);
                endWith(unsavedAtTheEnd());
            },
            ::testing::ExitedWithCode(0), "")
            << (readingDone ? "read" : "reading");
    }
}

} // namespace
