#include "mainwindow_fixture.h"

#include "core/besidework.h"
#include "core/filewrites.h"
#include "core/leftovernote.h"
#include "core/settings.h"
#include "core/valuelist.h"
#include "core/workingfiles.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/data_folder.h"
#include "support/permissions_enforced.h"
#include "support/events_until.h"
#include "support/held_looks.h"
#include "support/stalled_open.h"
#include "support/late_open.h"
#include "decks/DeckClockControls.h"
#include "support/tag_fixtures.h"
#include "archive/archivegrid.h"
#include "archive/archiveschema.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "shell/frmHallo.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "core/twipgeometry.h"
#include "app/Form1Layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <taglib/xiphcomment.h>
#include <unistd.h>

using namespace sonavi;

namespace {

// A clock that notes every text the splash window shows while the loading waits.
class SplashWatch final : public Clock {
public:
    explicit SplashWatch(Clock& inner)
        : inner_(inner)
        , saved_(seams().clock)
    {
        seams().clock = this;
    }
    ~SplashWatch() override { seams().clock = saved_; }

    QDateTime now() override { return inner_.now(); }
    qint64 steadyMsecs() override { return inner_.steadyMsecs(); }
    void letWindowAnswer() override
    {
        note();
        inner_.letWindowAnswer();
    }
    void waitBriefly() override
    {
        note();
        inner_.waitBriefly();
    }

    QStringList texts;
    std::function<void(const QString&)> shows; // each new text as the loading shows it

private:
    void note()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<frmHallo*>(w); splash && splash->isVisible())
                if (texts.isEmpty() || texts.last() != splash->lblStatus->text()) {
                    texts << splash->lblStatus->text();
                    if (shows)
                        shows(texts.last());
                }
    }

    Clock& inner_;
    Clock* saved_;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The start's removal of what killed runs left, beside the window, has ended.
bool leftoversRemoved()
{
    return test::processEventsUntil([] { return besideWorkersRunning() == 0; });
}

bool splashShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmHallo*>(w))
            return true;
    return false;
}

class Loading : public test::MainWindowTest {
protected:
    QWidget* c(const char* name) { return form->findChild<QWidget*>(name); }
    QString caption(const char* name) { return form->findChild<QLabel*>(name)->text(); }
    bool checked(const char* item) { return form->findChild<QAction*>(item)->isChecked(); }
};

