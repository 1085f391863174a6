// Whole burns through the control against the simulated drive: the disc ends up holding the image, and
// every failure ends with its error and a result that is not success.
#include "control/cDiscwright.h"
#include "simfixture.h"
#include "util/discutil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace discwright::sim {
namespace {

// Records the control's signals as a list of texts, so that a test can compare the course of a
// burn, and owns the folder that holds both the source files and the control's temporary files.
class BurnTest : public ::testing::Test {
protected:
    BurnTest()
    {
        drive.disc = SimDisc::blankCdR();
        // Replaces the transport's waits with nothing, so that tests in which the drive has to be
        // asked again do not take real time.
        ctl.transport().setSleep([](int) {});
        ctl.setTempDir(tmp.filePath(QStringLiteral("t")));
        QDir(tmp.path()).mkdir(QStringLiteral("t"));
        ctl.Init();
        // Connected without a context object, so the lambdas run directly in whichever thread
        // emits the signal. That is what lets note() detect an emission from the wrong thread.
        QObject::connect(&ctl, &cDiscwright::StartBurning, [this] { note(QStringLiteral("start")); });
        QObject::connect(&ctl, &cDiscwright::BurnProgress, [this](int p) {
            percents << p;
            // A run of progress signals becomes one entry, which keeps the list the same whatever
            // the number of steps. Progress that came after another event would add a second entry
            // and show up in a comparison.
            if (events.isEmpty() || events.last() != QStringLiteral("progress"))
                note(QStringLiteral("progress"));
        });
        QObject::connect(&ctl, &cDiscwright::ClosingSession, [this] { note(QStringLiteral("closing")); });
        QObject::connect(&ctl, &cDiscwright::Finished, [this] { note(QStringLiteral("finished")); });
        QObject::connect(&ctl, &cDiscwright::Error, [this](qint32 n, const QString& text) {
            note(QStringLiteral("error %1 %2").arg(n).arg(text));
        });
    }
    void note(const QString& e)
    {
        events << e;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offThread = true;
    }
    QString addFile(const QString& name, qint64 size, char fill = 'x')
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray chunk(1 << 20, fill);
        // Writes pieces of 1 MiB and a shorter last one: 4 MiB + 3000 bytes gives four full pieces
        // and one of 3000. The last subtraction may go below zero, which ends the loop; size 0
        // leaves an empty file.
        for (qint64 left = size; left > 0; left -= chunk.size())
            f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
        f.close();
        EXPECT_TRUE(ctl.FileAdd(path));
        return path;
    }
    // Starts the burn and lets the host's loop run until it has ended.
    void burn()
    {
        ctl.Burn(drive.path(), 65535);
        // Also means that a test which burns again must clear the list first.
        EXPECT_TRUE(events.isEmpty()); // Burn returns before any event
        // WaitForMoreEvents sleeps until something arrives, so the end of the burn has to reach
        // this thread as an event, or the loop would hang.
        while (ctl.lastResult() == cDiscwright::NotRun || ctl.isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    int writes() const { return drive.count(0x2A); }

    QTemporaryDir tmp;
    SimulatedDrive drive;
    // Declared after the drive and the folder it works with, so it is destroyed before them.
    cDiscwright ctl {drive};
    QStringList events;
    QList<int> percents;
    bool offThread = false;
};

TEST_F(BurnTest, AWholeBurnLeavesTheImageOnTheDisc)
{
    addFile(QStringLiteral("a.mp3"), 5000, 'a');
    addFile(QStringLiteral("empty.txt"), 0);
    // Larger than one 4 MiB buffer and not a multiple of the sector size, so the burn needs a
    // second buffer and has to fill up the last sector. The empty file above covers the case
    // without any data.
    addFile(QStringLiteral("big.bin"), 4 * 1024 * 1024 + 3000, 'b');
    const QDateTime when(QDate(2026, 12, 14), QTime(20, 0));
    // Stops the clock before the burn, because the image built afterwards for the comparison would
    // otherwise carry later times and differ from the disc.
    ctl.project()->setClock([when] { return when; });
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success);
    EXPECT_FALSE(offThread);
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(events, (QStringList {"start", "progress", "closing", "finished"}));
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(ctl.project()->VolumeID(), QStringLiteral("NEW_VOLUME"));

    // The same project as a complete image holds exactly the disc's bytes.
    const QString image = tmp.filePath(QStringLiteral("whole.iso"));
    ASSERT_TRUE(ctl.project()->CreateISO(image, false));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(drive.disc.data.size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(drive.disc.data == bytes);
    EXPECT_EQ(drive.disc.tracks, 1);
    EXPECT_EQ(drive.disc.sessions, 1);
    EXPECT_EQ(drive.disc.state, SimDisc::State::Appendable); // next session allowed
    // The private folder and the header image are gone.
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("t"))).isEmpty());
}

