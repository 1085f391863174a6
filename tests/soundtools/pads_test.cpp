// The sample pads: the pad file, the ducking of the decks, the shared stream, the editor's rules and the
// sampler window's pads.
#include "soundtools/frmSample.h"
#include "soundtools/frmSampleEinstellungen.h"
#include "soundtools/samplepads.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/stalled_open.h"
#include "support/textfit.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

using Volumes = QList<std::pair<int, int>>;

void padMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The window's events run until the sound's file has opened beside it.
void waitForSound(const SamplePads& pads)
{
    ASSERT_TRUE(test::processEventsUntil([&pads] { return !pads.opening(); }));
}

class PadTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        test::useFreshDataFolder(settings);
        ASSERT_TRUE(audio::InitOffline(0));
        tone = dir.filePath("tone.wav");
        ASSERT_TRUE(test::writeWav(tone, test::sine(0.5, 440)));
    }
    void TearDown() override
    {
        while (audio::Free()) {
        }
    }
    QTemporaryDir dir;
    QString tone;
    test::FakeSeams fakes;
};

TEST_F(PadTest, PadFileRoundTripsByteExact)
{
    const QString file = dir.filePath("sample.dll");
    QList<PadRow> rows(kPadCount);
    rows[0] = {"Fünfundzwanzig Zeichen!!", "/music/a.mp3"}; // 25 characters (26 bytes)
    rows[1] = {"Hupe", ""};
    rows[9] = {"Zehn", "/music/zehn.ogg"};
    writePadFile(file, rows);
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    const QByteArray bytes = test::fileBytes(file);
    ASSERT_EQ(bytes.size(), 1720);
    for (int n = 1; n <= kPadCount; ++n)
        EXPECT_EQ(bytes[(n - 1) * 172], char(n)) << "pad number of record " << n;
    EXPECT_EQ(bytes.mid(2, 20), QString("Fünfundzwanzig Zeich").toUtf8().left(20));
    EXPECT_EQ(bytes.mid(172 + 22, 150), QByteArray(150, ' '));

    const QList<PadRow> back = readPadFile(file);
    ASSERT_EQ(back.size(), kPadCount);
    EXPECT_EQ(back[0].title, "Fünfundzwanzig Zeic") << "cut to 20 bytes at a character boundary";
    EXPECT_EQ(back[0].path, "/music/a.mp3");
    EXPECT_EQ(back[1], (PadRow {"Hupe", ""})) << "an empty path reads back unassigned";
    EXPECT_EQ(back[9], rows[9]);
    writePadFile(file, back);
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    EXPECT_EQ(test::fileBytes(file), bytes) << "written again unchanged";

    // A short file and a missing one: the pads beyond are unassigned.
    QFile short_(file);
    ASSERT_TRUE(short_.open(QIODevice::WriteOnly));
    short_.write(bytes.left(2 * 172 + 100)); // two records and part of a third
    short_.close();
    const QList<PadRow> cut = readPadFile(file);
    EXPECT_EQ(cut[0].path, "/music/a.mp3");
    EXPECT_EQ(cut[1].title, "Hupe");
    for (int i = 2; i < kPadCount; ++i)
        EXPECT_EQ(cut[i], PadRow {});
    EXPECT_EQ(readPadFile(dir.filePath("none.dll")), QList<PadRow>(kPadCount));
}

