// The export window's figures and the export run: copies, WAV conversions through a fake converter and the
// hand-over to a fake burner list, on playlists and files made by each test.
#include "archivetools/exportfigures.h"
#include "archivetools/exportrun.h"
#include "archivetools/frmExport.h"
#include "core/foldertreemodel.h"
#include "core/foldertreeview.h"
#include "playlists/Playlist.h"
#include "support/fake_seams.h"
#include "support/name_typed.h"
#include "support/events_until.h"
#include "support/full_disk.h"
#include "support/held_looks.h"
#include "support/textfit.h"
#include "support/view_click.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Converts by writing "WAV" to the target a moment later, unless the source is listed as failing.
class ExportFakeConverter final : public ExportConverter {
public:
    QStringList sources;
    QStringList targets;
    QStringList failing;
    int busy = 0;
    int mostBusy = 0;
    void convert(const QString& source, const QString& target, QWidget*) override
    {
        sources << QFileInfo(source).fileName();
        targets << target;
        mostBusy = std::max(mostBusy, ++busy);
        QTimer::singleShot(1, this, [this, source, target] {
            const bool ok = !failing.contains(QFileInfo(source).fileName());
            if (ok) {
                QFile file(target);
                file.open(QIODevice::WriteOnly);
                file.write("WAV");
            }
            --busy;
            emit finished(ok);
        });
    }
};

class ExportFakeBurner final : public ExportBurnerList {
public:
    struct Row {
        QString name;
        QString path;
        QString size;
    };
    QList<Row> rows;
    bool shown = false;
    bool hasFile(const QString& name) const override
    {
        return std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.name == name; });
    }
    void addFile(const QString& name, const QString& path, const QString& size) override
    {
        rows.append({name, path, size});
    }
    void showWindow() override { shown = true; }
};

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        source = dir.path() + QStringLiteral("/quelle/");
        target = dir.path() + QStringLiteral("/ziel");
        QDir().mkpath(source);
        QDir().mkpath(target);
    }
    void TearDown() override
    {
        delete window.data();
        QLocale::setDefault(QLocale::c());
    }
    // A file of the given size below the source folder (folders made as needed).
    QString file(const QString& name, qint64 bytes = 100, const QByteArray& content = "MP3")
    {
        const QString path = source + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.resize(std::max<qint64>(bytes, content.size()));
        return path;
    }
    void add(Playlist& list, const QString& path, const QString& zeit = QStringLiteral("03:00"))
    {
        list.append({QFileInfo(path).baseName(), QStringLiteral("Artist"), zeit, {}, {}, path});
    }
    frmExport& open(int activeList = 1)
    {
        window = new frmExport(&one, &two, activeList, nullptr, &converter, &burner);
        window->diskSpace = [this](const QString&) { return space; };
        return *window;
    }
    // Chooses the target folder and waits for the test's volume's figures.
    void chooseTarget() { chooseFolder(*window, target); }
    // Chooses the folder in w and waits for its volume's figures and the totals, which "Exportieren" waits for.
    void chooseFolder(frmExport& w, const QString& folder)
    {
        w.ExplorerTreeView1_FolderChange(folder);
        settled(w);
        const QLocale locale;
        EXPECT_EQ(w.lblFreierSpeicher->text(), exportDriveFigure(space.free, locale));
        EXPECT_EQ(w.lblSpeicherInsgesamt->text(), exportDriveFigure(space.total, locale));
    }
    // Waits until the figures' looks have answered.
    static void settled(const frmExport& w) { ASSERT_TRUE(processEventsUntil([&] { return !w.looking(); })); }
    // What the file list shows.
    QStringList shownFiles() const
    {
        QStringList names;
        const QAbstractItemModel* files = window->File1->model();
        const QModelIndex folder = window->File1->rootIndex();
        for (int row = 0; row < files->rowCount(folder); ++row)
            names << files->index(row, 0, folder).data().toString();
        return names;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FakeSeams fakes;
    QTemporaryDir dir;
    QString source;
    QString target;
    Playlist one {1};
    Playlist two {2};
    ExportFakeConverter converter;
    ExportFakeBurner burner;
    ExportSpace space {1075000000, 2150000000, 1075000000, 4096};
    void setFree(qint64 bytes) { space.free = space.available = bytes; }
    QPointer<frmExport> window;
};

const QString exportNoSpace = QStringLiteral("Kann nicht exportieren, zu wenig Speicherkapazität auf dem Datenträger!");
const QString exportMissing = QStringLiteral(
    "Eine oder mehrere MP3-Dateien der Wiedergabeliste existieren nicht mehr! Die Titel können nicht exportiert "
    "werden!");