TEST_F(Loading, AFirstStartInAnEmptyHomeFolder)
{
    QList<int> faderValues;
    auto* fader = form->findChild<QSlider*>("SFader");
    QObject::connect(fader, &QSlider::valueChanged, [&](int v) { faderValues << v; });
    SplashWatch watch(fakes.clock);

    load();

    EXPECT_EQ(watch.texts, QStringList({"Grundparameter setzen...", "Skin setzen...", "Soundkarten suchen...",
                                        "0 Titel im Musikarchiv..."}));
    EXPECT_FALSE(splashShown());
    for (const char* folder : {"Musikarchiv", "Wiedergabeliste", "Temp", "CdArchiv", "Musik", "Hintergruende",
                               "Sample"})
        EXPECT_TRUE(QDir(testSettings().DataFolder + "/" + folder).exists()) << folder;
    EXPECT_TRUE(QFile::exists(testSettings().DataFolder + "/Musikarchiv/default.mav"));
    EXPECT_TRUE(QFile::exists(testSettings().DataFolder + "/Wiedergabeliste/default.mav"));
    EXPECT_EQ(testSettings().ArchivPfad, testSettings().DataFolder + "/Musikarchiv/default.mav");
    EXPECT_EQ(testSettings().IniPath, testSettings().DataFolder + "/sonavi.ini");
    EXPECT_EQ(testSettings().MetaDatPath, testSettings().DataFolder + "/meta.dat");

    // Every setting with its default.
    EXPECT_EQ(testSettings().SkinName, "Light Green");
    EXPECT_FALSE(testSettings().bigButtons);
    EXPECT_EQ(testSettings().CrossfadeMode, "Fade-CrossOver");
    EXPECT_EQ(testSettings().VuStyle, "Analyzer");
    EXPECT_EQ(testSettings().SwitchTime, "9");
    EXPECT_FALSE(testSettings().KeyHelpEnabled);
    EXPECT_EQ(testSettings().DuckingLevel, "50");
    EXPECT_EQ(testSettings().MicLevel, "80");
    EXPECT_EQ(testSettings().WheelRows, "3");
    EXPECT_EQ(testSettings().FontSizeName, "klein");
    EXPECT_EQ(form->findChild<QSlider*>("hscroll1")->value(), 35);
    EXPECT_EQ(form->findChild<QTimer*>("TimeDJ")->interval(), 30);
    EXPECT_TRUE(checked("UGMittel"));
    EXPECT_FALSE(checked("UGSchnell"));
    EXPECT_TRUE(checked("xAnalyzer"));
    EXPECT_FALSE(checked("KeinVU"));
    EXPECT_EQ(testSettings().CommonDialog1Color, 255);
    EXPECT_FALSE(checked("Equalizer"));
    EXPECT_EQ(caption("Label1"), "9 sec");
    EXPECT_EQ(caption("Label16"), "Player 1       Standard");
    EXPECT_EQ(caption("Label17"), "Player 2       Standard");
    EXPECT_EQ(player(1).pitchRate(), 44100);
    EXPECT_TRUE(c("txtToolTip(1)")->isHidden());

    // Window state: 11000 x 8000 twips at 0, 0, as wide as the layout's minimum from the start (so that no
    // correction moves it once it is shown); continuous play and the automatic mix off.
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Width), kMinimumWindowWidth);
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Height), 8000);
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Left), 0);
    EXPECT_EQ(testSettings().windowState.StateValue1.toInt(), 40);
    EXPECT_EQ(testSettings().windowState.ImportFolder.toString(), testSettings().DataFolder);
    EXPECT_FALSE(checked("WMkontinuierlich"));
    EXPECT_FALSE(checked("MAutomatisch"));

    // The archive: the grid's built-in widths and row height, the default query, the counts.
    ArchivePane* pane = form->archivePane();
    const QList<ArchiveGridColumn> columns = pane->DataGrid2->archiveColumns();
    ASSERT_EQ(columns.size(), 12);
    const double widths[8] {3000, 2500, 800, 1000, 1000, 1000, 500, 600};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(columns[i].width, widths[i]) << i;
    EXPECT_FALSE(columns[8].visible);
    EXPECT_EQ(columns[9].caption, "Zuletzt Gespielt");
    EXPECT_DOUBLE_EQ(pane->DataGrid2->rowHeightTwips(), 220);
    EXPECT_TRUE(pane->Data1->hasRecordSet());
    EXPECT_EQ(pane->Label19->text(), "0 Titel");
    EXPECT_EQ(caption("Label23"), "0 Titel gefunden");

    // Playlists from the default playlist database; the now-playing file says "Start"; no command line.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(playlist(1)->count(), 0);
    EXPECT_EQ(test::fileBytes(testSettings().MetaDatPath), "+++ Sonavi ist bereit... +++\r\n");
    EXPECT_NE(form->mixerControls()->SystemMixer, nullptr);
    EXPECT_FALSE(form->findChild<QLabel*>("imgV2")->pixmap().isNull());
    EXPECT_TRUE(wheelHooked(form.get()));
    EXPECT_EQ(faderValues, QList<int>({100, -100, 0}));
    EXPECT_TRUE(mix().PlayMode().isEmpty());
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
}

TEST_F(Loading, AFileOnTheCommandLinePlaysAtOnceOnPlayer1)
{
    const QString title = makeTitle();
    load({title});

    EXPECT_NE(player(1).Stream(), 0u);
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(mix().PlayMode(), "Probehoeren");
    EXPECT_EQ(caption("LSong(1)"), title); // no tag title: the path
    EXPECT_EQ(form->findChild<QLabel*>("LSong(1)")->toolTip(), title);
    EXPECT_EQ(caption("lblFormat(1)"), "WAV");
    EXPECT_TRUE(calls.contains("equalizer:1:" + title));
    EXPECT_EQ(form->findChild<QSlider*>("SFader")->value(), 0); // the crossfader ends in the centre
}

// A file on the command line that the deck cannot read is shown as a double click shows a missing one:
// Player 1 halted, no title, "Datei nicht gefunden", nothing of a format. So is one whose open does not
// answer in time.
enum class Unreadable { Text, BrokenWav, OpenStandsStill };

