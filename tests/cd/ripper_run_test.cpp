// Ripping checked rows: the temporary WAV holds the track's samples, lame makes the named and tagged MP3,
// rows are unchecked as they complete, and failures, forbidden names and closing leave nothing half-made.
#include "archive/importfiles.h"
#include "cd/CdRipper.h"
#include "core/workingfiles.h"
#include "platform/audio/audio.h"
#include "ripper_fixture.h"
#include "support/audio_fixtures.h"
#include "support/bytes_read.h"
#include "support/open_files.h"
#include "support/held_read.h"
#include "support/held_sectors.h"
#include "support/umask.h"

#include <QDir>
#include <QLineEdit>
#include <QSemaphore>
#include <QSlider>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace sonavi::test {
namespace {

// The samples of a WAV file after its 44-byte header, and the header's sizes.
struct RipperWavContent {
    quint32 riffSize = 0;
    quint32 dataSize = 0;
    QByteArray pcm;
};

RipperWavContent readRipperWav(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    RipperWavContent w;
    if (bytes.size() < 44)
        return w;
    w.riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    w.dataSize = qFromLittleEndian<quint32>(bytes.constData() + 40);
    w.pcm = bytes.mid(44);
    return w;
}

QByteArray ripperTrackPcm(int track, int sectors)
{
    QByteArray pcm(sectors * 2352, '\0');
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (qint64 i = 0; i < qint64(sectors) * 588; ++i) {
        s[2 * i] = cdSample(track, i);
        s[2 * i + 1] = qint16(-cdSample(track, i));
    }
    return pcm;
}

qint64 ripperDecodedFrames(const QString& path)
{
    const audio::Handle h = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode);
    const qint64 bytes = audio::StreamGetLength(h);
    audio::StreamFree(h);
    return bytes / 4;
}

FakeChildProcess* ripperEncoder(FakeSeams& fakes, int i)
{
    return static_cast<FakeChildProcess*>(fakes.processes.started.at(size_t(i)).get());
}

// The encoder i ends with exitCode, and what its end starts runs to its end.
void ripperEnd(FakeSeams& fakes, int i, int exitCode)
{
    emit ripperEncoder(fakes, i)->finished(exitCode, QString());
    ripperSettle();
}

// Stands in for the started encoder i: the real lame, run to its end with the same arguments, then the first
// `keep` of the MP3 stays (a half-written file), and the encoder reports exitCode.
void ripperEncode(FakeSeams& fakes, int i, int exitCode, double keep = 1.0)
{
    const QStringList arguments = fakes.processes.calls.at(i).arguments;
    ASSERT_TRUE(runTool("lame", QStringList {"--quiet"} + arguments));
    QFile mp3(arguments.last());
    ASSERT_TRUE(mp3.resize(qint64(double(mp3.size()) * keep)));
    ripperEnd(fakes, i, exitCode);
}

// Holds every worker of the pool until released: work sent beside the window waits for it.
class PoolHeld {
public:
    PoolHeld()
        : count_(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < count_; ++i)
            QThreadPool::globalInstance()->start([this] {
                started_.release();
                gate_.acquire();
            });
        started_.acquire(count_);
    }
    ~PoolHeld() { gate_.release(count_); }

private:
    int count_;
    QSemaphore started_;
    QSemaphore gate_;
};