TEST(ExportFigures, NumbersAndNames)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German);
    EXPECT_EQ(exportPlayTime(300), QStringLiteral("00:05:00"));
    EXPECT_EQ(exportPlayTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(exportPlayTime(360000), QStringLiteral("100:00:00"));
    EXPECT_EQ(exportWavNeed(3600, c), QStringLiteral("612 MB"));
    EXPECT_EQ(exportWavNeed(0, c), QStringLiteral("0 MB"));
    EXPECT_EQ(exportWavNeed(360000, german), QStringLiteral("61200 MB"));
    EXPECT_EQ(exportMp3Need(5000000, c), QStringLiteral("4.8 MB"));
    EXPECT_EQ(exportMp3Need(5000000, german), QStringLiteral("4,8 MB"));
    EXPECT_EQ(exportMp3Need(0, c), QStringLiteral("0.0 MB"));
    EXPECT_EQ(exportDriveFigure(10750000, c), QStringLiteral("10.00 MB"));
    EXPECT_EQ(exportDriveFigure(10750000, german), QStringLiteral("10,00 MB"));
    EXPECT_EQ(exportDriveFigure(5000000000000, german), QStringLiteral("4651162,79 MB"));
    EXPECT_EQ(exportBurnSize(1048576, c), QStringLiteral("1.0000 MB"));
    EXPECT_EQ(exportBurnSize(0, german), QStringLiteral("0,0000 MB"));
    EXPECT_EQ(exportTargetFolder(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(exportTargetFolder(QStringLiteral("/home/Musik")), QStringLiteral("/home/Musik/"));
    EXPECT_EQ(exportWavName(QStringLiteral("x.flac")), QStringLiteral("x.wav"));
    EXPECT_EQ(exportWavName(QStringLiteral("a.b.mp3")), QStringLiteral("a.b.wav"));
    EXPECT_EQ(exportWavName(QStringLiteral("ohne")), QStringLiteral("ohne.wav"));
}

// A row's duration, read as every duration text is, up to twenty digits, and the WAV export's need for it against a
// terabyte free. A row that is no duration adds the time read before it (none here); seconds past the largest number
// stop there, and so does a need past any volume.
TEST(ExportFigures, DurationsOfUpToTwentyDigitsAndTheirNeed)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const struct {
        const char* zeit;
        qint64 seconds;
        bool tooBig;
    } cases[] = {
        {"03:45", 225, false},
        {"75:10", 4510, false},
        {"1:02:03", 3723, false},
        {"03:75", 0, false},
        {"", 0, false},
        {"abc", 0, false},
        {"5471:00", 328260, false}, // 60 GB
        {"91249:00", 5474940, true}, // 1.0006 TB
        {"99999999:59", 5999999999, true},
        {"84100000000000:00", 5046000000000000, true},
        {"153722867280912930:07", most, true},
        {"9223372036854775807:00", most, true},
        {"00000000000000000001:00", 60, false},
        {"99999999999999999999:00", 0, false},
        {"99999999999999999999", 0, false},
    };
    const ExportFileLook there = [](const QString&) { return ExportFileFacts {true, 0}; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zeit);
        ExportTotals totals;
        ASSERT_TRUE(totals.walk({{QString::fromLatin1(c.zeit), QStringLiteral("/m/a.wav")}}, there));
        EXPECT_EQ(totals.seconds, c.seconds);
        EXPECT_GE(exportWavNeedBytes(totals.seconds), 0);
        EXPECT_EQ(exportTooLittleSpace(exportWavNeedBytes(totals.seconds), 1000000000000), c.tooBig);
    }
    // Rows that add up past the largest number stop there.
    ExportTotals totals;
    ASSERT_TRUE(totals.walk({{"84100000000000:00", "/m/a.wav"}, {"9223372036854775807:00", "/m/b.wav"}}, there));
    EXPECT_EQ(totals.seconds, most);
    EXPECT_EQ(exportWavNeedBytes(totals.seconds), most);
}

TEST(ExportFigures, GaugeColourAndLength)
{
    struct Case {
        double free, need;
        int length;
        QColor colour;
    } cases[] = {
        {100, 50, 608, QColor(0, 255, 0)}, // half of 1215, halves to even
        {100, 100, 1215, QColor(255, 0, 0)},
        {100, 500, 1215, QColor(255, 0, 0)},
        {0, 500, 0, Qt::black},
        {100, 0, 0, QColor(0, 255, 0)},
    };
    for (const Case& c : cases) {
        const ExportGauge gauge = exportGauge(c.free, c.need, 1215);
        EXPECT_EQ(gauge.lengthTwips, c.length) << c.free << " " << c.need;
        EXPECT_EQ(gauge.colour, c.colour) << c.free << " " << c.need;
    }
}

// The file list of a folder shows its files with the icon their names tell: a file's content is not read.
TEST_F(ExportTest, FolderViewsTypeFilesByName)
{
    open();
    test::writeUntypedPdf(target + QStringLiteral("/Dokument.mp3"));
    chooseTarget();
    ASSERT_TRUE(processEventsUntil([&] { return shownFiles() == QStringList {"Dokument.mp3"}; }));
    test::expectFolderViewsTypeByName(*window);
}