class UnreadableOnTheCommandLine : public Loading, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableOnTheCommandLine, IsNotShownAsLoaded)
{
    QString path = files.path() + "/Notiz.txt";
    std::optional<test::StalledOpen> stalled;
    switch (GetParam()) {
    case Unreadable::Text:
        ASSERT_TRUE(writeFile(path, "Einkaufsliste: Milch, Brot\n"));
        break;
    case Unreadable::BrokenWav:
        path = files.path() + "/Kaputt.wav";
        ASSERT_TRUE(writeFile(path, QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(40, '\xff')));
        break;
    case Unreadable::OpenStandsStill:
        path = makeTitle();
        stalled.emplace();
        form->deckSet().loader().setOpen(stalled->open(), stalled->deadline());
        break;
    }
    if (stalled) {
        Form1_Load(*form, {path});
        ASSERT_TRUE(test::processEventsUntil([this] { return !form->deckSet().loader().busy(); })) << "the deadline";
    } else {
        load({path});
    }
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_NE(player(1).status(), "play");
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped);
    EXPECT_EQ(caption("LArtist(1)"), "Datei nicht gefunden");
    EXPECT_EQ(caption("LSong(1)"), "");
    EXPECT_EQ(caption("lblFormat(1)"), "");
    EXPECT_EQ(caption("lblbitrate(1)"), "");
    EXPECT_FALSE(calls.contains("equalizer:1:" + path)) << "no title was started";
}

INSTANTIATE_TEST_SUITE_P(Loading, UnreadableOnTheCommandLine,
                         ::testing::Values(Unreadable::Text, Unreadable::BrokenWav, Unreadable::OpenStandsStill));

