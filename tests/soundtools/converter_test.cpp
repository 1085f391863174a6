// The converter: its rules, its start of the two workers and the tools menu.
#include "soundtools/converterrules.h"
#include "soundtools/frmKonvertieren.h"
#include "soundtools/frmWavZuMp3.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/toolsmenu.h"
#include "support/audio_fixtures.h"
#include "support/fake_seams.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

TEST(ConverterRules, BitrateOfEachSliderStep)
{
    const struct {
        int step;
        int kbit;
    } cases[] = {{1, 32}, {2, 64}, {4, 128}, {8, 256}, {9, 320}};
    for (const auto& c : cases) {
        EXPECT_EQ(bitrateOfStep(c.step), c.kbit) << c.step;
        EXPECT_EQ(bitrateText(c.step), QStringLiteral("Bitrate: %1 kbit").arg(c.kbit));
    }
}

TEST(ConverterRules, TargetReplacesTheLastFourCharacters)
{
    EXPECT_EQ(convertedTarget("/out/", "song.mp3", ".wav"), "/out/song.wav");
    EXPECT_EQ(convertedTarget("/out/", "Live.Set.WAV", ".mp3"), "/out/Live.Set.mp3");
    EXPECT_EQ(tagTitle("/out/Live.Set.mp3"), "Live.Set");
}

TEST(ConverterRules, LameGetsOneArgumentPerValueAndATitleOfThirtyCharacters)
{
    const QString title = QStringLiteral("He said \"go\" - a title of 35 chars!"); // 35 characters
    ASSERT_EQ(title.size(), 35);
    const QStringList arguments =
        lameArguments(320, QDate(2026, 12, 15), title, "/in/a song.wav", "/out/a song.mp3");
    EXPECT_EQ(arguments,
              (QStringList {"-b", "320", "--ty", "2026", "--tt", title.left(30), "--ta", "", "--tc",
                            "Encode With Sonavi", "/in/a song.wav", "--resample", "44.1", "/out/a song.mp3"}));
}

// Mounts /m/a and /m/b (made under a temporary folder) as two drives.
class ConverterFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"a/music", "a/out", "b/x"})
            QDir(dir.path()).mkpath(QLatin1String(folder));
        a = dir.filePath("a");
        b = dir.filePath("b");
        drives = {{"/", MountedDrive::Other}, {a, MountedDrive::Fixed}, {b, MountedDrive::Removable}};
    }
    QTemporaryDir dir;
    QString a, b;
    QList<MountedDrive> drives;
};

TEST_F(ConverterFoldersTest, ASourceChangeTakesTheTargetAlong)
{
    ConverterFolders f(a + "/music", drives);
    EXPECT_EQ(f.sourceDrive, a);
    EXPECT_EQ(f.targetFolder, a + "/music");
    EXPECT_EQ(f.targetPrefix(), a + "/music/");

    f.changeTargetFolder(b + "/x");
    EXPECT_EQ(f.targetDrive, b);
    EXPECT_EQ(f.sourceFolder, a + "/music") << "a new target moves the target alone";

    f.changeSourceFolder(a + "/out");
    EXPECT_EQ(f.targetFolder, a + "/out") << "a new source folder resets the target folder";
    EXPECT_EQ(f.targetDrive, a);

    f.changeSourceDrive(b);
    EXPECT_EQ(f.sourceFolder, b + "/x") << "a drive opens at the folder last chosen on it";
    EXPECT_EQ(f.targetFolder, b + "/x");

    f.changeTargetDrive(a);
    EXPECT_EQ(f.targetFolder, a + "/out");
    EXPECT_EQ(f.sourceFolder, b + "/x");
}

class ConverterWindowTest : public ConverterFoldersTest {
protected:
    void SetUp() override
    {
        ConverterFoldersTest::SetUp();
        fakes.drives.drives = drives;
        window = std::make_unique<frmKonvertieren>(nullptr, a + "/music");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmWriteWave*>(w) || qobject_cast<frmWavZuMp3*>(w))
                delete w;
    }
    static void touch(const QString& path, const QByteArray& bytes = "old")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    template <typename W>
    static W* worker()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w))
                return found;
        return nullptr;
    }
    test::FakeSeams fakes;
    std::unique_ptr<frmKonvertieren> window;
};

TEST_F(ConverterWindowTest, OpensOnWavToMp3At128Kbit)
{
    EXPECT_EQ(window->Combo1->currentText(), "WAV");
    EXPECT_EQ(window->Combo2->currentText(), "MP3");
    EXPECT_EQ(window->Slider1->value(), 4);
    EXPECT_EQ(window->Label10->text(), "Bitrate: 128 kbit");
    EXPECT_EQ(window->Label4->text(), a + "/music");
    EXPECT_EQ(window->Label5->text(), a + "/music/");
}