// A target on a share that answers late holds no window: its files and its volume's figures are looked at beside
// the window and shown when they answer, the figures of the volume before unknown at once. An answer for an earlier
// folder that comes after a later folder's is dropped.
TEST_F(ExportTest, ChoosingAFolderLooksAtItBesideTheWindow)
{
    const QString other = dir.path() + QStringLiteral("/anderes");
    for (const QString& path : {target + "/a.mp3", target + "/b.wav", other + "/c.MP3"}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly);
    }
    QDir().mkpath(target + QStringLiteral("/Ordner.mp3"));
    frmExport& w = open();
    w.show();
    HeldLooks listings;
    HeldLooks volumes;
    fakes.folders.before = listings.stand();
    w.diskSpace = [look = volumes.stand(), this](const QString& path) {
        look(path);
        return path == target ? space : ExportSpace {5375000, 10750000};
    };
    const auto waitUntilAnswered = [&](HeldLooks& looks) {
        ASSERT_TRUE(processEventsUntil([&] { return looks.passed() == looks.asked().size(); }));
    };

    listings.hold();
    volumes.hold();
    w.ExplorerTreeView1_FolderChange(target);
    ASSERT_FALSE(volumes.askedOnWindowThread());
    EXPECT_EQ(w.lblZielordner->text(), target + u'/');
    EXPECT_EQ(w.lblFreierSpeicher->text(), "unbekannt");
    EXPECT_EQ(w.lblSpeicherInsgesamt->text(), "unbekannt");
    EXPECT_EQ(w.Picture2->colour(), Qt::black);
    EXPECT_FALSE(w.Command2->isEnabled()) << "an export without the space check";
    ASSERT_TRUE(
        processEventsUntil([&] { return listings.asked().contains(target) && volumes.asked().contains(target); }));
    EXPECT_TRUE(shownFiles().isEmpty());
    listings.letGo();
    volumes.letGo();
    ASSERT_TRUE(processEventsUntil(
        [&] { return shownFiles() == QStringList {"a.mp3"} && w.lblFreierSpeicher->text() == "1000.00 MB"; }));
    EXPECT_EQ(w.lblSpeicherInsgesamt->text(), "2000.00 MB");
    EXPECT_TRUE(w.Command2->isEnabled());
    w.Option2->click();
    ASSERT_TRUE(processEventsUntil([&] { return shownFiles() == QStringList {"b.wav"}; }));

    listings.hold();
    volumes.hold();
    w.ExplorerTreeView1_FolderChange(target);
    listings.passNew();
    volumes.passNew();
    w.Option1->click();
    w.ExplorerTreeView1_FolderChange(other);
    ASSERT_TRUE(processEventsUntil(
        [&] { return shownFiles() == QStringList {"c.MP3"} && w.lblFreierSpeicher->text() == "5.00 MB"; }));
    listings.letGo();
    volumes.letGo();
    waitUntilAnswered(listings);
    waitUntilAnswered(volumes);
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(shownFiles(), QStringList {"c.MP3"});
    EXPECT_EQ(w.lblFreierSpeicher->text(), "5.00 MB");
    EXPECT_EQ(w.lblSpeicherInsgesamt->text(), "10.00 MB");
    EXPECT_EQ(w.lblZielordner->text(), other + u'/');
    EXPECT_FALSE(listings.askedOnWindowThread());
}

// The totals look at the titles' files beside the window: a share that answers late holds no window. The count shows
// at once, the playing time and the need when the files have answered, and "Exportieren" waits for them; the answer
// for a playlist chosen before the last is dropped.
TEST_F(ExportTest, TheTotalsLookAtTheFilesBesideTheWindow)
{
    add(one, file(QStringLiteral("a.mp3"), 3000000), QStringLiteral("03:45"));
    add(two, file(QStringLiteral("b.mp3"), 2000000), QStringLiteral("01:15"));
    add(two, source + QStringLiteral("weg.mp3"));
    frmExport& w = open();
    chooseTarget();
    ASSERT_TRUE(w.Command2->isEnabled());
    HeldLooks looks;
    w.fileLook = [stand = looks.stand()](const QString& path) {
        stand(path);
        return exportFileFacts(path);
    };

    looks.hold();
    w.List1->setCurrentRow(2);
    EXPECT_FALSE(looks.askedOnWindowThread());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel aus Wiedergabeliste 1 und 2 exportieren"));
    EXPECT_EQ(w.lblTitelanzahl->text(), QStringLiteral("3"));
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("unbekannt"));
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("unbekannt"));
    EXPECT_FALSE(w.Command2->isEnabled()) << "an export without the space check";
    ASSERT_TRUE(processEventsUntil([&] { return looks.asked().contains(source + QStringLiteral("a.mp3")); }));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
    looks.letGo();
    ASSERT_TRUE(processEventsUntil([&] { return !w.looking(); }));
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("00:08:00"));
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("6.7 MB"));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {exportMissing});
    EXPECT_FALSE(w.Command2->isEnabled());

    fakes.dialogs.asked.clear();
    looks.hold();
    w.List1->setCurrentRow(0);
    looks.passNew();
    w.List1->setCurrentRow(1);
    ASSERT_TRUE(processEventsUntil([&] { return !w.looking(); }));
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("00:04:15"));
    EXPECT_FALSE(w.Command2->isEnabled());
    looks.letGo();
    ASSERT_TRUE(processEventsUntil([&] { return looks.passed() == looks.asked().size(); }));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("00:04:15"));
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("3.8 MB"));
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {exportMissing});
    EXPECT_FALSE(looks.askedOnWindowThread());
}