// A missing file, as two paths, gives Player 1 the empty path: it stays silent and names nothing.
TEST_F(Loading, AMissingFileOnTheCommandLineStartsNothingAudible)
{
    const QString title = makeTitle();
    for (const QStringList& arguments : {QStringList {files.path() + "/fehlt.mp3"}, QStringList {title, title}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        load(arguments);
        EXPECT_EQ(player(1).Stream(), 0u);
        EXPECT_EQ(player(1).Path(), "");
        EXPECT_EQ(caption("LSong(1)"), "");
    }
}

// The loading starts from an event of the start window ("Weiter"); a share that holds the look at the command line's
// file holds neither the loading nor the window, and the title plays once the look answers.
TEST_F(Loading, TheCommandLinesFileIsLookedAtBesideTheWindow)
{
    const QString title = makeTitle();
    test::HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    bool loaded = false;
    QTimer::singleShot(0, form.get(), [this, &title, &loaded] {
        Form1_Load(*form, {title});
        loaded = true;
    });
    ASSERT_TRUE(test::processEventsUntil([&loaded] { return loaded; }));
    form->show();
    ASSERT_TRUE(test::processEventsUntil([&share, &title] { return share.asked().contains(title); }));
    EXPECT_EQ(caption("LSong(1)"), "Titel:") << "nothing shows before the look answers";
    EXPECT_EQ(player(1).Stream(), 0u);
    EXPECT_TRUE(form->deckSet().loader().busy());

    share.letGo();
    ASSERT_TRUE(test::processEventsUntil([this] { return !form->deckSet().loader().busy(); }));
    EXPECT_FALSE(share.askedOnWindowThread());
    EXPECT_EQ(caption("LSong(1)"), title);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(mix().PlayMode(), "Probehoeren");
}

// A path named relative to the folder the program was started from: the program moves to its own folder when
// it sets up the decks, and the file still reaches Player 1.
TEST_F(Loading, AFileNamedRelativeToTheStartFolderPlaysOnPlayer1)
{
    const QString title = makeTitle();
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    load({QFileInfo(title).fileName()});
    EXPECT_NE(QDir::currentPath(), files.path()) << "the decks' set-up moves to the program's folder";
    EXPECT_EQ(caption("LSong(1)"), title);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
}

// The file named on the command line reaches Player 1 whenever its load answers: during the loading's last
// wait, once the loading is over, or once the window has been up for a while; the deck clock then lets it
// play on.
enum class Answer { DuringTheLastStage, OnceTheLoadingIsOver, OnceTheWindowIsUp };

class LateOnTheCommandLine : public Loading, public ::testing::WithParamInterface<Answer> {
protected:
    // Lets the deck clock tick on its own a few times.
    void letTheClockTick()
    {
        int ticks = 0;
        QObject::connect(form->deckClockControls()->Timer1, &QTimer::timeout, form.get(), [&ticks] { ++ticks; });
        ASSERT_TRUE(test::processEventsUntil([&ticks] { return ticks >= 3; }));
    }
};

// The start's stages wait the time that passes, whatever the clock shows: set back an hour while the skin is set
// (the October change), put forward a day while the sound cards are looked for, the start takes its usual time.
TEST_F(Loading, TheStagesWaitTheTimeThatPassesWhateverTheClockShows)
{
    SplashWatch watch(fakes.clock);
    watch.shows = [this](const QString& text) {
        if (text == "Skin setzen...")
            fakes.clock.current = fakes.clock.current.addSecs(-3600);
        else if (text == "Soundkarten suchen...")
            fakes.clock.current = fakes.clock.current.addDays(1);
    };
    const qint64 before = fakes.clock.steady;
    load();
    ASSERT_EQ(watch.texts.size(), 4);
    EXPECT_GE(fakes.clock.steady - before, 4000) << "a second for each stage";
    EXPECT_LT(fakes.clock.steady - before, 10000);
}

TEST_P(LateOnTheCommandLine, ReachesPlayer1)
{
    const Answer answer = GetParam();
    const QString title = makeTitle();
    test::LateOpen late;
    form->deckSet().loader().setOpen(late.open(), late.deadline());
    SplashWatch watch(fakes.clock);
    watch.shows = [&late, answer](const QString& text) {
        if (answer == Answer::DuringTheLastStage && text == stage4Text(0))
            late.answer();
    };
    Form1_Load(*form, {title});
    form->show();
    if (answer == Answer::OnceTheWindowIsUp) {
        letTheClockTick();
        EXPECT_EQ(caption("LSong(1)"), "Titel:") << "nothing shows before the load answers";
    }
    if (answer != Answer::DuringTheLastStage)
        late.answer();
    ASSERT_TRUE(test::processEventsUntil([this] { return !form->deckSet().loader().busy(); }));
    letTheClockTick();
    EXPECT_EQ(caption("LSong(1)"), title);
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_EQ(audio::ChannelIsActive(player(1).Stream()), audio::kActivePlaying);
    EXPECT_EQ(mix().PlayMode(), "Probehoeren");
}

INSTANTIATE_TEST_SUITE_P(Loading, LateOnTheCommandLine,
                         ::testing::Values(Answer::DuringTheLastStage, Answer::OnceTheLoadingIsOver,
                                           Answer::OnceTheWindowIsUp));

TEST_F(Loading, AnOggFileOnTheCommandLineShowsItsVorbisComment)
{
    const QString path = files.path() + QStringLiteral("/Nacht.ogg");
    ASSERT_TRUE(test::makeOgg(path, 8000, 1, {}, 30.0)); // still playing when the loading ends
    ASSERT_TRUE(test::editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.addField("TITLE", "Nacht");
        c.addField("ARTIST", TagLib::String("Jürgen Möller", TagLib::String::UTF8));
    }));
    load({path});
    EXPECT_EQ(caption("LSong(1)"), "Nacht");
    EXPECT_EQ(caption("LArtist(1)"), "Jürgen Möller");
    EXPECT_EQ(player(1).title().title, "Nacht");
}

TEST_F(Loading, BothPlaylistsAreFilledFromTheDatabase)
{
    const PlaylistEntry a {"Über den Wolken", "Reinhard Mey", "03:58", "17", "", "/musik/wolken.mp3"};
    const PlaylistEntry b {"Tanz", "Ärzte", "02:10", "4711", "12,5", "/musik/tanz.ogg"};
    const PlaylistEntry c {"Drei", "Drei", "01:00", "3", "", "/musik/drei.mp3"};
    storePlaylists({a, b}, {c});
    load();
    ASSERT_EQ(playlist(1)->count(), 2);
    ASSERT_EQ(playlist(2)->count(), 1);
    EXPECT_EQ(playlist(1)->path(1), a.Pfad);
    EXPECT_EQ(playlist(1)->path(2), b.Pfad);
    EXPECT_EQ(playlist(2)->path(1), c.Pfad);
}

