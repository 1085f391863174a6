#include "playlist_fixture.h"

#include "core/config.h"
#include "platform/audio/audio.h"
#include "playlists/m3ucommands.h"
#include "playlists/playlistrows.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"
#include "support/data_folder.h"
#include "support/full_disk.h"
#include "support/stalled_open.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace sonavi;
using namespace sonavi::test;

namespace {

class M3uCommandTest : public PlaylistTest {
protected:
    // Writes into the test's data folder and returns the full path. The file is closed when the
    // function returns, so the content is there for the command that reads it next.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(settings.DataFolder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // The window's events run until the export has written its file.
    void waitForExport()
    {
        // A running export is a child object of controls named m3uExport, so none being found
        // means it has finished, whether it wrote its file or failed.
        ASSERT_TRUE(processEventsUntil(
            [this] { return !controls->findChild<QObject*>(QStringLiteral("m3uExport")); }));
    }
};

TEST_F(M3uCommandTest, ImportAppendsToTheActiveListBehindItsRows)
{
    controls->AktiveListe = 2;
    playlist(2).append(row(QStringLiteral("Alt"), QStringLiteral("/m/alt.mp3")));
    // Three entries, of which two become rows: the web address is dropped, and its 99 seconds do
    // not pass to the next path. The .ogg has no EXTINF line, so artist and title come from its
    // file name, split at " - ".
    fakes.dialogs.fileNames.push_back(
        writeFile(QStringLiteral("x.m3u"), "#EXTM3U\r\n#EXTINF:215,Band - Lied\r\n/m/l.mp3\r\n"
                                           "#EXTINF:99,Radio\r\nhttp://radio/x.mp3\r\n/m/Gruppe - Song.ogg\r\n"));
    controls->m3uHinzufuegen->trigger();
    ASSERT_TRUE(processEventsUntil([this] { return playlist(2).count() == 3; }));
    EXPECT_EQ(rowsOf(playlist(2)), (QStringList {QStringLiteral("Alt|Alt Artist|3:20|42||/m/alt.mp3"),
                                             QStringLiteral("Lied|Band|215|||/m/l.mp3"),
                                             QStringLiteral("Song|Gruppe||||/m/Gruppe - Song.ogg")}));
    // The rows go to the list that AktiveListe names, and the other one stays empty.
    EXPECT_EQ(playlist(1).count(), 0);
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

TEST_F(M3uCommandTest, TheCaptionCountsTheRowsAnImportAppended)
{
    controls->AktiveListe = 2;
    for (int n = 1; n <= 4; ++n)
        playlist(2).append(row(QStringLiteral("Alt %1").arg(n), QStringLiteral("/m/%1.mp3").arg(n)));
    list(2).selectRow(4);
    // The click writes the caption for the selected row. It is checked before the import, so that
    // a later difference comes from the import alone.
    List_Click(*controls, 2);
    ASSERT_EQ(controls->Label17->text(), QStringLiteral("Player 2       4. von 4 in Standard"));
    fakes.dialogs.fileNames.push_back(writeFile(QStringLiteral("x.m3u"), "/m/a.mp3\r\n/m/b.mp3\r\n"));
    controls->m3uHinzufuegen->trigger();
    ASSERT_TRUE(processEventsUntil([this] { return playlist(2).count() == 6; }));
    // The selected row is still the fourth, and only the total goes from 4 to 6.
    EXPECT_EQ(controls->Label17->text(), QStringLiteral("Player 2       4. von 6 in Standard"));
}

TEST_F(M3uCommandTest, ImportMessages)
{
    // The file can be read but names only .wav and .wma titles, none of which is taken. That gives
    // a different message from a file that cannot be opened.
    fakes.dialogs.fileNames.push_back(writeFile(QStringLiteral("leer.m3u"), "/m/a.wav\r\n/m/b.wma\r\n"));
    controls->m3uHinzufuegen->trigger();
    // The first import is waited for before the second starts, which keeps the messages in a known
    // order.
    ASSERT_TRUE(processEventsUntil([this] { return fakes.dialogs.texts().size() == 1; }));
    fakes.dialogs.fileNames.push_back(QDir(settings.DataFolder).filePath(QStringLiteral("fehlt.m3u")));
    controls->m3uHinzufuegen->trigger();
    ASSERT_TRUE(processEventsUntil([this] { return fakes.dialogs.texts().size() == 2; }));
    controls->m3uHinzufuegen->trigger(); // cancelled: nothing is read
    EXPECT_EQ(fakes.dialogs.texts(), (QStringList {QStringLiteral("Keine gültige m3u Datei!"),
                                                   QStringLiteral("Diese Playliste konnte nicht eingelesen werden!")}));
    EXPECT_EQ(playlist(1).count(), 0);
}

// A list in the user's folders is read beside the window, and its rows come when the read has answered; a file
// that cannot be read is said then.
TEST_F(M3uCommandTest, ImportReadsTheListBesideTheWindow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("x.m3u"));
    {
        // The inner scope closes the file, so its lines are on disk before the import reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("/m/a.mp3\r\n/m/b.mp3\r\n");
    }
    controls->AktiveListe = 1;
    fakes.dialogs.fileNames.push_back(path);
    // Both names are queued at once, and each trigger uses up one: first the readable list, then
    // the path that does not exist.
    fakes.dialogs.fileNames.push_back(folder.filePath(QStringLiteral("fehlt.m3u")));
    // From the menu, as the window's event.
    QTimer::singleShot(0, controls->m3uHinzufuegen, &QAction::trigger);
    ASSERT_TRUE(processEventsUntil([this] { return playlist(1).count() == 2; }));
    QTimer::singleShot(0, controls->m3uHinzufuegen, &QAction::trigger);
    ASSERT_TRUE(processEventsUntil([this] { return !fakes.dialogs.texts().isEmpty(); }));
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {QStringLiteral("Diese Playliste konnte nicht eingelesen werden!")});
    // The failed import leaves the rows of the earlier one alone.
    EXPECT_EQ(playlist(1).count(), 2);
}