TEST_F(ExportTest, TotalsOfTheChosenPlaylists)
{
    add(one, file(QStringLiteral("a.mp3"), 3000000), QStringLiteral("03:45"));
    add(one, file(QStringLiteral("b.mp3"), 2000000), QStringLiteral("01:15"));
    add(two, file(QStringLiteral("c.mp3")), QStringLiteral("75:10"));
    add(two, file(QStringLiteral("d.mp3")), QStringLiteral("kaputt")); // counts as the row before
    frmExport& w = open(2);
    EXPECT_EQ(w.List1->currentRow(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel aus Wiedergabeliste 2 exportieren"));
    settled(w);
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("02:30:20"));

    w.List1->setCurrentRow(0);
    settled(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel aus Wiedergabeliste 1 exportieren"));
    EXPECT_EQ(w.lblTitelanzahl->text(), QStringLiteral("2"));
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("00:05:00"));
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("4.8 MB"));
    w.Option2->click();
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("51 MB"));
    w.Option3->click();
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("4.8 MB"));
    EXPECT_FALSE(w.ExplorerTreeView1->isEnabled());

    w.List1->setCurrentRow(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Titel aus Wiedergabeliste 1 und 2 exportieren"));
    EXPECT_EQ(w.lblTitelanzahl->text(), QStringLiteral("4"));
    settled(w);
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("02:35:20"));
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

// The captions and the figures of a large drive are read whole, the free space in bold among them.
TEST_F(ExportTest, TextsOfALargeDriveFitTheirLabels)
{
    add(one, file(QStringLiteral("a.mp3"), 3000000), QStringLiteral("03:45"));
    space = {243058263250, 2150000000000};
    frmExport& w = open();
    w.show();
    // A folder whose name fits its line: what is looked at are the drive's figures.
    chooseFolder(w, QDir::homePath());
    EXPECT_EQ(w.lblFreierSpeicher->text(), QStringLiteral("226100.71 MB"));
    EXPECT_EQ(clippedTexts(&w), "");
    QFont bold = w.lblFreierSpeicher->font();
    EXPECT_TRUE(bold.bold());
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(w.lblFreierSpeicher->text()),
              w.lblFreierSpeicher->contentsRect().width());
}

TEST_F(ExportTest, MissingFilesBlockTheExport)
{
    add(one, file(QStringLiteral("a.mp3")));
    add(one, source + QStringLiteral("weg.mp3"));
    add(one, file(QStringLiteral("b.mp3")));
    add(two, source + QStringLiteral("auch weg.mp3"));
    frmExport& w = open(2);
    chooseTarget();
    // Selecting the list and loading both run the totals; each run tells, the one replaced too, when it answers.
    const auto told = [&](qsizetype count) {
        return processEventsUntil([&] { return fakes.dialogs.texts().size() >= count; });
    };
    EXPECT_TRUE(told(2));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList(2, exportMissing));
    EXPECT_FALSE(w.Command2->isEnabled());

    fakes.dialogs.asked.clear();
    w.List1->setCurrentRow(2);
    settled(w);
    EXPECT_TRUE(told(2));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList(2, exportMissing));
    EXPECT_EQ(w.lblTitelanzahl->text(), QStringLiteral("4"));
    // Playlist 1 up to its missing row, playlist 2's missing row.
    EXPECT_EQ(w.lblGesamtspielzeit->text(), QStringLiteral("00:09:00"));
    EXPECT_FALSE(w.Command2->isEnabled());

    QFile::remove(source + QStringLiteral("b.mp3"));
    file(QStringLiteral("weg.mp3"));
    file(QStringLiteral("auch weg.mp3"));
    file(QStringLiteral("b.mp3"));
    w.List1->setCurrentRow(0);
    settled(w);
    EXPECT_TRUE(w.Command2->isEnabled());
}

TEST_F(ExportTest, CopyAndWavNeedAFolderTheBurnerNone)
{
    add(one, file(QStringLiteral("a.mp3")));
    frmExport& w = open();
    settled(w);
    EXPECT_EQ(w.lblZielordner->text(), QStringLiteral("lblZielordner"));
    EXPECT_FALSE(w.Command2->isEnabled());
    w.Option3->click();
    EXPECT_TRUE(w.Command2->isEnabled());
    w.Option1->click();
    chooseTarget();
    EXPECT_EQ(w.lblZielordner->text(), target + u'/');
    EXPECT_EQ(w.lblFreierSpeicher->text(), QStringLiteral("1000.00 MB"));
    EXPECT_EQ(w.lblSpeicherInsgesamt->text(), QStringLiteral("2000.00 MB"));
    EXPECT_TRUE(w.Command2->isEnabled());
}