TEST_F(RipperWindowTest, FakeEncoderRunTakesRowsInTurnWithTheTracksSamples)
{
    open({{75, false}, {150}, {113}}); // a data track first: the rows are disc tracks 2 and 3
    ASSERT_EQ(window->tracks.tracks().size(), 2);
    window->tracks.setAllChecked(true);
    window->txtCDAlbum->setText("Album");
    window->Slider1->setValue(9);
    click(7);

    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QString wav1 = ripperWav(fakes, 0);
    EXPECT_TRUE(isWorkingFileOf(QFileInfo(wav1).fileName(), data + "/TRACK1.WAV")) << wav1.toStdString();
    const QString mp31 = mp3("02 - Interpret 2 - Titel2.mp3");
    ripperWrite(mp31, ripperEarlierRip());
    // lame writes beside the MP3 under a name of its own; the MP3 is replaced only when complete.
    const QStringList arguments = fakes.processes.calls[0].arguments;
    const QString part1 = arguments.last();
    EXPECT_EQ(arguments.mid(0, 17),
              ripLameArguments({320, 2026, "Album", "Titel2", "Interpret 2", "2"}, wav1, mp31).mid(0, 17));
    EXPECT_NE(part1, mp31);
    EXPECT_EQ(QFileInfo(part1).absolutePath(), data + "/Musik");
    RipperWavContent w = readRipperWav(wav1);
    EXPECT_EQ(w.pcm, ripperTrackPcm(1, 150));
    EXPECT_EQ(w.dataSize, quint32(150 * 2352));
    EXPECT_EQ(w.riffSize, w.dataSize + 36);
    EXPECT_EQ(status(), "Encode CD - Titel [1] ...");
    EXPECT_FALSE(window->isEnabled()) << "the first row is encoded behind a disabled window";
    EXPECT_TRUE(window->ripper->Timer1->isActive());
    EXPECT_FALSE(drive->locked) << "the door is open again once the track is read";
    // The clock put forward a minute or a day, or set back an hour, while lame works and during the pauses after a
    // row: no time passes by it, and the rip goes on as ever.
    for (const qint64 setMs : {61 * 1000LL, 86400 * 1000LL, -3600 * 1000LL}) {
        fakes.clock.current = fakes.clock.current.addMSecs(setMs);
        ASSERT_TRUE(ripperTick(*window));
    }
    EXPECT_FALSE(ripperEncoder(fakes, 0)->killed);
    const int waitsBefore = fakes.clock.waitCalls;
    fakes.clock.atWait = [this, waitsBefore] {
        if (fakes.clock.waitCalls == waitsBefore + 1)
            fakes.clock.current = fakes.clock.current.addSecs(-3600);
    };

    EXPECT_EQ(fileBytes(mp31), ripperEarlierRip()) << "untouched while lame runs";
    ripperEncode(fakes, 0, 0);
    EXPECT_FALSE(QFile::exists(wav1));
    EXPECT_FALSE(QFile::exists(part1));
    EXPECT_EQ(ripperDecodedFrames(mp31), 150 * 588);
    EXPECT_FALSE(window->tracks.track(0).checked);
    EXPECT_LT(fakes.clock.waitCalls - waitsBefore, 300) << "a second's pause after the encoding and one after the WAV";
    fakes.clock.atWait = {};
    ASSERT_EQ(fakes.processes.calls.size(), 2) << "the next checked row follows by itself";
    EXPECT_TRUE(isWorkingFileOf(QFileInfo(ripperWav(fakes, 1)).fileName(), data + "/TRACK2.WAV"));
    EXPECT_TRUE(fakes.processes.calls[1].arguments.at(17).endsWith(".mp3"));
    EXPECT_EQ(readRipperWav(ripperWav(fakes, 1)).pcm, ripperTrackPcm(2, 113));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->cmdButton[7]->isEnabled()) << "no second start while lame runs";
    EXPECT_FALSE(window->cmdButton[0]->isEnabled());

    ripperEncode(fakes, 1, 0);
    EXPECT_TRUE(QFile::exists(mp3("03 - Interpret 3 - Titel3.mp3")));
    EXPECT_EQ(status(), "Rippen beendet");
    EXPECT_EQ(window->lblStatus->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(window->tracks.firstChecked(), -1);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(RipperWindowTest, RealLameMakesNamedTaggedMp3sOfTheTracksLength)
{
    seams().processes = real;
    open({{75, false}, {150}, {113}});
    window->tracks.setAllChecked(true);
    window->txtCDAlbum->setText("Album");
    window->tracks.setArtist(1, "Künstler");
    click(7);
    ASSERT_TRUE(waitForStatus("Rippen beendet")) << status().toStdString();
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
    const struct {
        QString file;
        int sectors;
        QString artist, title;
        unsigned nr;
    } rows[] = {{"02 - Interpret 2 - Titel2.mp3", 150, "Interpret 2", "Titel2", 2},
                {"03 - Künstler - Titel3.mp3", 113, "Künstler", "Titel3", 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        ASSERT_TRUE(QFile::exists(mp3(r.file)));
        EXPECT_NEAR(double(ripperDecodedFrames(mp3(r.file))), r.sectors * 588.0, 1152);
        TagLib::FileRef f(QFile::encodeName(mp3(r.file)).constData());
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(TStringToQString(f.tag()->artist()), r.artist);
        EXPECT_EQ(TStringToQString(f.tag()->title()), r.title);
        EXPECT_EQ(TStringToQString(f.tag()->album()), "Album");
        EXPECT_EQ(f.tag()->track(), r.nr);
        EXPECT_EQ(TStringToQString(f.tag()->comment()), "Ripped With Sonavi");
    }
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_EQ(window->tracks.firstChecked(), -1);
}

// The WAV a row is read into is a working file of the ripper's own: files of the user's named like the rows' WAVs
// stay as they are through the rip, and the rip still makes its MP3.
TEST_F(RipperWindowTest, TheUsersTrackWavsStayThroughARip)
{
    open({{75}, {75}});
    const QByteArray users = "RIFF des Benutzers";
    const QStringList named = {data + "/TRACK1.WAV", data + "/TRACK2.WAV", data + "/track1.wav"};
    for (const QString& file : named)
        ripperWrite(file, users);
    window->tracks.setChecked(0, true);
    click(7);
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QString wav = ripperWav(fakes, 0);
    EXPECT_FALSE(named.contains(wav)) << wav.toStdString();
    EXPECT_EQ(QFileInfo(wav).absolutePath(), data);
    EXPECT_TRUE(isWorkingFileName(QFileInfo(wav).fileName())) << wav.toStdString();
    EXPECT_EQ(readRipperWav(wav).pcm, ripperTrackPcm(0, 75));
    for (const QString& file : named)
        EXPECT_EQ(fileBytes(file), users) << "while lame encodes: " << file.toStdString();

    ripperEncode(fakes, 0, 0);
    EXPECT_EQ(status(), "Rippen beendet");
    EXPECT_EQ(ripperDecodedFrames(mp3("01 - Interpret 1 - Titel1.mp3")), 75 * 588);
    EXPECT_FALSE(QFile::exists(wav));
    for (const QString& file : named)
        EXPECT_EQ(fileBytes(file), users) << "after the rip: " << file.toStdString();
    EXPECT_EQ(ripperWavs(data), QStringList({"TRACK1.WAV", "TRACK2.WAV", "track1.wav"}));
}

// The progress tick comes every 100 ms while lame writes: it takes the size of lame's file, and reads none of it
// (reading it whole each time stopped the window for up to a second on a long track).
TEST_F(RipperWindowTest, CdTextsOfAnyShapeGiveWholeMp3sAndKeepTheUsersFiles)
{
    const QString ae = QString::fromUtf8("\xC3\xA4");
    const QString z = "z";
    const struct {
        QString artist, title;
        QString file;
    } rows[] = {
        {"Band", QStringLiteral("Lied") + QChar(0) + " (Live)", "01 - Band - Lied (Live).mp3"},
        {"Band", QStringLiteral("Lied\u0001\u007F") + QChar(0xD800), "02 - Band - Lied.mp3"},
        {"Band", ae.repeated(40) + z.repeated(220), "03 - Band - " + ae.repeated(40) + z.repeated(159) + ".mp3"},
        {z.repeated(300), "Lied", "04 - " + z.repeated(246) + ".mp3"},
    };
    open({{75}, {75}, {75}, {75}});
    for (int row = 0; row < 4; ++row) {
        window->tracks.setArtist(row, rows[row].artist);
        window->tracks.setTitle(row, rows[row].title);
    }
    window->tracks.setAllChecked(true);
    const QString user = mp3("01 - Band - Lied"); // where the name cut at the NUL landed
    ripperWrite(user, "Nutzer");
    click(7);
    for (int row = 0; row < 4; ++row) {
        ASSERT_EQ(int(fakes.processes.calls.size()), row + 1) << status().toStdString();
        ripperEncode(fakes, row, 0);
    }
    EXPECT_EQ(status(), "Rippen beendet");
    EXPECT_EQ(fileBytes(user), "Nutzer");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        EXPECT_EQ(ripperDecodedFrames(mp3(r.file)), 75 * 588);
    }
    TagLib::FileRef tagged(QFile::encodeName(mp3(rows[0].file)).constData());
    ASSERT_FALSE(tagged.isNull());
    EXPECT_EQ(TStringToQString(tagged.tag()->title()), "Lied (Live)") << "the tag keeps the text past the NUL";
    EXPECT_EQ(QDir(data + "/Musik").entryList(QDir::Files | QDir::Hidden).size(), 5);

    // A file of the user's at a row's name stays, and the row ends in error.
    const QString taken = mp3(rows[0].file);
    ripperWrite(taken, "Nutzer");
    window->tracks.setChecked(0, true);
    click(7);
    ripperEncode(fakes, 4, 0);
    EXPECT_EQ(status(), "Fehler !");
    EXPECT_EQ(fileBytes(taken), "Nutzer");
    EXPECT_TRUE(window->tracks.track(0).checked);
    EXPECT_EQ(QDir(data + "/Musik").entryList(QDir::Files | QDir::Hidden).size(), 5);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(RipperWindowTest, TheProgressTakesTheSizeOfLamesFileAndReadsNoneOfIt)
{
    open({{75 * 20}});
    window->tracks.setChecked(0, true);
    click(7); // 128 kbit: 16000 bytes of MP3 to a second
    const QString part = fakes.processes.calls.at(0).arguments.last();
    // Half the track's length so far: frames of 128 kbit at 44.1 kHz, silent.
    QByteArray frame(417, '\0');
    frame.replace(0, 4, QByteArray::fromHex("fffb9000"));
    ripperWrite(part, frame.repeated(160000 / 417 + 1).left(160000));
    ASSERT_GE(bytesRead(), 0);
    for (int tick = 0; tick < 3; ++tick) {
        const qint64 before = bytesRead();
        ASSERT_TRUE(ripperTick(*window));
        EXPECT_LT(bytesRead() - before, 4096) << "tick " << tick;
    }
    EXPECT_EQ(window->SliderPosition->value(), 5000);
    EXPECT_EQ(ripEncodingProgress(160000, 128, 20 * 176400), 5000);
    EXPECT_EQ(ripEncodingProgress(16000 * 7, 320, 20 * 176400), 1400) << "the bitrate of the row";
    EXPECT_EQ(ripEncodingProgress(16000 * 40, 128, 20 * 176400), 10000) << "never past the end";
    EXPECT_EQ(ripEncodingProgress(0, 128, 20 * 176400), 0);
}

// A rip into a folder of the user's, not the program's data folder: lame's file is made there, and its growth looked
// at, beside the window.
TEST_F(RipperWindowTest, LamesFileInAFolderOfTheUsersIsMadeAndLookedAtBesideTheWindow)
{
    open({{75}});
    const QString folder = dir.path() + "/Ripps";
    ASSERT_TRUE(QDir().mkpath(folder));
    window->Text1->setText(folder);
    window->tracks.setChecked(0, true);
    click(7);
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QString part = fakes.processes.calls[0].arguments.last();
    EXPECT_EQ(QFileInfo(part).absolutePath(), folder);
    ripperWrite(part, QByteArray(8000, '\0')); // half a second of 128 kbit
    ASSERT_TRUE(processEventsUntil([this] { return window->SliderPosition->value() == 5000; }))
        << "the timer's looks at lame's file";
    ripperEnd(fakes, 0, 1);
    EXPECT_EQ(status(), "Fehler !");
    EXPECT_FALSE(QFile::exists(part));
}

TEST_F(RipperWindowTest, FailingEncoderEndsInErrorWithTheRowStillChecked)
{
    open({{75}});
    window->tracks.setChecked(0, true);
    click(7);
    const QString part = fakes.processes.calls[0].arguments.last();
    ripperWrite(part, "halb"); // what lame wrote before it failed
    ripperEnd(fakes, 0, 1);
    EXPECT_EQ(status(), "Fehler !");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->cmdButton[7]->isEnabled());
    EXPECT_TRUE(window->tracks.track(0).checked);
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(mp3("01 - Interpret 1 - Titel1.mp3")));
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_TRUE(window->ripper->RipRunActive());

    // With nothing checked any more, the next click ends the failed run.
    window->tracks.setChecked(0, false);
    click(7);
    EXPECT_EQ(status(), "Rippen beendet");
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(RipperWindowTest, ARipThatDoesNotCompleteKeepsTheEarlierMp3)
{
    enum End { Fails, HalfWritten, Hangs, Closed };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"lame fails", Fails}, {"half written, exit code 0", HalfWritten}, {"lame hangs", Hangs},
                 {"window closed", Closed}};
    const QString target = mp3("01 - Interpret 1 - Titel1.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open({{75 * 3}});
        ripperWrite(target, ripperEarlierRip());
        window->tracks.setChecked(0, true);
        click(7);
        const int i = int(fakes.processes.started.size()) - 1;
        const QString part = fakes.processes.calls.at(i).arguments.last();
        ASSERT_NE(part, target);
        switch (c.end) {
        case Fails:
            ripperWrite(part, "halb");
            ripperEnd(fakes, i, 1);
            break;
        case HalfWritten:
            ripperEncode(fakes, i, 0, 0.5);
            break;
        case Hangs:
            // Growth resets the bound; a minute without any ends the row.
            // Time that passes counts, not the time of day: the clock put forward a day or set back an hour
            // meanwhile changes nothing.
            ripperWrite(part, "a");
            ASSERT_TRUE(ripperTick(*window));
            fakes.clock.current = fakes.clock.current.addDays(1);
            fakes.clock.pass(59 * 1000);
            ASSERT_TRUE(ripperTick(*window));
            ripperWrite(part, "b", QIODevice::Append);
            fakes.clock.current = fakes.clock.current.addSecs(-3600);
            fakes.clock.pass(59 * 1000);
            ASSERT_TRUE(ripperTick(*window));
            EXPECT_EQ(status(), "Encode CD - Titel [1] ...");
            EXPECT_FALSE(ripperEncoder(fakes, i)->killed);
            fakes.clock.pass(60 * 1000);
            ASSERT_TRUE(ripperTick(*window));
            EXPECT_TRUE(ripperEncoder(fakes, i)->killed);
            EXPECT_FALSE(window->ripper->Timer1->isActive());
            emit ripperEncoder(fakes, i)->finished(-1, QString()); // its end after the kill changes nothing
            break;
        case Closed:
            ripperWrite(part, "halb");
            window->close();
            EXPECT_TRUE(ripperEncoder(fakes, i)->killed);
            break;
        }
        ripperSettle(); // the row's files go beside the window
        EXPECT_EQ(fileBytes(target), ripperEarlierRip());
        EXPECT_FALSE(QFile::exists(part));
        EXPECT_TRUE(ripperWavs(data).isEmpty());
        if (c.end != Closed) {
            EXPECT_EQ(status(), "Fehler !");
            EXPECT_TRUE(window->isEnabled());
            EXPECT_TRUE(window->cmdButton[7]->isEnabled());
            EXPECT_TRUE(window->tracks.track(0).checked);
        }
    }
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(RipperWindowTest, UnreadableTrackOrMissingLameEndInError)
{
    open({{75}});
    const struct {
        const char* what;
        QStringList messages;
    } cases[] = {{"unreadable", {"Kann Titel nicht auslesen!"}}, {"no lame", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.dialogs.asked.clear();
        window->tracks.setChecked(0, true);
        const QByteArray path = qgetenv("PATH");
        if (QByteArray(c.what) == "unreadable")
            QFile::rename(dir.filePath("disc.bin"), dir.filePath("weg.bin"));
        else
            qputenv("PATH", dir.path().toUtf8());
        click(7);
        qputenv("PATH", path);
        QFile::rename(dir.filePath("weg.bin"), dir.filePath("disc.bin"));
        EXPECT_EQ(fakes.dialogs.texts(), c.messages);
        EXPECT_EQ(status(), "Fehler !");
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->tracks.track(0).checked);
        EXPECT_FALSE(drive->locked);
        EXPECT_TRUE(ripperWavs(data).isEmpty());
        EXPECT_TRUE(fakes.processes.calls.isEmpty());
    }
}