TEST_F(M3uCommandTest, ExportWritesTheRowsOfTheActiveList)
{
    controls->AktiveListe = 1;
    playlist(1).append({QStringLiteral("Eins"), QStringLiteral("A"), {}, {}, {}, QStringLiteral("/m/1.mp3")});
    playlist(1).append({QStringLiteral("Zwei"), {}, {}, {}, {}, QStringLiteral("/m/2.mp3")});
    playlist(1).append({QStringLiteral("Drei"), QStringLiteral("C"), {}, {}, {}, QStringLiteral("/m/3.mp3")});
    // The third path is left out on purpose: value() then gives -1, the length written for a title
    // that cannot be measured.
    const QHash<QString, int> lengths {{QStringLiteral("/m/1.mp3"), 215}, {QStringLiteral("/m/2.mp3"), 2}};
    const auto rows = m3uExportRows(playlist(1).entries(), [&](const QString& p) { return lengths.value(p, -1); });
    // An empty artist keeps the separator, so the second title reads " - Zwei".
    EXPECT_EQ(formatExtendedM3u(rows), QByteArray("#EXTM3U\r\n"
                                                  "#EXTINF:215,A - Eins\r\n/m/1.mp3\r\n"
                                                  "#EXTINF:2, - Zwei\r\n/m/2.mp3\r\n"
                                                  "#EXTINF:-1,C - Drei\r\n/m/3.mp3\r\n"));

    // The command writes the same lines into the chosen file, replacing it when the dialog's question is
    // answered Yes; unplayable files count -1.
    const QString target = writeFile(QStringLiteral("out.m3u"), "old content that is longer than the new one ........");
    fakes.dialogs.fileNames.push_back(target);
    // The target exists already, so the save dialog is followed by a question whether to replace
    // it. This is the answer to that question.
    fakes.dialogs.buttons = {QMessageBox::Yes};
    controls->m3uSpeichern->trigger();
    waitForExport();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header and two lines for each of three titles make seven. Splitting at the line feeds
    // gives an eighth, empty part behind the last one.
    EXPECT_EQ(file.readAll().split('\n').size(), 8); // seven lines, each ended by CR LF
}