TEST_F(ExportTest, SpaceCheckAndGauge)
{
    add(one, file(QStringLiteral("a.mp3"), 5000000)); // needs 4.8 MB
    struct Case {
        qint64 freeBytes;
        bool refused;
        QColor gauge;
    } cases[] = {
        {4300000, true, QColor(255, 0, 0)},   // 4.00 MB free
        {5160000, false, QColor(0, 255, 0)},  // 4.80 MB
        {0, true, Qt::black},                 // a full volume
        {10750000, false, QColor(0, 255, 0)}, // 10.00 MB
    };
    for (const Case& c : cases) {
        QFile::remove(target + QStringLiteral("/a.mp3"));
        fakes.dialogs.asked.clear();
        setFree(c.freeBytes);
        frmExport& w = open();
        chooseTarget();
        EXPECT_EQ(w.Picture2->colour(), c.gauge) << c.freeBytes;
        w.Command2->click();
        EXPECT_EQ(fakes.dialogs.texts().contains(
                      QStringLiteral("Kann nicht exportieren, zu wenig Speicherkapazität auf dem Datenträger!")),
                  c.refused)
            << c.freeBytes;
        EXPECT_EQ(QFile::exists(target + QStringLiteral("/a.mp3")), !c.refused) << c.freeBytes;
        EXPECT_EQ(w.Command2->isEnabled(), c.refused) << c.freeBytes;
        // A refused run changes nothing; after a run the options stay off.
        EXPECT_EQ(w.Option1->isEnabled(), c.refused) << c.freeBytes;
        delete window.data();
    }
}

// The space check counts bytes: what the files take on the volume (whole blocks) against the bytes free there. A
// volume that answered with nothing free is full; one that has not answered stays unknown and offers no export.
TEST_F(ExportTest, TheSpaceCheckCountsBytes)
{
    constexpr qint64 n = 3907 * 4096; // whole blocks: its need is its length
    struct Case {
        const char* what;
        QList<qint64> files;
        qint64 free;
        bool refused;
        qint64 reserved = 0; // free, but not for this user
    } cases[] = {
        {"N onto N", {n}, n, false},
        {"N onto 1.02 N", {n}, n * 102 / 100, false},
        {"N + 1 KiB onto N", {n + 1024}, n, true},
        {"N + 1 MiB onto N", {n + 1048576}, n, true},
        {"N onto a full volume", {n}, 0, true},
        {"two files onto their blocks", {1024512, 1024512}, 2056192, false},
        {"two files onto a byte less than their blocks", {1024512, 1024512}, 2056191, true},
        {"N onto N, of which a block is reserved", {n}, n, true, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        one.clear();
        fakes.dialogs.asked.clear();
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        for (int i = 0; i < c.files.size(); ++i)
            add(one, file(QStringLiteral("%1.mp3").arg(i), c.files[i]));
        setFree(c.free);
        space.available -= c.reserved;
        frmExport& w = open();
        chooseTarget();
        EXPECT_TRUE(w.Command2->isEnabled());
        w.Command2->click();
        EXPECT_EQ(fakes.dialogs.texts().contains(exportNoSpace), c.refused);
        EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), c.refused ? 0 : c.files.size());
        EXPECT_EQ(w.Option1->isEnabled(), c.refused) << "a refused export changes nothing";
        delete window.data();
    }
}

// A WAV export needs 0.17 MB of 1075000 bytes a second, its fraction too: the figure shown drops it, the check not
// (105 s of CD audio take 18522044 bytes, more than the 17 MB shown).
TEST_F(ExportTest, AWavExportNeedsTheFractionItsFigureDrops)
{
    add(one, file(QStringLiteral("a.mp3")), QStringLiteral("01:45"));
    for (const auto& [free, refused] : {std::pair {qint64(19188750), false}, std::pair {qint64(18275000), true}}) {
        SCOPED_TRACE(free);
        fakes.dialogs.asked.clear();
        QFile::remove(target + QStringLiteral("/a.wav"));
        setFree(free);
        frmExport& w = open();
        w.Option2->click();
        chooseTarget();
        EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("17 MB"));
        w.Command2->click();
        EXPECT_EQ(fakes.dialogs.texts().contains(exportNoSpace), refused);
        EXPECT_EQ(QFile::exists(target + QStringLiteral("/a.wav")), !refused);
        delete window.data();
    }
}