TEST_F(Loading, ABrokenPlaylistDatabaseIsReportedAndTheLoadingGoesOn)
{
    QDir().mkpath(testSettings().DataFolder + "/Wiedergabeliste");
    QFile broken(testSettings().DataFolder + "/Wiedergabeliste/default.mav");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("Das ist keine Datenbank");
    broken.close();
    const QString title = makeTitle();
    load({title});

    QStringList reports;
    for (const test::AskedDialog& d : fakes.dialogs.asked)
        if (d.kind == "messageBox" && d.text != "No mixer found!")
            reports << d.text;
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].isEmpty());
    EXPECT_EQ(player(1).status(), "play");
    EXPECT_TRUE(wheelHooked(form.get()));
    EXPECT_EQ(form->findChild<QSlider*>("SFader")->value(), 0);
    EXPECT_EQ(form->archivePane()->Label19->text(), "0 Titel");
}

TEST_F(Loading, StoredStateAndSettingsAreRestored)
{
    QDir().mkpath(testSettings().DataFolder);
    testSettings().IniPath = testSettings().DataFolder + "/sonavi.ini";
    writeSetting(testSettings(), "Mixer", "Überblendgeschwindigkeit", "20");
    writeSetting(testSettings(), "Style", "Skin", "Dark Blue");
    writeSetting(testSettings(), "VU Meter", "Style", "Kein");
    writeSetting(testSettings(), "Equalizer", "EQStatus", "1");
    writeSetting(testSettings(), "Equalizer", "Lautstärke", "70");
    ASSERT_TRUE(writeValueListFile(testSettings().DataFolder + "/sonavi.dll",
                                   {40, 40, "/musik/", 11900.0, 6000.0, 300.0, 105.0, "kontinuierlich", 1}));
    QStringList speedsBefore;
    for (const char* speed : {"UGSehrschnell", "UGSchnell", "UGMittel", "UGLangsam", "UGSehrlangsam"})
        if (checked(speed))
            speedsBefore << speed;

    load();

    // The whole frame fits the test's screen of 800 x 600 pixels.
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Width), 11900);
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Height), 6000);
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Top), 300);
    EXPECT_DOUBLE_EQ(twips(form.get(), TwipEdge::Left), 105);
    EXPECT_EQ(form->findChild<QTimer*>("TimeDJ")->interval(), 20);
    for (const char* speed : {"UGSehrschnell", "UGSchnell", "UGMittel", "UGLangsam", "UGSehrlangsam"})
        EXPECT_EQ(checked(speed), speedsBefore.contains(speed)) << speed; // 20 ms changes no check
    EXPECT_TRUE(checked("KeinVU"));
    EXPECT_TRUE(checked("Equalizer"));
    EXPECT_EQ(form->findChild<QSlider*>("hscroll1")->value(), 70);
    EXPECT_TRUE(checked("WMkontinuierlich"));
    EXPECT_TRUE(checked("MAutomatisch"));
    EXPECT_EQ(textColour(c("LArtist(1)")), QColor(255, 128, 0));
}

// What writes of the settings file killed before their rename left beside it goes at the next start; the user's
// files there stay, however alike their names.
TEST_F(Loading, TheStartRemovesWhatKilledSettingsWritesLeft)
{
    const QString folder = testSettings().DataFolder;
    QDir().mkpath(folder);
    testSettings().IniPath = folder + "/sonavi.ini";
    ASSERT_TRUE(writeSetting(testSettings(), "Mixer", "Umschaltzeitpunkt", "12"));
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait)); // written beside the window
    QStringList users;
    for (const char* name : {"sonavi.ini.backup", "sonavi.ini.Ab12Cd", ".sonavi.ini.Ab12Cd", ".sonavi.sonavi-Ab12Cd.ini.bak",
                             ".sonavi.sonavi-Ab12C.ini", ".sonavi.sonavi-Ab12Cd.dll", ".sonavi.sonavi-Ab12Cd.ini",
                             ".sonavi.sonavi-ZZZZZZ.ini"})
        users << name;
    for (const QString& name : users) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("[Mixer]\r\nUmschalt");
    }
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // A write killed before its rename: its working file, and its note under the id of a process that is gone.
    LeftoverNote note(folder);
    QFile part(createWorkingFile(testSettings().IniPath, note));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("[Mixer]\r\nUmschalt");
    part.close();
    const QStringList notes = QDir(folder).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(notes.size(), 1);
    const pid_t gone = test::goneProcessId();
    QString killed = notes.first();
    killed.replace(QString::number(QCoreApplication::applicationPid()) + "-", QString::number(gone) + "-");
    ASSERT_TRUE(QFile::rename(folder + "/" + notes.first(), folder + "/" + killed));
    QStringList made = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : before)
        made.removeOne(name);
    ASSERT_EQ(made.size(), 2) << "a working file and its note";

    load();
    ASSERT_TRUE(leftoversRemoved());

    for (const QString& name : made)
        EXPECT_FALSE(QFile::exists(folder + "/" + name)) << name.toStdString();
    for (const QString& name : users)
        EXPECT_EQ(test::fileBytes(folder + "/" + name), "[Mixer]\r\nUmschalt") << name.toStdString();
    EXPECT_EQ(testSettings().SwitchTime, "12");
}