TEST_F(RipperWindowTest, ForbiddenCharactersStopTheRunBeforeAnythingIsRead)
{
    open({{75}, {75}, {75}});
    const QString album = QStringLiteral("Sonderzeichen ? \\ / : * < > | dürfen nicht im Feld Album vorhanden sein!");
    // An album with "|" blocks even with nothing checked.
    window->txtCDAlbum->setText("Live | Studio");
    click(7);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {album});
    EXPECT_EQ(fakes.dialogs.asked.last().title, "Fehler!");
    window->txtCDAlbum->clear();

    // A slash in an unchecked row passes; in a checked one it stops with that row selected.
    window->tracks.setArtist(0, "AC/DC");
    window->tracks.setTitle(2, "Wer? Wie?");
    window->tracks.setChecked(1, true);
    window->tracks.setChecked(2, true);
    fakes.dialogs.asked.clear();
    click(7);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {forbiddenRipCharacterMessage("Titel")});
    EXPECT_EQ(window->selectedRow(), 2);
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
    EXPECT_TRUE(ripperWavs(data).isEmpty());

    window->tracks.setChecked(2, false);
    click(7);
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    EXPECT_EQ(fakes.processes.calls[0].arguments.at(7), "Titel2") << "the second row is ripped";
}

TEST_F(RipperWindowTest, NothingCheckedAsksForTicks)
{
    open({{75}});
    click(7);
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {"Bitte wählen Sie unter Verwendung des Häckchen die Titel aus die "
                                                  "Sie von der Audio CD rippen möchten."});
    EXPECT_FALSE(window->ripper->RipRunActive());
}