// On a real volume as the window looks at it: two files that fill its last block land whole, and once it is full the
// next export is refused before a byte is written.
TEST_F(ExportTest, OntoARealVolumeTheFilesFillItToTheLastBlock)
{
    FullDisk disk(target, 2008); // 502 pages of 4096 bytes
    FULL_DISK_OR_SKIP(disk);
    ASSERT_EQ(disk.freeBytes(), 2056192);
    const QString a = file(QStringLiteral("a.mp3"), 1024512, QByteArray(4000, 'a'));
    const QString b = file(QStringLiteral("b.mp3"), 1024512, QByteArray(4000, 'b'));
    add(one, a);
    add(one, b);
    add(two, file(QStringLiteral("c.mp3"), 1));
    const auto openOnVolume = [&](int list) -> frmExport& {
        fakes.dialogs.asked.clear();
        window = new frmExport(&one, &two, list, nullptr, &converter, &burner); // the window's own look
        window->ExplorerTreeView1_FolderChange(target);
        settled(*window);
        return *window;
    };

    frmExport& w = openOnVolume(1);
    EXPECT_EQ(w.lblFreierSpeicher->text(), QStringLiteral("1.91 MB"));
    EXPECT_EQ(w.lblSpeicher->text(), QStringLiteral("2.0 MB"));
    w.Command2->click();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty()) << fakes.dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(read(target + QStringLiteral("/a.mp3")), read(a));
    EXPECT_EQ(read(target + QStringLiteral("/b.mp3")), read(b));
    EXPECT_EQ(disk.freeBytes(), 0);
    delete window.data();

    frmExport& full = openOnVolume(2);
    EXPECT_EQ(full.lblFreierSpeicher->text(), QStringLiteral("0.00 MB"));
    EXPECT_TRUE(full.Command2->isEnabled());
    full.Command2->click();
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {exportNoSpace});
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/c.mp3")));
    EXPECT_TRUE(full.Option1->isEnabled()) << "the run started";
    delete window.data();
}

// Under a decimal comma the figures shown count only their whole megabytes: pairs that share them are refused or let
// through as the bytes say. The gauge compares the figures shown.
TEST_F(ExportTest, UnderADecimalCommaTheSpaceCheckStillCountsBytes)
{
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        qint64 fileBytes, freeBytes;
        const char *need, *free;
        bool refused;
        QColor gauge;
    } cases[] = {
        {1889764, 1225500, "1,8 MB", "1,14 MB", true, QColor(255, 0, 0)},
        {1154856, 1225500, "1,1 MB", "1,14 MB", false, QColor(0, 255, 0)},
        {1889764, 2139250, "1,8 MB", "1,99 MB", false, QColor(0, 255, 0)},
        {16000000, 16003072, "15,2 MB", "14,89 MB", false, QColor(255, 0, 0)}, // its blocks exactly
        {16000000, 16003071, "15,2 MB", "14,89 MB", true, QColor(255, 0, 0)},  // a byte short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.need) + " onto " + c.free);
        one.clear();
        fakes.dialogs.asked.clear();
        QFile::remove(target + QStringLiteral("/a.mp3"));
        add(one, file(QStringLiteral("a.mp3"), c.fileBytes));
        setFree(c.freeBytes);
        frmExport& w = open();
        chooseTarget();
        EXPECT_EQ(w.lblSpeicher->text(), QLatin1String(c.need));
        EXPECT_EQ(w.lblFreierSpeicher->text(), QLatin1String(c.free));
        EXPECT_EQ(w.Picture2->colour(), c.gauge);
        w.Command2->click();
        EXPECT_EQ(fakes.dialogs.texts().contains(exportNoSpace), c.refused);
        EXPECT_EQ(QFile::exists(target + QStringLiteral("/a.mp3")), !c.refused);
        delete window.data();
    }
}