TEST_F(PadTest, PressDucksTheAudibleDeckAndReleaseRestoresTheCrossfaderLaw)
{
    const struct {
        int crossfader;
        int reduction;
        Volumes press;
        Volumes release;
    } cases[] = {
        {-40, 50, {{1, 50}}, {{2, 60}, {1, 100}}},
        {-40, 0, {{1, 100}}, {{2, 60}, {1, 100}}},
        {0, 50, {{1, 50}, {2, 50}}, {{2, 100}, {1, 100}}},
        {0, 100, {{1, 0}, {2, 0}}, {{2, 100}, {1, 100}}},
        {40, 100, {{2, 0}}, {{1, 60}, {2, 100}}},
        {40, 0, {{2, 100}}, {{1, 60}, {2, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crossfader << " / " << c.reduction);
        EXPECT_EQ(padPressVolumes(c.crossfader, c.reduction), c.press);
        EXPECT_EQ(padReleaseVolumes(c.crossfader), c.release);
    }

    // Through the pads: the reduction in force, a pad without a sound does nothing.
    SamplePads pads(settings, dir.filePath("sample.dll"));
    pads.table().setPath(3, tone);
    pads.setReduction(30);
    Volumes volumes;
    QList<bool> sounding;
    QObject::connect(&pads, &SamplePads::deckVolumeRequested, [&](int deck, int v) { volumes.append({deck, v}); });
    QObject::connect(&pads, &SamplePads::soundingChanged, [&](bool on) { sounding.append(on); });
    EXPECT_FALSE(pads.press(4, -40));
    EXPECT_TRUE(volumes.isEmpty());
    EXPECT_TRUE(pads.press(3, -40));
    EXPECT_EQ(volumes, (Volumes {{1, 70}}));
    waitForSound(pads);
    EXPECT_TRUE(pads.sounding());
    pads.release(-40);
    EXPECT_EQ(volumes, (Volumes {{1, 70}, {2, 60}, {1, 100}}));
    EXPECT_EQ(pads.stream(), 0u);
    EXPECT_EQ(sounding, (QList<bool> {true, false})) << "the scheduled-play runner hears the pad start and end";
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    // A pad's key names the pad in the caption, but only when it sounds.
    QStringList captions;
    QObject::connect(&pads, &SamplePads::captionAsked, [&captions](const QString& c) { captions << c; });
    pads.table().setTitle(3, "Ton");
    pads.pressKey(4, 0);
    pads.pressKey(3, 0);
    pads.release(0);
    EXPECT_EQ(captions, QStringList {"Name des Sampler: Ton"});
}

TEST_F(PadTest, ANewSoundReplacesTheOneOnTheSharedStreamAndItRepeats)
{
    SamplePads pads(settings, dir.filePath("sample.dll"));
    frmSample sampler(pads);
    pads.table().setPath(1, tone);
    pads.press(1, 0);
    waitForSound(pads);
    const audio::Handle first = pads.stream();
    ASSERT_NE(first, 0u);
    pads.preview(tone);
    EXPECT_EQ(audio::ChannelIsActive(first), audio::kActiveStopped) << "the first sound was freed at once";
    waitForSound(pads);
    EXPECT_NE(pads.stream(), first);
    EXPECT_EQ(audio::ChannelIsActive(first), audio::kActiveStopped) << "the first sound was freed";
    EXPECT_EQ(audio::ChannelIsActive(pads.stream()), audio::kActivePlaying);

    // Past its end it still plays: the loop timer made it repeat.
    pads.tick();
    std::vector<float> out(2 * 44100);
    audio::RenderMix(out.data(), 44100);
    pads.tick();
    EXPECT_TRUE(pads.sounding());

    // A file that does not play is reported, and nothing sounds.
    pads.preview(dir.filePath("missing.mp3"));
    waitForSound(pads);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Kann diese Datei nicht wiedergeben!"});
    EXPECT_FALSE(pads.sounding());
}

// The loop timer runs while the sampler window is loaded, hidden or shown, and only then: without it a
// preview or a keyboard pad plays once.
TEST_F(PadTest, SoundsRepeatOnlyWhileTheSamplerWindowIsLoaded)
{
    SamplePads pads(settings, dir.filePath("sample.dll"));
    pads.table().setPath(1, tone);
    std::vector<float> out(2 * 44100);
    const auto soundsPastItsEnd = [&](const std::function<void()>& start) {
        start();
        waitForSound(pads);
        if (pads.loopTimer()->isActive())
            pads.tick(); // the timer's first tick after the start
        audio::RenderMix(out.data(), 44100);
        return pads.sounding();
    };
    const std::function<void()> starts[] = {[&] { pads.preview(tone); }, [&] { pads.press(1, 0); }};
    for (const auto& start : starts) {
        EXPECT_FALSE(pads.loopTimer()->isActive());
        EXPECT_FALSE(soundsPastItsEnd(start));
        {
            frmSample sampler(pads); // loaded, not shown
            EXPECT_TRUE(pads.loopTimer()->isActive());
            EXPECT_TRUE(soundsPastItsEnd(start));
        }
        EXPECT_FALSE(pads.loopTimer()->isActive());
        pads.freeStream();
    }
}

// A pad's file opens beside the window: the press ducks the deck and returns at once, the sound starts
// when the open answers; a release before that keeps it silent; an open that never answers is a file
// that will not play, at the deadline.
TEST_F(PadTest, APadsSoundStartsWhenItsFileHasOpened)
{
    enum class Then { Answer, Release, Never };
    for (const Then then : {Then::Answer, Then::Release, Then::Never}) {
        SCOPED_TRACE(int(then));
        fakes.dialogs.asked.clear();
        test::StalledOpen slow(then == Then::Never ? std::chrono::milliseconds(100) : audio::kOpenDeadline,
                               test::kPlaysOnFrames);
        SamplePads pads(settings, dir.filePath("sample.dll"));
        pads.setOpen(slow.open(), slow.deadline());
        pads.table().setPath(1, dir.filePath("langsam.mp3"));
        Volumes volumes;
        QObject::connect(&pads, &SamplePads::deckVolumeRequested, [&](int deck, int v) { volumes.append({deck, v}); });
        QList<bool> sounding;
        QObject::connect(&pads, &SamplePads::soundingChanged, [&](bool on) { sounding.append(on); });
        EXPECT_TRUE(pads.press(1, 50));
        EXPECT_EQ(volumes, (Volumes {{2, 50}})) << "the deck is ducked before the sound comes";
        EXPECT_EQ(sounding, QList<bool> {true}) << "the scheduled play leaves the ducked deck alone meanwhile";
        EXPECT_TRUE(pads.opening());
        EXPECT_EQ(pads.stream(), 0u);
        ASSERT_TRUE(test::processEventsUntil([&slow] { return slow.opens() == 1; }));
        if (then == Then::Release)
            pads.release(50);
        if (then != Then::Never)
            slow.release();
        waitForSound(pads);
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(pads.sounding(), then == Then::Answer);
        EXPECT_EQ(sounding, then == Then::Answer ? QList<bool> {true} : (QList<bool> {true, false}));
        EXPECT_EQ(fakes.dialogs.texts(),
                  then == Then::Never ? QStringList {"Kann diese Datei nicht wiedergeben!"} : QStringList());
    }
}

TEST_F(PadTest, AddingASampleTakesItsTitleFromTheFileName)
{
    const struct {
        QString path;
        QString title;
    } cases[] = {
        {"/home/dj/Sonavi/Sample/Applaus.mp3", "Applaus"},
        {"/tmp/Applaus.mp3", "Applaus"},
        {"/a/Vierundzwanzig_Zeichen_.wav", "Vierundzwanzig_Zeich"},
        {"C:\\Samples\\Hupe.ogg", "Hupe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padTitleFromPath(c.path), c.title) << c.path.toStdString();

    SamplePads pads(settings, dir.filePath("sample.dll"));
    frmSampleEinstellungen editor(pads);
    editor.selectPad(4);
    fakes.dialogs.fileNames.push_back("/home/dj/Sonavi/Sample/Applaus.mp3");
    editor.Command1_Click();
    EXPECT_EQ(pads.table().row(4), (PadRow {"Applaus", "/home/dj/Sonavi/Sample/Applaus.mp3"}));
    EXPECT_EQ(editor.txtTitel->text(), "Applaus");

    // Cancelled: the row stays as it was.
    fakes.dialogs.fileNames.push_back("");
    editor.Command1_Click();
    EXPECT_EQ(pads.table().row(4).title, "Applaus");
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

TEST_F(PadTest, APathTooLongForTheFileIsRefusedNotCut)
{
    SamplePads pads(settings, dir.filePath("sample.dll"));
    pads.table().setRows({{"Alt", "/alt.mp3"}});
    frmSampleEinstellungen editor(pads);
    const QString tooLong = "/" + QString(140, QChar(u'ä')) + ".mp3"; // 140 characters, 285 bytes
    fakes.dialogs.fileNames.push_back(tooLong);
    editor.Command1_Click();
    EXPECT_EQ(pads.table().row(1), (PadRow {"Alt", "/alt.mp3"}));
    ASSERT_EQ(fakes.dialogs.texts().size(), 1) << "the chosen file is refused";

    editor.txtTitelPfad->setText(QString(74, QChar(u'ö'))); // 148 bytes: fits
    EXPECT_EQ(pads.table().row(1).path, QString(74, QChar(u'ö')));
    editor.txtTitelPfad->insert("ü"); // typed: 150 bytes fit
    editor.txtTitelPfad->insert("ü"); // 152 bytes: refused
    EXPECT_EQ(pads.table().row(1).path, QString(74, QChar(u'ö')) + "ü");
    EXPECT_EQ(editor.txtTitelPfad->text(), pads.table().row(1).path);
    EXPECT_EQ(fakes.dialogs.texts().size(), 2);
}

// The widest title the field takes fits the list's "Titel" column, as the list lays it out, not elided.
TEST_F(PadTest, TheTitleColumnShowsTheLongestTitleWhole)
{
    SamplePads pads(settings, dir.filePath("sample.dll"));
    const QString title(kPadTitleWidth, u'W');
    pads.table().setRows({{title, "/w.mp3"}});
    frmSampleEinstellungen editor(pads);
    editor.show();
    QTreeView* list = editor.ListView1;
    EXPECT_EQ(test::clippedCells(list), "");
    const QRect cell = list->visualRect(pads.table().index(0, 1));
    EXPECT_LE(cell.right(), list->viewport()->width()) << "the column is seen at the window's start size";
}

// The editor goes at once; a pad file that cannot be written is said once its write is done.
TEST_F(PadTest, APadFileThatCannotBeWrittenIsSaid)
{
    const QString folder = dir.filePath("sample.dll"); // a folder where the file should be
    ASSERT_TRUE(QDir().mkdir(folder));
    takeFailedWrites();
    SamplePads pads(settings, folder);
    QPointer<frmSampleEinstellungen> editor = new frmSampleEinstellungen(pads);
    editor->show();
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    ASSERT_TRUE(test::processEventsUntil([this] { return !fakes.dialogs.texts().isEmpty(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Die Sample-Datei konnte nicht gespeichert werden."});
    EXPECT_EQ(takeFailedWrites().size(), 1);
}

TEST_F(PadTest, ClosingTheEditorWritesTheFileAndTheSamplerFollows)
{
    // The pad file of the data folder, the program's own.
    const QString file = settings.DataFolder + "/sample.dll";
    SamplePads pads(settings);
    auto* sampler = new frmSample(pads);
    EXPECT_EQ(sampler->Label1->text(), "50 % ") << "the stored reduction, 50 by default";
    EXPECT_FALSE(sampler->cmdSample[2]->isEnabled());
    EXPECT_EQ(sampler->cmdSample[2]->toolTip(), "Kein Sample zugewiesen");

    auto* editor = new frmSampleEinstellungen(pads);
    editor->selectPad(2);
    editor->txtTitelPfad->setText(tone);
    editor->txtTitel->setText("Ton");
    editor->close();
    EXPECT_EQ(readPadFile(file)[1], (PadRow {"Ton", tone}));
    EXPECT_TRUE(sampler->cmdSample[2]->isEnabled());
    EXPECT_EQ(sampler->cmdSample[2]->toolTip(), "Ton");

    // A held pad reports press and release; the slider sets the reduction, stored when the sampler closes.
    QList<int> pressed;
    QList<int> released;
    QObject::connect(sampler, &frmSample::padPressed, [&](int pad) { pressed.append(pad); });
    QObject::connect(sampler, &frmSample::padReleased, [&](int pad) { released.append(pad); });
    padMouse(sampler->cmdSample[2], QEvent::MouseButtonPress, Qt::RightButton);
    padMouse(sampler->cmdSample[2], QEvent::MouseButtonRelease, Qt::RightButton);
    padMouse(sampler->cmdSample[3], QEvent::MouseButtonPress, Qt::LeftButton); // unassigned
    EXPECT_EQ(pressed, QList<int> {2});
    EXPECT_EQ(released, QList<int> {2});
    sampler->Slider1->setValue(80);
    EXPECT_EQ(sampler->Label1->text(), "80 % ");
    EXPECT_EQ(pads.reduction(), 80);
    sampler->close();
    SamplePads again(settings, file);
    EXPECT_EQ(again.reduction(), 80);
    EXPECT_EQ(again.table().row(2).title, "Ton");
}

} // namespace
} // namespace sonavi