TEST_F(ConverterWindowTest, SourceTypeChoosesTheDirectionAndTheListedFiles)
{
    touch(a + "/music/one.wav");
    touch(a + "/music/two.MP3");
    window->Dir1_Change(a + "/music");
    EXPECT_EQ(window->sourceFiles(), QStringList {"one.wav"});
    EXPECT_EQ(window->targetFiles(), QStringList {"two.MP3"});

    window->show();
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    EXPECT_EQ(window->Combo2->currentText(), "WAV");
    EXPECT_FALSE(window->Slider1->isVisible());
    EXPECT_FALSE(window->Label10->isVisible());
    EXPECT_EQ(window->sourceFiles(), QStringList {"two.MP3"});
    EXPECT_EQ(window->targetFiles(), QStringList {"one.wav"});
}

TEST_F(ConverterWindowTest, StartWithoutASelectedFileAsks)
{
    window->Command1_Click();
    touch(a + "/music/one.wav");
    window->Dir1_Change(a + "/music");
    window->Command1_Click();
    EXPECT_EQ(fakes.dialogs.texts(), QStringList(2, "Bitte markieren Sie die Datei die Sie konvertieren möchten"));
    EXPECT_EQ(worker<frmWavZuMp3>(), nullptr);
}

TEST_F(ConverterWindowTest, Mp3ToWavDeletesTheOldTargetAndStartsTheWriter)
{
    touch(a + "/music/song.mp3");
    touch(a + "/out/song.wav");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    ASSERT_TRUE(window->selectSourceFile("song.mp3"));
    window->Command1_Click();

    EXPECT_FALSE(QFile::exists(a + "/out/song.wav")) << "the old target goes without a question";
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    frmWriteWave* writer = worker<frmWriteWave>();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->lblQuelldatei->text(), a + "/music/song.mp3");
    EXPECT_EQ(writer->lblZieldatei->text(), a + "/out/song.wav");
    EXPECT_TRUE(writer->Timer1->isActive()) << "the writer begins a second later";
}

// The worker window stands beside the converter, so "Start" and "Beenden" stay within reach while it runs.
TEST_F(ConverterWindowTest, TheWorkerWindowCoversNoControlOfTheConverter)
{
    touch(a + "/music/song.mp3");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    window->Combo1->setCurrentText("MP3");
    window->Combo1_Click();
    window->move(20, 20);
    window->show();
    ASSERT_TRUE(window->selectSourceFile("song.mp3"));
    window->Command1_Click();
    frmWriteWave* writer = worker<frmWriteWave>();
    ASSERT_NE(writer, nullptr);
    writer->Timer1->stop();
    const QRect placed = writer->frameGeometry();
    for (QPushButton* button : {window->Command1, window->Command2})
        EXPECT_FALSE(placed.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << button->text().trimmed().toStdString();
    EXPECT_FALSE(placed.intersects(window->frameGeometry()));
}

TEST_F(ConverterWindowTest, WavToMp3StartsLameWithTheSliderBitrate)
{
    ASSERT_TRUE(audio::InitOffline(0));
    ASSERT_TRUE(test::writeWav(a + "/music/Long song name.wav", test::sine(0.2, 440)));
    touch(a + "/out/Long song name.mp3");
    window->Dir1_Change(a + "/music");
    window->Dir2_Change(a + "/out");
    window->Slider1->setValue(9);
    EXPECT_EQ(window->Label10->text(), "Bitrate: 320 kbit");
    ASSERT_TRUE(window->selectSourceFile("Long song name.wav"));
    window->Command1_Click();
    while (audio::Free()) {
    }
    EXPECT_FALSE(QFile::exists(a + "/out/Long song name.mp3"));
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QStringList arguments = fakes.processes.calls[0].arguments;
    EXPECT_EQ(arguments.mid(0, 2), (QStringList {"-b", "320"}));
    EXPECT_EQ(arguments.mid(4, 2), (QStringList {"--tt", "Long song name"}));
    EXPECT_EQ(arguments.mid(10), (QStringList {a + "/music/Long song name.wav", "--resample", "44.1",
                                               a + "/out/Long song name.mp3"}));
}

TEST_F(ConverterWindowTest, AnUnreadableWavIsReportedAndStartsNoEncoder)
{
    ASSERT_TRUE(audio::InitOffline(0));
    touch(a + "/music/broken.wav", "no sound here");
    window->Dir1_Change(a + "/music");
    ASSERT_TRUE(window->selectSourceFile("broken.wav"));
    window->Command1_Click();
    while (audio::Free()) {
    }
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
    EXPECT_EQ(fakes.dialogs.texts(), (QStringList {"FEHLER, kann kein Stream der Wav-Datei erzeugen!",
                                                   "Konvertierung fehlgeschlagen!"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(worker<frmWavZuMp3>(), nullptr) << "the worker closed itself";
}

TEST(ToolsMenu, TheRipperItemStopsBothDecksFirst)
{
    ToolsMenu tools(nullptr);
    QStringList order;
    QObject::connect(&tools, &ToolsMenu::stopDeckRequested, [&](int deck) { order << QString::number(deck); });
    QObject::connect(&tools, &ToolsMenu::cdRipperWindowRequested, [&] { order << "ripper"; });
    QObject::connect(&tools, &ToolsMenu::updateWindowRequested, [&] { order << "update"; });
    tools.XSONAVI_Click(0);
    tools.XSONAVI_Click(4);
    EXPECT_EQ(order, (QStringList {"1", "2", "ripper", "update"}));
}

} // namespace
} // namespace sonavi