// A folder chosen with the keys is a choice like a click: the target, the volume's figures and the file list follow
// it, and the export goes there.
TEST_F(ExportTest, AFolderChosenWithTheKeysIsTheTarget)
{
    add(one, file(QStringLiteral("a.mp3")));
    const QString next = dir.path() + QStringLiteral("/zweit");
    QDir().mkpath(next);
    QFile(next + QStringLiteral("/schon da.mp3")).open(QIODevice::WriteOnly);
    frmExport& w = open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return w.isActiveWindow(); }));
    FolderTreeView& tree = *w.ExplorerTreeView1;
    FolderTreeModel& folders = tree.folders();
    const QPersistentModelIndex at = folders.index(target);
    tree.scrollTo(at);
    ASSERT_TRUE(processEventsUntil([&] { return !folders.listing(); }));
    tree.scrollTo(at);
    tree.setFocus();
    clickRow(tree, at);
    ASSERT_EQ(w.lblZielordner->text(), target + u'/');
    ASSERT_TRUE(tree.hasFocus());

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&tree, &down);
    ASSERT_EQ(folders.filePath(tree.currentIndex()), next);
    ASSERT_EQ(w.lblZielordner->text(), next + u'/');
    ASSERT_TRUE(processEventsUntil([&] {
        return shownFiles() == QStringList {"schon da.mp3"} && w.Command2->isEnabled();
    }));
    EXPECT_EQ(w.lblFreierSpeicher->text(), QStringLiteral("1000.00 MB"));
    w.Command2->click();
    EXPECT_TRUE(QFile::exists(next + QStringLiteral("/a.mp3")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/a.mp3")));
}

TEST_F(ExportTest, CopyFromBothPlaylists)
{
    add(one, file(QStringLiteral("1/a.mp3"), 100, "neu a"));
    add(one, file(QStringLiteral("1/b.mp3")));
    add(one, file(QStringLiteral("1/c.mp3")));
    add(two, file(QStringLiteral("2/d.mp3")));
    QFile old(target + QStringLiteral("/a.mp3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'o'));
    old.close();
    frmExport& w = open();
    w.List1->setCurrentRow(2);
    chooseTarget();
    w.Command2->click();

    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        EXPECT_TRUE(QFile::exists(target + u'/' + QLatin1String(name))) << name;
    EXPECT_TRUE(read(target + QStringLiteral("/a.mp3")).startsWith("neu a"));
    EXPECT_EQ(read(target + QStringLiteral("/a.mp3")).size(), 100);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("4 von 4 Dateien exportiert..."));
    EXPECT_EQ(w.Picture1->lengthTwips(), 2775);
    EXPECT_TRUE(w.Command1->isEnabled());
    for (QWidget* off : {static_cast<QWidget*>(w.Command2), static_cast<QWidget*>(w.Option1),
                         static_cast<QWidget*>(w.Option2), static_cast<QWidget*>(w.Option3),
                         static_cast<QWidget*>(w.ExplorerTreeView1), static_cast<QWidget*>(w.File1)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w.List1->isEnabled());
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());

    // A new choice of playlist offers the export again, the options stay off.
    w.List1->setCurrentRow(0);
    settled(w);
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Option1->isEnabled());
}

// The window answers while a copy runs: a playlist chosen meanwhile changes the figures shown, not the run, and
// "Exportieren" is offered again once the run has ended.
TEST_F(ExportTest, APlaylistChosenDuringACopyChangesNothingOfTheRun)
{
    add(one, file(QStringLiteral("a.mp3")));
    add(one, file(QStringLiteral("b.mp3")));
    add(two, file(QStringLiteral("c.mp3")));
    frmExport& w = open();
    chooseTarget();
    bool chosen = false;
    QTimer::singleShot(0, &w, [&] {
        w.List1->setCurrentRow(1);
        chosen = processEventsUntil([&] { return !w.looking(); });
    });
    w.Command2->click();
    EXPECT_TRUE(chosen) << "the window answered during the run";
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/a.mp3")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/b.mp3")));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("/c.mp3")));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("2 von 2 Dateien exportiert..."));
    EXPECT_EQ(w.Picture1->lengthTwips(), 2775);
    EXPECT_EQ(w.lblTitelanzahl->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Option1->isEnabled());
}

TEST_F(ExportTest, CopyOntoItselfAndUnwritableTarget)
{
    // A title that lies in the target folder already stays whole.
    source = target + u'/';
    add(one, file(QStringLiteral("hier.mp3"), 4000, "eigen"));
    frmExport& w = open();
    chooseTarget();
    w.Command2->click();
    EXPECT_EQ(read(target + QStringLiteral("/hier.mp3")).size(), 4000);
    EXPECT_TRUE(read(target + QStringLiteral("/hier.mp3")).startsWith("eigen"));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("1 von 1 Dateien exportiert..."));
    delete window.data();

    // A file stands where the target folder was.
    source = dir.path() + QStringLiteral("/quelle/");
    one.clear();
    add(one, file(QStringLiteral("a.mp3")));
    add(one, file(QStringLiteral("b.mp3")));
    frmExport& again = open();
    chooseTarget();
    QDir(target).removeRecursively();
    QFile blocker(target);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    again.Command2->click();
    EXPECT_EQ(again.lblStatus->text(), QStringLiteral("0 von 2 Dateien exportiert..."));
    EXPECT_EQ(again.Picture1->lengthTwips(), 2775);
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_TRUE(fakes.dialogs.texts().first().contains(QStringLiteral("a.mp3\nb.mp3")));
}