TEST_F(BurnTest, CancelBeforeWritingWritesNothingAndStillFinishes)
{
    addFile(QStringLiteral("a.mp3"), 5000);
    ctl.Burn(drive.path(), 65535);
    // Called before the event loop has run at all, which is why burn() is not used here: it leaves
    // no room between the start and the loop.
    ctl.Cancel();
    while (ctl.lastResult() == cDiscwright::NotRun || ctl.isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Cancelled);
    EXPECT_EQ(writes(), 0);
    // No track is closed either, since nothing was written that would need closing.
    EXPECT_EQ(drive.count(0x5B), 0);
    EXPECT_TRUE(events.contains("finished"));
    EXPECT_GE(drive.count(0x1B), 1); // ejected
}

TEST_F(BurnTest, CancelDuringWritingFinishesTheBufferAndClosesTheDisc)
{
    // 9 MiB are 4608 blocks of 2048 bytes and one 4 MiB buffer is 2048 of them. The limits below
    // therefore allow one buffer and up to 99 blocks for the header; a second buffer would go past
    // 4096.
    addFile(QStringLiteral("big.bin"), 9 * 1024 * 1024);
    addFile(QStringLiteral("later.bin"), 5000);
    ctl.setEjectAfterWrite(false);
    // Past the header, inside the first 4 MiB buffer of the big file.
    QObject::connect(&ctl, &cDiscwright::BurnProgress, &ctl, [this](int p) {
        // One percent is reached early in the first buffer, which holds less than half of the
        // data. Later progress signals may call Cancel again, and that must do no harm.
        if (p >= 1)
            ctl.Cancel();
    });
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Cancelled);
    EXPECT_EQ(events.last(), "finished");
    EXPECT_TRUE(events.contains("closing"));
    // header, then the first 4 MiB buffer of the big file finished; nothing after it
    EXPECT_LT(drive.disc.usedBlocks, 2048u + 100u);
    EXPECT_GT(drive.disc.usedBlocks, 2048u);
    EXPECT_GE(drive.count(0x1B), 1); // ejected although EjectAfterWrite is off
}

// One way for a burn to go wrong. The name becomes the last part of the test's name, and error is
// the full text that note() builds from the error number and its message.
struct FailureCase {
    const char* name;
    // Runs after the source file has been added and just before the burn, so it may swap the disc
    // as well as prepare a refused command.
    std::function<void(SimulatedDrive&)> arrange;
    int result;
    const char* error;
    // Whether Finished still follows the error. It does when the data are already on the disc, as
    // with a failed cache flush or track close, and when the burn simply goes on, as with a
    // refused speed.
    bool finished;
};

class BurnFailureTest : public BurnTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BurnFailureTest, EndsWithItsError)
{
    const FailureCase& c = GetParam();
    addFile(QStringLiteral("a.bin"), 1024 * 1024);
    c.arrange(drive);
    burn();
    EXPECT_EQ(ctl.lastResult(), c.result);
    if (c.result != VX_CDDataWriter::Success) // a refused speed lets the burn go on
        EXPECT_NE(ctl.lastResult(), VX_CDDataWriter::Success);
    // Looks for the error anywhere in the list, since it may come before the start or after
    // progress, depending on the case.
    EXPECT_TRUE(events.contains(QString::fromUtf8(c.error))) << events.join(u'|').toStdString();
    EXPECT_EQ(events.contains("finished"), c.finished) << events.join(u'|').toStdString();
}