TEST_F(RipperWindowTest, ClosingDuringEncodingEndsLameAndLeavesNoFiles)
{
    open({{75}});
    window->tracks.setChecked(0, true);
    click(7);
    const QString part = fakes.processes.calls[0].arguments.last();
    ripperWrite(part, "halb");
    const QString wav = ripperWav(fakes, 0);
    ASSERT_TRUE(QFile::exists(wav));
    std::optional<PoolHeld> held(std::in_place);
    window->close();
    EXPECT_TRUE(ripperEncoder(fakes, 0)->killed);
    EXPECT_TRUE(QFile::exists(wav)) << "the WAV is not deleted on the window's thread";
    held.reset();
    ripperSettle();
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_TRUE(QDir(data + "/Musik").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(drive->locked);
    emit ripperEncoder(fakes, 0)->finished(-1, QString()); // its end continues nothing
    EXPECT_EQ(fakes.processes.calls.size(), 1);
}

TEST_F(RipperWindowTest, ClosingWithRealLameRunningLeavesNoFiles)
{
    seams().processes = real;
    open({{75 * 40}});
    window->tracks.setChecked(0, true);
    click(7);
    ASSERT_EQ(status(), "Encode CD - Titel [1] ...");
    window->close();
    ripperSettle();
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_TRUE(QDir(data + "/Musik").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(RipperWindowTest, OpeningTheTrayStopsTheRunQuietly)
{
    open({{75}});
    window->tracks.setChecked(0, true);
    click(7);
    window->setEnabled(true); // the first row's window is disabled; the tray button of a later row is not
    click(5);
    EXPECT_EQ(status(), "CD-Fach offen");
    EXPECT_FALSE(window->ripper->Timer1->isActive());
    EXPECT_TRUE(window->tracks.tracks().isEmpty());
    // lame runs on by itself: what it completes is kept, and its WAV goes.
    ripperEncode(fakes, 0, 0);
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_EQ(ripperDecodedFrames(mp3("01 - Interpret 1 - Titel1.mp3")), 75 * 588);
    EXPECT_EQ(status(), "CD-Fach offen");
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());
}

TEST_F(RipperWindowTest, ARippedMp3HasTheModeOfANewFileOrKeepsTheEarlierRipsMode)
{
    const struct {
        const char* what;
        mode_t umask;
        int earlier; // the mode of an earlier rip's MP3; -1: none
        int expected;
    } cases[] = {{"umask 022", 022, -1, 0644}, {"umask 027", 027, -1, 0640}, {"umask 002", 002, -1, 0664},
                 {"a re-rip", 022, 0604, 0604}};
    const QString target = mp3("01 - Interpret 1 - Titel1.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Umask mask(c.umask);
        QFile::remove(target);
        if (c.earlier >= 0) {
            ripperWrite(target, ripperEarlierRip());
            ASSERT_TRUE(::chmod(QFile::encodeName(target).constData(), mode_t(c.earlier)) == 0);
        }
        open({{75}});
        window->tracks.setChecked(0, true);
        click(7);
        ripperEncode(fakes, int(fakes.processes.started.size()) - 1, 0);
        ASSERT_EQ(status(), "Rippen beendet");
        EXPECT_EQ(fileMode(target), c.expected) << std::oct << fileMode(target);
    }
}

TEST_F(RipperWindowTest, TheCheckOfLamesFileRunsBesideTheWindow)
{
    open({{75 * 3}});
    window->tracks.setChecked(0, true);
    click(7);
    const QStringList arguments = fakes.processes.calls.at(0).arguments;
    ASSERT_TRUE(runTool("lame", QStringList {"--quiet"} + arguments));
    // The encoder's end returns to the window at once: decoding a long MP3 to its end takes seconds.
    emit ripperEncoder(fakes, 0)->finished(0, QString());
    EXPECT_EQ(status(), "Encode CD - Titel [1] ...");
    EXPECT_TRUE(window->ripper->busy());
    EXPECT_TRUE(window->tracks.track(0).checked);
    ripperSettle();
    EXPECT_EQ(status(), "Rippen beendet");
    EXPECT_EQ(ripperDecodedFrames(mp3("01 - Interpret 1 - Titel1.mp3")), 75 * 3 * 588);
    EXPECT_TRUE(ripperWavs(data).isEmpty());

    // Closing the window while the check runs continues nothing.
    window->tracks.setChecked(0, true);
    click(7);
    ASSERT_TRUE(runTool("lame", QStringList {"--quiet"} + fakes.processes.calls.at(1).arguments));
    emit ripperEncoder(fakes, 1)->finished(0, QString());
    window->close();
    window.reset();
    ripperSettle();
    EXPECT_EQ(fakes.processes.calls.size(), 2);
    EXPECT_TRUE(ripperWavs(data).isEmpty());
}

TEST_F(RipperWindowTest, ARipsWorkingFilesAreNoImportAndAFileNamedLikeOneStays)
{
    open({{75}, {75}});
    const QString musik = data + "/Musik/";
    // Files of the user's: two named like the rows' working files, a hidden copy.
    const QString alike1 = musik + ".01 - Interpret 1 - Titel1.sonavi-Ab12Cd.mp3";
    const QString alike2 = musik + ".02 - Interpret 2 - Titel2.sonavi-Ab12Cd.mp3";
    ripperWrite(alike1, "meins");
    ripperWrite(alike2, "meins");
    ripperWrite(musik + ".01 - Interpret 1 - Titel1.sicher.mp3", "meins");
    EXPECT_EQ(listAudioFiles(musik), QStringList {musik + ".01 - Interpret 1 - Titel1.sicher.mp3"});

    window->tracks.setChecked(0, true);
    click(7);
    const QString part = fakes.processes.calls.at(0).arguments.last();
    ripperWrite(part, "halb");
    EXPECT_EQ(test::fileBytes(alike1), "meins") << "a file named like the row's working file stays";
    EXPECT_EQ(test::fileBytes(alike2), "meins");
    EXPECT_EQ(scanFolderTree(musik), QStringList {musik + ".01 - Interpret 1 - Titel1.sicher.mp3"})
        << "lame's growing file is not offered";
    ripperEncode(fakes, 0, 0);
    EXPECT_EQ(listAudioFiles(musik), QStringList({musik + ".01 - Interpret 1 - Titel1.sicher.mp3",
                                                  musik + "01 - Interpret 1 - Titel1.mp3"}));
    EXPECT_EQ(test::fileBytes(alike1), "meins");
}

// Finishing a long track's WAV (its sync to the disk) and deleting it take their time beside the window, and the
// run goes on in its order once they are done.
TEST_F(RipperWindowTest, TheWavIsFinishedAndDeletedBesideTheWindowInTheRunsOrder)
{
    open({{75}, {75}});
    window->tracks.setAllChecked(true);
    window->cmdButton[7]->click();
    EXPECT_TRUE(fakes.processes.calls.isEmpty()) << "lame waits for the whole WAV";
    ripperSettle();
    ASSERT_EQ(fakes.processes.calls.size(), 1);
    const QString wav1 = ripperWav(fakes, 0);
    EXPECT_EQ(readRipperWav(wav1).pcm, ripperTrackPcm(0, 75));
    EXPECT_EQ(status(), "Encode CD - Titel [1] ...");

    const QStringList arguments = fakes.processes.calls.at(0).arguments;
    ASSERT_TRUE(runTool("lame", QStringList {"--quiet"} + arguments));
    emit ripperEncoder(fakes, 0)->finished(0, QString());
    QThreadPool::globalInstance()->waitForDone(); // the check of lame's file
    std::optional<PoolHeld> held(std::in_place);
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), "ENDE");
    EXPECT_TRUE(QFile::exists(wav1)) << "the WAV is not deleted on the window's thread";
    EXPECT_TRUE(window->tracks.track(0).checked);
    EXPECT_EQ(fakes.processes.calls.size(), 1);
    held.reset();
    ripperSettle();
    EXPECT_FALSE(QFile::exists(wav1));
    EXPECT_FALSE(window->tracks.track(0).checked);
    ASSERT_EQ(fakes.processes.calls.size(), 2) << "the next row follows";
    EXPECT_EQ(readRipperWav(ripperWav(fakes, 1)).pcm, ripperTrackPcm(1, 75));
    EXPECT_TRUE(QFile::exists(mp3("01 - Interpret 1 - Titel1.mp3")));
}

