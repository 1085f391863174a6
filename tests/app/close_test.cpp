#include "mainwindow_fixture.h"

#include "app/Form1Close.h"
#include "core/settings.h"
#include "core/valuelist.h"
#include "archive/archivecommands.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "look/skins.h"
#include "support/data_folder.h"
#include "support/process_until.h"
#include "support/tag_fixtures.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tageditor/tageditoropen.h"
#include "tags/clsAudioGenie.h"

#include <QCheckBox>
#include <QComboBox>

#include <QPushButton>
#include <QSlider>
#include <QTimer>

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
    QStringList paths;
    ArchiveView& data1 = *form->archivePane()->Data1;
    for (int i = 0; i < 6; ++i) {
        paths << files.path() + QStringLiteral("/titel%1.mp3").arg(i);
        ASSERT_TRUE(test::makeMp3(paths.back(), 44100, 2, {}, 1.0));
        FieldValues values;
        values.set(Field::Titel, QStringLiteral("T%1").arg(i));
        values.set(Field::Album, QStringLiteral("Alt"));
        values.set(Field::Pfad, paths.back());
        ASSERT_TRUE(data1.database().append(values));
    }
    ASSERT_TRUE(data1.refresh());
    auto* opener = dynamic_cast<TagEditorWindowOpener*>(form->archiveCommands()->tagEditor);
    ASSERT_NE(opener, nullptr);
    frmTagBearbeiten* editor = nullptr;
    QObject::connect(opener, &TagEditorWindowOpener::opened, [&editor](frmTagBearbeiten* e) { editor = e; });
    ASSERT_TRUE(opener->openTagEditor({paths, paths[0], false}));
    ASSERT_TRUE(editor && editor->multiFileMode());
    ASSERT_TRUE(test::processEventsUntil([editor] { return !editor->readingFiles(); }));
    editor->chkAlbum->click();
    editor->txtAlbumV2->setCurrentText("Neu");
    editor->WriteTags();
    ASSERT_TRUE(editor->writing());
    fakes.dialogs.captions = {"Ja"};

    EXPECT_FALSE(Form1_QueryUnload(*form));

    EXPECT_EQ(fakes.dialogs.asked.size(), 1) << fakes.dialogs.texts().join('|').toStdString();
    for (const QString& path : paths) {
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(tags.ID3V2Album(), "Neu") << path.toStdString();
        const auto ids = archiveDatabase().idsWithPath(path);
        ASSERT_TRUE(ids && ids->size() == 1);
        EXPECT_EQ(archiveDatabase().record(ids->front()).value(Field::Album), "Neu") << path.toStdString();
    }
}

TEST_F(Closing, ClosingTheWindowAsksAndNeinKeepsItOpen)
{
    form->show();
    fakes.dialogs.captions = {"Nein"};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
}

} // namespace