// The cases cover a medium that is unsuitable or too small, a disc that is not empty, refused
// parameters, a failed write and failures after the data. Four of them lead to the same "Disk
// isn't empty" error by different routes: an invalid next address, an address other than zero and
// a closed disc.
INSTANTIATE_TEST_SUITE_P(
    Burn, BurnFailureTest,
    ::testing::Values(
        FailureCase {"FullDisc", [](SimulatedDrive& d) { d.disc.atipLeadOut = {0, 6, 0}; },
                     VX_CDDataWriter::InvalidMedium, "error 4 Invalid medium", false},
        FailureCase {"NextWritableAddressInvalid", [](SimulatedDrive& d) { d.patchNext(0x52, 7, QByteArray(1, 0)); },
                     VX_CDDataWriter::DiscNotEmpty, "error 6 Disk isn't empty", false},
        FailureCase {"NextWritableAddressNotZero",
                     [](SimulatedDrive& d) { d.patchNext(0x52, 12, QByteArray::fromHex("00000010")); },
                     VX_CDDataWriter::DiscNotEmpty, "error 6 Disk isn't empty", false},
        FailureCase {"ClosedDisc", [](SimulatedDrive& d) { d.disc = SimDisc::closedCdR(1000); },
                     VX_CDDataWriter::DiscNotEmpty, "error 6 Disk isn't empty", false},
        FailureCase {"PressedDisc", [](SimulatedDrive& d) { d.disc = SimDisc::pressedCd(1000); },
                     VX_CDDataWriter::InvalidMedium, "error 4 Invalid medium", false},
        FailureCase {"SyncCacheFails", [](SimulatedDrive& d) { d.failNext(0x35, 3, 0x0C, 0x09); },
                     VX_CDDataWriter::SyncCacheFailed, "error 8 Synchronizing cache failed", true},
        FailureCase {"WriteCheckCondition", [](SimulatedDrive& d) { d.failNext(0x2A, 3, 0x0C, 0x00, -1); },
                     VX_CDDataWriter::WriteFailed, "error 10 Write error", false},
        FailureCase {"WriteParametersRefused", [](SimulatedDrive& d) { d.acceptedWriteTypes = {2}; },
                     VX_CDDataWriter::BadWriteParameters, "error 9 Invalid write parameters mode page", false},
        FailureCase {"TrackCloseFails", [](SimulatedDrive& d) { d.failNext(0x5B, 5, 0x24, 0x00); },
                     VX_CDDataWriter::CloseTrackFailed, "error 2 Closing track failed", true},
        FailureCase {"SpeedRefused", [](SimulatedDrive& d) { d.failNext(0xBB, 5, 0x24, 0x00); },
                     VX_CDDataWriter::Success, "error 18 Error set the writing speed.", true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    // Gets the path of a file that is already in the project.
    std::function<void(const QString&)> change;
};

class ChangedFileTest : public BurnTest, public ::testing::WithParamInterface<ChangeCase> {};

// A header laid out for the old size would shift every later file: the disc is never touched.
TEST_P(ChangedFileTest, RefusesTheBurnBeforeAnyWrite)
{
    addFile(QStringLiteral("first.mp3"), 300000, 'f');
    const QString path = addFile(QStringLiteral("tagged.mp3"), 300000, 't');
    addFile(QStringLiteral("last.mp3"), 300000, 'l');
    // Has to come between adding and burning: the burn must notice that the file no longer matches
    // what was added.
    GetParam().change(path);
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::IsoCreationFailed);
    EXPECT_TRUE(events.contains("error 5 ISO creation failed")) << events.join(u'|').toStdString();
    EXPECT_FALSE(events.contains("start"));
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(drive.disc.state, SimDisc::State::Blank);
    EXPECT_EQ(drive.disc.usedBlocks, 0u);
}

// Growing to 305000 bytes and shrinking to 1000 show in the size. The third case keeps all 300000
// bytes, so only the modification time gives the change away.
INSTANTIATE_TEST_SUITE_P(
    Burn, ChangedFileTest,
    ::testing::Values(
        ChangeCase {"Grown",
                    [](const QString& path) {
                        QFile f(path);
                        ASSERT_TRUE(f.open(QIODevice::Append));
                        f.write(QByteArray(5000, 'g'));
                    }},
        ChangeCase {"Shrunk", [](const QString& path) { ASSERT_TRUE(QFile::resize(path, 1000)); }},
        ChangeCase {"SameSizeNewTime",
                    [](const QString& path) {
                        // ReadWrite keeps the contents, whereas WriteOnly would empty the file and
                        // turn this into a change of size.
                        QFile f(path);
                        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                        // A minute ahead, so that the new time differs from the recorded one even
                        // on a file system with coarse time stamps.
                        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                                  QFileDevice::FileModificationTime));
                    }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

struct StateCase {
    const char* name;
    std::function<void(SimulatedDrive&)> inject;
};

class PassingStateTest : public BurnTest, public ::testing::WithParamInterface<StateCase> {};

// A state a real drive passes through (injected once, then gone) is waited out, wherever it comes.
TEST_P(PassingStateTest, LetsTheBurnFinish)
{
    // 5 MiB are 2560 blocks, so the check for more than 2560 used blocks means that all the data
    // and something of the header arrived. It also takes more than one buffer, which leaves writes
    // to come after an interrupted one.
    addFile(QStringLiteral("a.bin"), 5 * 1024 * 1024, 'a');
    GetParam().inject(drive);
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success) << events.join(u'|').toStdString();
    EXPECT_TRUE(events.contains("finished"));
    EXPECT_GT(drive.disc.usedBlocks, 2560u);
    EXPECT_EQ(drive.disc.state, SimDisc::State::Appendable);
    // Without this a case would also pass if the burn never sent the command that the fault was
    // waiting for.
    EXPECT_TRUE(drive.faults.isEmpty()); // the state did come
}

// The states are placed on different commands, from the first readiness query through the mode
// page and the disc queries to a write and the closing of the track, so waiting in just one place
// would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Burn, PassingStateTest,
    ::testing::Values(
        StateCase {"ResetBeforeTheBurn", [](SimulatedDrive& d) { d.reset(); }},
        StateCase {"PowerOnOnTestUnitReady", [](SimulatedDrive& d) { d.failNext(0x00, 6, 0x29, 0x01); }},
        StateCase {"MediumChangedOnModeSelect", [](SimulatedDrive& d) { d.failNext(0x55, 6, 0x28, 0x00); }},
        StateCase {"NotReadyOnTrackInformation", [](SimulatedDrive& d) { d.failNext(0x52, 2, 0x04, 0x00); }},
        StateCase {"BecomingReadyOnDiscInformation",
                   [](SimulatedDrive& d) { d.failNext(0x51, 2, 0x04, 0x01, 5); }},
        StateCase {"OperationInProgressOnTestUnitReady", [](SimulatedDrive& d) { d.failNext(0x00, 2, 0x04, 0x07, 3); }},
        StateCase {"LongWriteInProgressOnWrite", [](SimulatedDrive& d) { d.failNext(0x2A, 2, 0x04, 0x08, 4, 40); }},
        StateCase {"OperationInProgressOnClose", [](SimulatedDrive& d) { d.failNext(0x5B, 2, 0x04, 0x07, 2); }}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(BurnTest, UnderrunProtectionOnlyWhereTheDriveReportsIt)
{
    ctl.setEjectAfterWrite(false);
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "reported" : "not reported");
        // Each round needs a new blank disc, because the one just burned is refused as not empty.
        drive.disc = SimDisc::blankCdR();
        drive.underrunProtection = reported;
        drive.log.clear();
        events.clear();
        // Works whether or not the project still holds the file from the round before, and never
        // adds it twice.
        if (ctl.FilesCount() == 0)
            addFile(QStringLiteral("a.bin"), 100000);
        burn();
        EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success) << events.join(u'|').toStdString();
        // The bit must follow the drive's report both ways: a drive that does not offer the
        // protection must not be asked for it.
        EXPECT_EQ(bool(quint8(drive.writeParameters[2]) & 0x40), reported);
    }
    // Reported by the Track at Once feature alone is enough.
    drive.disc = SimDisc::blankCdR();
    drive.underrunProtection = true;
    // Clears only the top bit of this byte, which takes the report out of the capability data
    // while underrunProtection stays true.
    drive.capabilityBytes[2] &= 0x7F;
    events.clear();
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success);
    EXPECT_TRUE(quint8(drive.writeParameters[2]) & 0x40);
}