// The copy from the disc runs beside the window: a read that stands still (a scratched disc) holds neither the
// window's events nor its close nor the program's end; when the read returns, the worker lets the unfinished WAV go.
TEST_F(RipperWindowTest, AReadThatStandsStillHoldsNeitherTheWindowNorItsCloseNorTheEnd)
{
    open({{75 * 20}});
    HeldRead held;
    window->ripper->setTrackOpen([&held](const audio::CdDrive&, int) {
        return audio::StreamCreateDecoder(held.open()(QString()), audio::kStreamDecode);
    });
    QList<int> progress;
    QObject::connect(window->ripper, &CdRipper::progressChanged, [&progress](int value) { progress << value; });
    window->tracks.setChecked(0, true);
    window->cmdButton[7]->click();
    ASSERT_TRUE(processEventsUntil([&held] { return held.reached(); }));
    // The status comes from the worker, once the track has opened.
    EXPECT_TRUE(processEventsUntil([this] { return status() == "CD - Titel [1] auslesen ..."; }));
    ASSERT_TRUE(aTimerFires());
    EXPECT_TRUE(held.held()) << "the timer fired while the read stood still";
    ASSERT_TRUE(processEventsUntil([&progress] { return !progress.isEmpty() && progress.last() > 0; }))
        << "the blocks before the held one show";
    EXPECT_LT(progress.last(), 10000);
    window->close();
    window.reset();
    // What the program's end waits for.
    EXPECT_TRUE(audio::Free());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(held.held()) << "closed while the read stood still";
    EXPECT_FALSE(drive->locked);
    held.release();
    EXPECT_TRUE(held.waitUntilFreed());
    ripperSettle();
    EXPECT_FALSE(holdsFileIn(data)) << "the unfinished WAV was let go";
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
}