// A length exactly on the half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Plain
// rounding up would give 3 for the first.
TEST_F(M3uCommandTest, MeasuredSecondsRoundHalfToEven)
{
    ASSERT_TRUE(audio::InitOffline(0));
    struct Case {
        double seconds;
        int expected;
    };
    {
        // Lives in a block of its own because it still holds the last stream it measured, which
        // has to go before the audio library is freed below.
        LengthMeasurement measurement;
        for (const Case c : {Case {2.5, 2}, Case {3.5, 4}, Case {1.2, 1}}) {
            const QString path = QDir(settings.DataFolder).filePath(QStringLiteral("t%1.wav").arg(c.seconds));
            ASSERT_TRUE(writeWav(path, sine(c.seconds, 440, 0.5, 8000, 1)));
            EXPECT_EQ(measurement.measureSeconds(path, audio::openDecoder(path)), c.expected) << c.seconds;
            EXPECT_EQ(measurement.CurrentFilePath, path);
            EXPECT_NE(measurement.TempStream, 0u);
        }
        // A null decoder stands for a title that could not be opened, and gives -1.
        EXPECT_EQ(measurement.measureSeconds(QStringLiteral("/m/fehlt.mp3"), nullptr), -1);
    }
    // Repeated until Free() answers false, so that no initialisation is left over for the tests
    // that follow.
    while (audio::Free()) {
    }
}

TEST_F(M3uCommandTest, ExportAsksForTheM3uSuffixAndKeepsTheOldFileWhenTheWriteFails)
{
    controls->AktiveListe = 1;
    // Each title takes about 75 bytes in the file, so 400 of them come to nearly 30,000. None of
    // the paths can be played, so the length written is -1.
    for (int n = 0; n < 400; ++n) // more than a little space takes
        playlist(1).append({QStringLiteral("Titel %1").arg(n), QStringLiteral("Band"), {}, {}, {},
                            QStringLiteral("/m/ein recht langer Ordnername/Titel %1.mp3").arg(n)});
    const QByteArray old("#EXTM3U\r\n#EXTINF:1,A - B\r\n/m/alt.mp3\r\n");
    // Two ways to fail: no byte can be written, or the write begins and runs out of space part of
    // the way.
    for (const SpaceLeft left : {SpaceLeft::Nothing, SpaceLeft::ALittle}) {
        SCOPED_TRACE(spaceLeftName(left));
        FullDisk disk({}, 256);
        FULL_DISK_OR_SKIP(disk);
        const QString target = disk.path() + QStringLiteral("/liste.m3u");
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        // Filled only after the old list is written, since that needs space too.
        disk.fill(bytesLeft(left));
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        controls->m3uSpeichern->trigger();
        waitForExport();

        // The old list must be unchanged byte for byte, which rules out emptying the target before
        // the new content is complete.
        EXPECT_EQ(fileBytes(target), old);
        // The file name, the question about replacing the file, and the message about the failure,
        // in this order.
        ASSERT_EQ(fakes.dialogs.asked.size(), 3);
        EXPECT_EQ(fakes.dialogs.asked[0].kind, QStringLiteral("saveFileName"));
        EXPECT_EQ(fakes.dialogs.asked[0].text, QStringLiteral("m3u")); // the default suffix
        EXPECT_EQ(fakes.dialogs.asked[1].kind, QStringLiteral("overwriteQuestion"));
        EXPECT_EQ(fakes.dialogs.asked[2].text.toStdString(), QStringLiteral("Die Playliste:\n%1\nkonnte nicht gespeichert werden:\n"
                                                              "Der Datenträger ist voll").arg(target).toStdString());
        // Hidden files are listed as well, so a half-written helper file left beside the target
        // would show up here.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList {QStringLiteral(".filler"), QStringLiteral("liste.m3u")}));

        // The same export with the space given back: it now succeeds and ends after two dialogs,
        // without a failure message.
        disk.release();
        fakes.dialogs.asked.clear();
        fakes.dialogs.fileNames.push_back(target);
        fakes.dialogs.buttons = {QMessageBox::Yes};
        controls->m3uSpeichern->trigger();
        waitForExport();
        EXPECT_EQ(fakes.dialogs.asked.size(), 2);
        EXPECT_EQ(fileBytes(target).count("#EXTINF"), 400);
    }
}