// A killed run's working file beside a user's file goes at the next start, and the user's file stays: the removal
// looks at the user's folder beside the window.
TEST_F(Loading, TheStartRemovesAKilledRunsWorkingFileBesideAUsersFile)
{
    const QString song = files.path() + "/Lied.mp3";
    ASSERT_TRUE(writeFile(song, "des Benutzers"));
    QDir().mkpath(testSettings().DataFolder);
    const std::optional<QByteArray> made = test::Child("makeWorkingFile", {testSettings().DataFolder, song}).output();
    ASSERT_TRUE(made);
    const QString working = QFile::decodeName(*made);
    ASSERT_TRUE(QFile::exists(working));

    load();
    ASSERT_TRUE(leftoversRemoved());
    EXPECT_FALSE(QFile::exists(working));
    EXPECT_EQ(test::fileBytes(song), "des Benutzers");
    EXPECT_EQ(QDir(testSettings().DataFolder).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// A window left with its title bar above the screen, or on a screen that is no longer there, comes back
// where it can be reached.
TEST_F(Loading, TheWindowComesBackOnTheScreen)
{
    QDir().mkpath(testSettings().DataFolder);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(writeValueListFile(testSettings().DataFolder + "/sonavi.dll",
                                   {40, 40, "", 6000.0, 4500.0, -300.0, 15.0 * (screen.right() + 200), 0, ""}));
    load();
    EXPECT_EQ(form->frameGeometry().top(), screen.top());
    EXPECT_EQ(form->frameGeometry().right(), screen.right());
}

TEST_F(Loading, AnotherArchiveOfTheGridLayoutIsKeptButNotItsPlaylistDatabase)
{
    QDir().mkpath(testSettings().DataFolder + "/Musikarchiv");
    QDir().mkpath(testSettings().DataFolder + "/Wiedergabeliste");
    const QString other = testSettings().DataFolder + "/Musikarchiv/Party.mav";
    ASSERT_TRUE(createDatabaseFile(testSettings().DataFolder + "/Musikarchiv/default.mav", DatabaseKind::Archive));
    ASSERT_TRUE(createDatabaseFile(other, DatabaseKind::Archive));
    ASSERT_TRUE(writeValueListFile(testSettings().DataFolder + "/mp3tabelle.dll",
                                   {4, 300, 3000, 2500, 800, 1000, 1000, 1000, 500, 220, other,
                                    testSettings().DataFolder + "/Wiedergabeliste/Party.wil"}));
    load();
    EXPECT_EQ(testSettings().ArchivPfad, other);
    EXPECT_EQ(testSettings().WiedergabelistePfad, testSettings().DataFolder + "/Wiedergabeliste/default.mav");
    EXPECT_EQ(form->archivePane()->Data1->databaseName(), other);
}

TEST(LoadingRules, CommandLineFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Lied.mp3";
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(commandLineFile({}).has_value());
    EXPECT_EQ(commandLineFile({file}).value_or("-"), file);
    EXPECT_EQ(commandLineFile({dir.path() + "/fehlt.mp3"}).value_or("-"), dir.path() + "/fehlt.mp3")
        << "looked at beside the window, when the file is to play";
    EXPECT_EQ(commandLineFile({file, file}).value_or("-"), ""); // two paths play nothing
}

TEST(LoadingRules, ScreenSize)
{
    EXPECT_TRUE(screenLargeEnough(11100, 8100));
    EXPECT_FALSE(screenLargeEnough(11099, 8100));
    EXPECT_FALSE(screenLargeEnough(11100, 8099));
    EXPECT_TRUE(screenLargeEnough(12000, 9000));
}

// A data folder that takes no files keeps nothing of the run: that is said once, at the start.
TEST_F(Loading, AReadOnlyDataFolderIsToldOnce)
{
    for (const char* folder : {"Musikarchiv", "Wiedergabeliste", "Temp", "CdArchiv", "Musik", "Hintergruende", "Sample"})
        QDir().mkpath(testSettings().DataFolder + "/" + folder);
    ASSERT_TRUE(createDatabaseFile(testSettings().DataFolder + "/Musikarchiv/default.mav", DatabaseKind::Archive));
    ASSERT_TRUE(createDatabaseFile(testSettings().DataFolder + "/Wiedergabeliste/default.mav", DatabaseKind::Playlists));
    ASSERT_TRUE(QFile::setPermissions(testSettings().DataFolder, QFile::ReadOwner | QFile::ExeOwner));
    {
        const test::PermissionsEnforced enforced;
        load();
    }
    ASSERT_TRUE(QFile::setPermissions(testSettings().DataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QStringList told;
    for (const test::AskedDialog& d : fakes.dialogs.asked)
        if (d.text.contains("schreibgeschützt"))
            told << d.text;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("Einstellungen, Wiedergabelisten und Statistiken können nicht gespeichert werden"));
    EXPECT_TRUE(form->archivePane()->Data1->hasRecordSet());
}

// A first start on a full data folder: no question about a file that is not there, the reason is said, and
// the archive is not shown as an empty one. A start on a full data folder whose archive holds titles says
// that the archive cannot be opened. Both start normally once there is space again.
TEST_F(Loading, AFullDataFolderIsSaidNeverTakenForAnExistingFileOrAnEmptyArchive)
{
    QDir().mkpath(testSettings().DataFolder);
    test::FullDisk disk(testSettings().DataFolder, 1024);
    FULL_DISK_OR_SKIP(disk);
    disk.fill(0);
    load();
    QStringList texts = fakes.dialogs.texts();
    EXPECT_FALSE(texts.join(u'\n').contains("besteht bereits")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.join(u'\n').contains("Das Musikarchiv:\n" + testSettings().DataFolder
                                           + "/Musikarchiv/default.mav\nkonnte nicht erstellt werden:\nDer Datenträger ist voll"))
        << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'\n').contains("Datei nicht gefunden")) << texts.join(u'|').toStdString();
    EXPECT_NE(form->archivePane()->Label19->text(), "0 Titel");
    EXPECT_FALSE(QFile::exists(testSettings().DataFolder + "/Musikarchiv/default.mav"));
}

TEST_F(Loading, AnArchiveThatCannotOpenOnAFullDataFolderIsNotShownEmpty)
{
    QDir().mkpath(testSettings().DataFolder);
    test::FullDisk disk(testSettings().DataFolder, 2048);
    FULL_DISK_OR_SKIP(disk);
    for (const char* folder : {"Musikarchiv", "Wiedergabeliste", "Temp", "CdArchiv", "Musik", "Hintergruende", "Sample"})
        QDir().mkpath(testSettings().DataFolder + "/" + folder);
    const QString archive = testSettings().DataFolder + "/Musikarchiv/default.mav";
    ASSERT_TRUE(createDatabaseFile(archive, DatabaseKind::Archive, nullptr, [](const QSqlDatabase& db, QString* error) {
        for (int n = 0; n < 60; ++n) {
            FieldValues values;
            values.set(Field::Titel, QStringLiteral("Titel %1").arg(n));
            values.set(Field::Pfad, QStringLiteral("/m/%1.mp3").arg(n));
            if (!insertRow(db, Table::Daten, values, error))
                return false;
        }
        return true;
    }));
    ASSERT_TRUE(createDatabaseFile(testSettings().DataFolder + "/Wiedergabeliste/default.mav", DatabaseKind::Playlists));
    { // as the program left it: in write-ahead mode, whose companion files go with the last connection
        const SqliteConnection connection(archive, SqliteConnection::Journal::WriteAhead);
        ASSERT_TRUE(connection.isOpen());
    }
    const QByteArray before = test::fileBytes(archive);
    disk.fill(0);
    load();
    const QString texts = fakes.dialogs.texts().join(u'|');
    EXPECT_TRUE(texts.contains("Das Musikarchiv:\n" + archive + "\nkann nicht geöffnet werden:\n")) << texts.toStdString();
    EXPECT_NE(form->archivePane()->Label19->text(), "0 Titel");
    EXPECT_EQ(test::fileBytes(archive), before);
}

} // namespace