// The track's open probes sectors of the disc's tracks (here the second one's first) on the copy's worker: a probed
// sector that stands still holds neither the window nor its close nor the program's end; let go, the rip goes on with
// the track's samples.
TEST_F(RipperWindowTest, AProbedSectorThatStandsStillHoldsNeitherTheWindowNorTheEnd)
{
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "closed meanwhile");
        window.reset();
        open({{75}, {75}});
        HeldSectors held(dir.filePath("disc.bin"), 75, 80);
        window->tracks.setChecked(0, true);
        window->cmdButton[7]->click();
        ASSERT_TRUE(processEventsUntil([&held] { return held.held() || held.readOnWindowThread(); }));
        EXPECT_FALSE(held.readOnWindowThread()) << "the track opened on the window's thread";
        ASSERT_TRUE(aTimerFires());
        EXPECT_TRUE(held.held()) << "the timer fired while the probe stood still";
        if (letGo) {
            held.release();
            ripperSettle();
            ASSERT_EQ(fakes.processes.calls.size(), 1);
            EXPECT_EQ(readRipperWav(ripperWav(fakes, 0)).pcm, ripperTrackPcm(0, 75));
            continue;
        }
        window->close();
        window.reset();
        EXPECT_TRUE(audio::Free()) << "what the program's end waits for";
        EXPECT_TRUE(held.held()) << "closed while the probe stood still";
        EXPECT_FALSE(drive->locked);
        held.release();
        ripperSettle();
        EXPECT_TRUE(ripperWavs(data).isEmpty());
        EXPECT_EQ(fakes.processes.calls.size(), 1) << "no encoder for the closed run";
    }
}

// Closing the window while the WAV is finished leaves no WAV behind.
TEST_F(RipperWindowTest, ClosingWhileTheWavIsFinishedLeavesNoWav)
{
    open({{75}});
    window->tracks.setChecked(0, true);
    std::optional<PoolHeld> held(std::in_place);
    window->cmdButton[7]->click();
    held.reset(); // the finish may be done or not: its answer has not come
    window->close();
    window.reset();
    ripperSettle();
    EXPECT_TRUE(ripperWavs(data).isEmpty());
    EXPECT_TRUE(fakes.processes.calls.isEmpty());
}

} // namespace
} // namespace sonavi::test