// A path with a line break would come back as two lines, the second naming another file: such a row is
// left out and named in a message; the other rows are written.
TEST_F(M3uCommandTest, ExportRefusesAPathWithALineBreak)
{
    controls->AktiveListe = 1;
    playlist(1).append({QStringLiteral("Gut"), QStringLiteral("A"), {}, {}, {}, QStringLiteral("/m/gut.mp3")});
    // The part after the line feed looks like a path of its own. Written as it stands, it would
    // come back as the title /m/andere.mp3.
    playlist(1).append({QStringLiteral("LF"), QStringLiteral("B"), {}, {}, {}, QStringLiteral("/m/zwei\n/m/andere.mp3")});
    playlist(1).append({QStringLiteral("CR"), QStringLiteral("C"), {}, {}, {}, QStringLiteral("/m/drei\r.mp3")});
    const QString target = QDir(settings.DataFolder).filePath(QStringLiteral("umbruch.m3u"));
    fakes.dialogs.fileNames.push_back(target);
    controls->m3uSpeichern->trigger();
    waitForExport();

    // Read back with the playlist reader, so a broken path would show as an extra entry.
    const PlaylistFileResult back = readPlaylistFile(target);
    ASSERT_EQ(back.entries.size(), 1);
    EXPECT_EQ(back.entries[0].path, QStringLiteral("/m/gut.mp3"));
    // Both refused rows are named in one message, not in one each.
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_TRUE(fakes.dialogs.texts()[0].contains(QStringLiteral("Zeilenumbruch")));
    EXPECT_TRUE(fakes.dialogs.texts()[0].contains(QStringLiteral("/m/zwei\n/m/andere.mp3")));
    EXPECT_TRUE(fakes.dialogs.texts()[0].contains(QStringLiteral("/m/drei\r.mp3")));
}

// The lengths are measured beside the window: the command returns at once and the file is written when the
// last title's open has answered; a title whose open never answers counts as unplayable at the deadline.
TEST_F(M3uCommandTest, ExportMeasuresTheLengthsBesideTheWindow)
{
    ASSERT_TRUE(audio::InitOffline(0));
    controls->AktiveListe = 1;
    playlist(1).append({QStringLiteral("Eins"), QStringLiteral("A"), {}, {}, {}, QStringLiteral("/m/1.mp3")});
    playlist(1).append({QStringLiteral("Zwei"), QStringLiteral("B"), {}, {}, {}, QStringLiteral("/m/2.mp3")});
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        const QString target = QDir(settings.DataFolder).filePath(QStringLiteral("langsam%1.m3u").arg(answers));
        fakes.dialogs.fileNames.push_back(target);
        // Where the open is let go later, the usual deadline applies. Where it never answers, 100
        // ms keep the test short.
        StalledOpen slow(answers ? audio::kOpenDeadline : std::chrono::milliseconds(100));
        // Called directly and not through the menu action, because only this way can the opener
        // and the deadline be passed in.
        m3uSpeichern_Click(*controls, slow.open(), slow.deadline());
        EXPECT_FALSE(QFile::exists(target));
        // Two titles but one open so far: the second waits until the first has answered or run out
        // of time.
        ASSERT_TRUE(processEventsUntil([&slow] { return slow.opens() == 1; }));
        // Added while the export is measuring. It must not appear in the file, which holds the
        // rows from the moment of the command.
        playlist(1).append({QStringLiteral("Später"), {}, {}, {}, {}, QStringLiteral("/m/3.mp3")});
        if (answers)
            slow.release(); // the stand-in's second of silence, for each title
        waitForExport();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), answers ? QByteArray("#EXTM3U\r\n#EXTINF:1,A - Eins\r\n/m/1.mp3\r\n"
                                                       "#EXTINF:1,B - Zwei\r\n/m/2.mp3\r\n")
                                          : QByteArray("#EXTM3U\r\n#EXTINF:-1,A - Eins\r\n/m/1.mp3\r\n"
                                                       "#EXTINF:-1,B - Zwei\r\n/m/2.mp3\r\n"))
            << "the rows as they were when the export was asked for";
        EXPECT_TRUE(slow.waitUntilOpened(2));
        // Two opens for two titles; the row added later is not opened at all.
        EXPECT_EQ(slow.opens(), 2);
        // Takes the late row out again, so that the second round also begins with two titles.
        playlist(1).removeAt(3);
    }
    while (audio::Free()) {
    }
}