TEST_F(BurnTest, ADriveThatMayNotBeWrittenIsRefusedBeforeAnyCommandThatWrites)
{
    struct Case {
        bool readOnly, inUse;
        int result;
        const char* error;
    };
    addFile(QStringLiteral("a.bin"), 100000);
    // Listed all the same: the queries need no write access.
    drive.readOnly = true;
    QStringList cds;
    EXPECT_EQ(ctl.GetCds(&cds), 0);
    EXPECT_EQ(cds.size(), 1);
    // The texts are only the beginnings of the messages, which also name the drive; its path is
    // checked separately below.
    for (const Case& c : {Case {true, false, VX_CDDataWriter::NoWriteAccess, "error 12 Keine Schreibberechtigung"},
                          Case {false, true, VX_CDDataWriter::DriveInUse, "error 13 Das Laufwerk"}}) {
        SCOPED_TRACE(c.error);
        drive.readOnly = c.readOnly;
        drive.inUse = c.inUse;
        drive.log.clear();
        events.clear();
        burn();
        EXPECT_EQ(ctl.lastResult(), c.result);
        // The error is the only event, so the refusal comes without a start and without Finished.
        ASSERT_EQ(events.size(), 1) << events.join(u'|').toStdString();
        EXPECT_TRUE(events[0].startsWith(QString::fromUtf8(c.error))) << events[0].toStdString();
        EXPECT_TRUE(events[0].contains(drive.path()));
        EXPECT_EQ(drive.count(0x55), 0); // no MODE SELECT refused with error 9
        // The disc is not even queried, so the check for access comes before the first look at the
        // medium.
        EXPECT_EQ(drive.count(0x51), 0);
    }
    // A drive that may be written is held for the burn and let go after it.
    drive.readOnly = drive.inUse = false;
    events.clear();
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success);
    // Counted over the whole test, so the two refused burns must not have claimed the drive.
    EXPECT_EQ(drive.claims, 1);
    EXPECT_FALSE(drive.claimed);
}