TEST_F(ExportTest, WavRunInterleavesOneConversionAtATime)
{
    add(one, file(QStringLiteral("a.mp3")));
    add(one, file(QStringLiteral("b.flac")));
    add(one, file(QStringLiteral("c")));
    add(two, file(QStringLiteral("d.ogg")));
    converter.failing << QStringLiteral("b.flac");
    ExportRequest request;
    request.mode = ExportMode::Wav;
    request.listIndex = 2;
    request.target = target + u'/';
    request.titles = 4;
    request.lists[0] = &one;
    request.lists[1] = &two;
    ExportRun run(request, &converter, &burner);
    QList<std::pair<int, int>> progress;
    run.progress = [&](int written, int done) { progress.append({written, done}); };
    run.run();
    EXPECT_EQ(converter.sources,
              (QStringList {QStringLiteral("a.mp3"), QStringLiteral("d.ogg"), QStringLiteral("b.flac"),
                            QStringLiteral("c")}));
    EXPECT_EQ(converter.targets,
              (QStringList {target + QStringLiteral("/a.wav"), target + QStringLiteral("/d.wav"),
                            target + QStringLiteral("/b.wav"), target + QStringLiteral("/c.wav")}));
    EXPECT_EQ(converter.mostBusy, 1);
    EXPECT_EQ(progress, (QList<std::pair<int, int>> {{1, 1}, {2, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(run.failed(), QStringList {QStringLiteral("b.flac")});
    EXPECT_FALSE(burner.shown);
}

TEST_F(ExportTest, WavRunSkipsRowsRemovedMeanwhile)
{
    add(one, file(QStringLiteral("a.mp3")));
    add(one, file(QStringLiteral("b.mp3")));
    ExportRequest request;
    request.mode = ExportMode::Wav;
    request.target = target + u'/';
    request.titles = 2;
    request.lists[0] = &one;
    ExportRun run(request, &converter, nullptr);
    QObject::connect(&converter, &ExportConverter::finished, [this] { one.removeAt(2); });
    run.run();
    EXPECT_EQ(converter.sources, QStringList {QStringLiteral("a.mp3")});
}

TEST_F(ExportTest, BurnHandsEachFileNameOnceAndCloses)
{
    const QString a = file(QStringLiteral("1/a.mp3"), 1048576);
    add(one, a);
    add(one, file(QStringLiteral("1/b.mp3"), 524288));
    add(two, file(QStringLiteral("2/a.mp3"), 10));
    add(two, a);
    frmExport& w = open();
    w.List1->setCurrentRow(2);
    w.Option3->click();
    settled(w);
    w.Command2->click();
    ASSERT_EQ(burner.rows.size(), 2);
    EXPECT_EQ(burner.rows[0].name, QStringLiteral("a.mp3"));
    EXPECT_EQ(burner.rows[0].path, a);
    EXPECT_EQ(burner.rows[0].size, QStringLiteral("1.0000 MB"));
    EXPECT_EQ(burner.rows[1].size, QStringLiteral("0.5000 MB"));
    EXPECT_TRUE(burner.shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The run looks at its titles' files beside the window, which answers while a look is held: the burner's list
// waits for the sizes, and gets them when the look answers.
TEST_F(ExportTest, TheRunLooksAtTheFilesBesideTheWindow)
{
    const QString a = file(QStringLiteral("a.mp3"), 1048576);
    add(one, a);
    frmExport& w = open();
    w.Option3->click();
    settled(w);
    w.show();
    HeldLooks looks;
    fakes.files.before = looks.stand();
    looks.hold();
    bool answered = false;
    QTimer::singleShot(0, &w, [&] {
        answered = processEventsUntil([&] { return looks.asked().contains(a); });
        EXPECT_TRUE(burner.rows.isEmpty());
        EXPECT_FALSE(w.Command1->isEnabled());
        looks.letGo();
    });
    w.Command2->click();
    EXPECT_TRUE(answered) << "the window answered while the look was held";
    EXPECT_FALSE(looks.askedOnWindowThread());
    ASSERT_EQ(burner.rows.size(), 1);
    EXPECT_EQ(burner.rows[0].size, QStringLiteral("1.0000 MB"));
    EXPECT_TRUE(burner.shown);
}

TEST_F(ExportTest, ClosingDuringAWavRunStopsAfterTheTitle)
{
    add(one, file(QStringLiteral("a.mp3")));
    add(one, file(QStringLiteral("b.mp3")));
    frmExport& w = open();
    w.Option2->click();
    chooseTarget();
    QObject::connect(&converter, &ExportConverter::finished, &w, [&w] {
        if (!w.isHidden())
            w.close();
    }, Qt::DirectConnection);
    w.show();
    w.Command2->click();
    EXPECT_EQ(converter.sources, QStringList {QStringLiteral("a.mp3")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// One converter serves every export window: a second window's start does nothing while a run uses it.
TEST_F(ExportTest, ASecondWindowWaitsWhileARunUsesTheConverter)
{
    add(one, file(QStringLiteral("a.mp3")));
    frmExport& first = open();
    first.Option2->click();
    chooseTarget();
    QPointer<frmExport> second = new frmExport(&one, &two, 1, nullptr, &converter, &burner);
    second->diskSpace = [this](const QString&) { return space; };
    second->Option2->click();
    QDir().mkpath(target + QStringLiteral("2"));
    chooseFolder(*second, target + QStringLiteral("2"));
    bool tried = false;
    QObject::connect(&converter, &ExportConverter::finished, second, [&] {
        if (!std::exchange(tried, true))
            second->Command2->click();
    }, Qt::DirectConnection);
    first.Command2->click();
    EXPECT_TRUE(tried);
    EXPECT_EQ(converter.sources.size(), 1);
    EXPECT_FALSE(converter.inUse());

    second->Command2->click();
    EXPECT_EQ(converter.sources.size(), 2);
    delete second.data();
}

} // namespace
} // namespace sonavi::test