// A second export while the first still measures supersedes it: only the second file is written.
TEST_F(M3uCommandTest, ANewerExportSupersedesOneStillMeasuring)
{
    controls->AktiveListe = 1;
    playlist(1).append({QStringLiteral("Eins"), QStringLiteral("A"), {}, {}, {}, QStringLiteral("/m/1.mp3")});
    const QString first = QDir(settings.DataFolder).filePath(QStringLiteral("erste.m3u"));
    const QString second = QDir(settings.DataFolder).filePath(QStringLiteral("zweite.m3u"));
    fakes.dialogs.fileNames.push_back(first);
    fakes.dialogs.fileNames.push_back(second);
    // The usual deadline keeps both opens waiting until release(), so the first export cannot end
    // by running out of time.
    StalledOpen slow(audio::kOpenDeadline);
    m3uSpeichern_Click(*controls, slow.open(), slow.deadline());
    m3uSpeichern_Click(*controls, slow.open(), slow.deadline());
    // One title in each export, so two opens mean that both have begun measuring before either
    // gets an answer.
    ASSERT_TRUE(processEventsUntil([&slow] { return slow.opens() == 2; }));
    slow.release();
    waitForExport();
    // The stream of the superseded export must be freed too, although nobody uses its length any
    // more.
    EXPECT_TRUE(slow.waitUntilFreed(2));
    // The condition is never met, so the events run for the full 100 ms. A late write by the first
    // export would happen in that time and be caught below.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
}

// An export that writes its file already is not superseded by a newer one: it ends on its own, and its failure is
// said all the same.
TEST_F(M3uCommandTest, AnExportWritingItsFileEndsOnItsOwn)
{
    controls->AktiveListe = 1; // no rows: nothing to measure, the file is written at once
    // The folder "fehlt" is not there, so this write has to fail while the second one can succeed.
    const QString first = QDir(settings.DataFolder).filePath(QStringLiteral("fehlt/erste.m3u"));
    const QString second = QDir(settings.DataFolder).filePath(QStringLiteral("zweite.m3u"));
    fakes.dialogs.fileNames.push_back(first);
    fakes.dialogs.fileNames.push_back(second);
    m3uSpeichern_Click(*controls);
    m3uSpeichern_Click(*controls);
    waitForExport();
    // An empty list still gives a valid file with just the header line.
    EXPECT_EQ(fileBytes(second), QByteArray("#EXTM3U\r\n"));
    // One message, and it names the first file: the newer export neither silenced the failure nor
    // added one of its own.
    ASSERT_EQ(fakes.dialogs.texts().size(), 1);
    EXPECT_TRUE(fakes.dialogs.texts()[0].startsWith(QStringLiteral("Die Playliste:\n%1\nkonnte nicht gespeichert").arg(first)))
        << fakes.dialogs.texts()[0].toStdString();
}

} // namespace