// Unlike a missing file, this one can be opened, so the failure appears only when its data are
// read. The burn must then stop without reporting Finished.
TEST_F(BurnTest, AFileThatCannotBeReadEndsTheBurnWithTheFileError)
{
    // Reading /proc/self/mem from offset 0 fails with an I/O error.
    ASSERT_TRUE(ctl.FileAdd(QStringLiteral("/proc/self/mem")));
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::FileAccess);
    EXPECT_TRUE(events.contains("error 3 File access error")) << events.join(u'|').toStdString();
    EXPECT_FALSE(events.contains("finished"));
}

TEST_F(BurnTest, AMissingFileIsFoundBeforeAnythingIsWritten)
{
    const QString path = addFile(QStringLiteral("gone.mp3"), 100);
    // Removed after it was added, so the project still lists it and the burn itself has to find
    // out.
    QFile::remove(path);
    burn();
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::FileAccess);
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(events.contains("error 3 File access error"));
}

TEST_F(BurnTest, WhileABurnRunsTheProjectAndTheControlRefuseChanges)
{
    const QString path = addFile(QStringLiteral("a.bin"), 5 * 1024 * 1024);
    const QString other = tmp.filePath(QStringLiteral("other.bin"));
    // Creates an empty file that exists, so a refused FileAdd cannot be put down to a missing
    // path.
    QFile(other).open(QIODevice::WriteOnly);
    // Preset to true, so that the checks fail if the handler below never runs.
    bool added = true, removed = true;
    QObject::connect(&ctl, &cDiscwright::StartBurning, &ctl, [&] {
        added = ctl.FileAdd(other);
        removed = ctl.FileRemove(QStringLiteral("\\A.BIN"));
        // A second Burn from inside the running one; it must be ignored without disturbing the
        // first, which still ends in success.
        ctl.Burn(drive.path(), 0);
    });
    burn();
    EXPECT_FALSE(added);
    EXPECT_FALSE(removed);
    EXPECT_EQ(ctl.lastResult(), VX_CDDataWriter::Success);
    EXPECT_EQ(events.count("start"), 1);
    // Gives a burn that the refused call might have queued the chance to start before the count is
    // checked again.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(events.count("start"), 1); // the refused Burn started nothing later
    Q_UNUSED(path);
}

TEST(DiscUtil, Crc16AndPrivateFolders)
{
    // 0x31C3 is the usual check value of the CRC-16 with polynomial 0x1021 and start value 0. The
    // empty input returns that start value unchanged.
    EXPECT_EQ(Crc16(QByteArray("123456789")), 0x31C3);
    EXPECT_EQ(Crc16(QByteArray()), 0);
    QTemporaryDir tmp;
    const QString dir = MakePrivateTempDir(tmp.path());
    ASSERT_FALSE(dir.isEmpty());
    // Group and others may not list the folder, and others may not enter it either.
    EXPECT_EQ(QFile::permissions(dir) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    const QString file = QDir(dir).filePath(QStringLiteral("temp.iso"));
    EXPECT_TRUE(CreateFileExclusive(file));
    // The same path again must fail, because the file exists now; an exclusive create never takes
    // over a file that is already there.
    EXPECT_FALSE(CreateFileExclusive(file));
    EXPECT_TRUE(GetTempDir().endsWith(u'/'));
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(PathExists(QString()));
}

} // namespace
} // namespace discwright::sim
