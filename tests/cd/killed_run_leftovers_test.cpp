// What a killed run leaves (the ripper's WAV and lame's working file, a disc image's folder) goes at the next
// start, once the run that made it is gone; a user's file that only looks like one, and what a running program
// holds, stay.
#include "archive/archiveschema.h"
#include "cd/killedrunleftovers.h"
#include "support/cd_image.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "core/leftovernote.h"
#include "core/workingfiles.h"
#include "platform/tags/savecopy.h"
#include "ripper_fixture.h"
#include "soundtools/frmWavZuMp3.h"
#include "support/audio_fixtures.h"
#include "support/events_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sonavi::test {
namespace {

// Work of a run that is then killed, in a child that ends at once (no destructor, no cleanup).
void runKilled(const char* work, const QStringList& arguments)
{
    ASSERT_TRUE(Child(work, arguments).output()) << work;
}

bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(putFile(path, bytes)) << path.toStdString();
}

// A rip killed while lame encodes, in the data folder and the music folder named: its WAV, a WAV noted again
// after it, and lame's working file.
SONAVI_CHILD_WORK(killedRip)
{
    const QString data = arguments.value(0);
    LeftoverNote note(data);
    const bool written = putFile(data + "/TRACK1.WAV", "RIFF") && putFile(data + "/TRACK2.WAV", "RIFF");
    note.add(data + "/TRACK1.WAV");
    ::_exit(!written || createWorkingFile(arguments.value(1) + "/01 - Band - Lied.mp3", note).isEmpty()
                    || !note.add(data + "/TRACK2.WAV")
                ? 1
                : 0);
}

// A run killed with the disc image named first open, its folder under the temporary folder named second.
SONAVI_CHILD_WORK(killedWithDriveOpen)
{
    const audio::CdDrive drive(arguments.value(0), {});
    ::_exit(drive.cdioSource().startsWith(arguments.value(1)) ? 0 : 1);
}

// A save of the file named second killed before its rename, noted in the folder named first: its working file
// is made and half written.
SONAVI_CHILD_WORK(killedSave)
{
    LeftoverNote note(arguments.value(0));
    const QString part = createWorkingFile(arguments.value(1), note);
    ::_exit(!part.isEmpty() && putFile(part, "[Mixer]\r\nUmschalt") ? 0 : 1);
}

// A save of the playlist database named second killed while it fills, in a transaction, the database it builds
// beside it, noted in the folder named first.
SONAVI_CHILD_WORK(killedDatabaseSave)
{
    setWorkingFilesNoteFolder(arguments.value(0));
    createDatabaseFile(arguments.value(1), DatabaseKind::Playlists, nullptr, [](const QSqlDatabase& db, QString*) {
        QSqlDatabase(db).transaction();
        FieldValues row;
        row.set(Field::Titel, QStringLiteral("Lied"));
        for (int i = 0; i < 100; ++i)
            insertRow(db, Table::Player1, row);
        ::_exit(0);
        return true;
    });
    ::_exit(1);
}

// A tag save of the file named second killed while its copy is under way, noted in the folder named first.
SONAVI_CHILD_WORK(killedTagSave)
{
    setWorkingFilesNoteFolder(arguments.value(0));
    platform::tags::SaveCopy save(arguments.value(1));
    save.seek(0);
    save.writeBlock(TagLib::ByteVector("RIFF"));
    ::_exit(QFileInfo(save.changedPath()) != QFileInfo(arguments.value(1)) ? 0 : 1);
}

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

class KilledRunLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(data());
        QDir().mkpath(musik());
        QDir().mkpath(temp());
        tmpdir_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    void TearDown() override { qputenv("TMPDIR", tmpdir_); }
    QString data() const { return dir.filePath("Daten"); }
    QString musik() const { return dir.filePath("Musik"); }
    QString temp() const { return dir.filePath("tmp"); }

    QTemporaryDir dir;
    QByteArray tmpdir_;
};

TEST_F(KilledRunLeftovers, ARipsNotedFilesGoOnceItsProcessIsGone)
{
    const QString wav = data() + "/TRACK1.WAV";
    const QString renewed = data() + "/TRACK2.WAV";
    runKilled("killedRip", {data(), musik()});
    ASSERT_EQ(entries(musik()).size(), 1);
    const QString part = musik() + "/" + entries(musik()).first();
    // After the kill a file is made anew under a noted name: it is not the run's.
    QFile::remove(renewed);
    writeFile(renewed, "des Benutzers");
    // The user's files that only look like the run's; a note of a running program (this one) and its file.
    writeFile(data() + "/TRACK3.WAV", "des Benutzers");
    writeFile(data() + "/.sonavi-leftovers-x-abcdef", "des Benutzers");
    writeFile(musik() + "/.01 - Band - Lied.sonavi-Ab12Cd.mp3", "des Benutzers");
    LeftoverNote running(data());
    writeFile(data() + "/TRACK4.WAV", "RIFF");
    ASSERT_TRUE(running.add(data() + "/TRACK4.WAV"));
    const QStringList kept = QStringList {"TRACK2.WAV", "TRACK3.WAV", "TRACK4.WAV", ".sonavi-leftovers-x-abcdef"};

    removeKilledRunLeftovers(data());
    QStringList left = entries(data());
    EXPECT_EQ(left.filter(".sonavi-leftovers-").size(), 2) << "the running program's note and the user's file";
    for (const QString& name : kept)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(wav));
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(entries(musik()), QStringList {".01 - Band - Lied.sonavi-Ab12Cd.mp3"});

    running.removeAll();
    EXPECT_FALSE(QFile::exists(data() + "/TRACK4.WAV"));
    EXPECT_EQ(entries(data()).filter(".sonavi-leftovers-"), QStringList {".sonavi-leftovers-x-abcdef"});
}

TEST_F(KilledRunLeftovers, AKilledRunsCueFolderGoesAndNoOtherFolder)
{
    const QString cue = makeCdImage(dir.path(), {{75}});
    ASSERT_TRUE(QFile::rename(dir.filePath("disc.bin"), dir.filePath("anders.bin")));
    writeFile(cue, "FILE \"anders.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    runKilled("killedWithDriveOpen", {cue, temp()});
    ASSERT_EQ(entries(temp()).size(), 1) << "the killed run's folder";
    const QString killed = entries(temp()).first();

    // A running program's folder (this one's), folders of other names, and one that holds more than a drive puts
    // there stay.
    const audio::CdDrive running(cue, {});
    ASSERT_TRUE(running.cdioSource().startsWith(temp()));
    const QString dead = QString::number(goneProcessId());
    for (const QString& name : {QString("sonavi-cue-Ab12Cd"), "sonavi-cue-" + dead + "-Ab12C", "sonavi-cue-" + dead,
                                "sonavi-cue-" + dead + "-Ab12Cd"})
        ASSERT_TRUE(QDir(temp()).mkdir(name));
    writeFile(temp() + "/sonavi-cue-" + dead + "-Ab12Cd/meins.txt", "des Benutzers");
    QStringList expected = entries(temp());
    ASSERT_EQ(expected.size(), 6);
    expected.removeOne(killed);

    removeKilledRunLeftovers(data());
    EXPECT_EQ(entries(temp()), expected);
    EXPECT_TRUE(QFile::exists(temp() + "/sonavi-cue-" + dead + "-Ab12Cd/meins.txt"));
    EXPECT_EQ(running.readDisc().state, audio::CdDiscState::Ready);
}

// A conversion of source to target whose lame (a stand-in) fails, its working file noted in dataFolder.
void convertWithFailingLame(const QString& source, const QString& target, const QString& dataFolder)
{
    FakeSeams fakes;
    ASSERT_TRUE(audio::InitOffline(0));
    auto* window = frmWavZuMp3::create(nullptr, dataFolder);
    window->start(source, target, "Lied", 128);
    ASSERT_TRUE(processEventsUntil([&fakes] { return !fakes.processes.started.empty(); }));
    emit fakes.processes.started[0]->finished(1, QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (audio::Free()) {
    }
}

// Every entry below folder, a line each, with a symbolic link's target or a file's bytes.
std::string tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QString line = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            line += " -> " + entry.symLinkTarget();
        else if (entry.isFile())
            line += ": " + QString::fromUtf8(test::fileBytes(entry.filePath()));
        entries << line;
    }
    entries.sort();
    return entries.join('\n').toStdString();
}

// What only looks like a killed run's leftover stays whole, every file in it, at the start, a rip, a conversion and a
// tag save:
// a folder or a note is the program's by what it holds, a working file by the note that names it, not by its name.
// What a killed save left goes.
TEST_F(KilledRunLeftovers, WhatOnlyLooksLikeALeftoverStaysAndALeftoverGoes)
{
    const QString dead = QString::number(goneProcessId());
    const QString folder = temp() + "/sonavi-cue-" + dead + "-Ab12Cd";
    const QString note = data() + "/.sonavi-leftovers-" + dead + "-Ab12Cd";
    const QString usersFile = musik() + "/lied.wav";
    const QString cue = makeCdImage(dir.path(), {{75}});
    ASSERT_TRUE(QFile::rename(dir.filePath("disc.bin"), dir.filePath("anders.bin")));
    writeFile(cue, "FILE \"anders.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    const auto sheetAndLink = [&](const QString& into) {
        ASSERT_TRUE(QDir().mkpath(into));
        writeFile(into + "/disc.cue", "FILE \"disc.bin\" BINARY\n");
        ASSERT_TRUE(QFile::link(usersFile, into + "/disc.bin"));
    };
    const QString ini = data() + "/sonavi.ini";
    const QString rip = musik() + "/01 - Band - Lied.mp3";
    const QString converted = musik() + "/Lied.mp3";
    // A save killed before its rename: its working file is made and half written.
    const auto killedSave = [&](const QString& target) { runKilled("killedSave", {data(), target}); };
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> act; // what runs on what make left: the start's sweep where there is none
        bool madeGoes = false;     // what make left goes; else everything stays
    } cases[] = {
        {"a look-alike folder with a file of the user's keeps every file",
         [&] {
             sheetAndLink(folder);
             writeFile(folder + "/meins.txt", "des Benutzers");
         }},
        {"a look-alike folder with just a sheet and a link stays", [&] { sheetAndLink(folder); }},
        {"a killed run's folder that the user added a file to keeps every file",
         [&] {
             runKilled("killedWithDriveOpen", {cue, temp()});
             const QStringList made = QDir(temp()).entryList({"sonavi-cue-*"}, QDir::Dirs | QDir::Hidden);
             ASSERT_EQ(made.size(), 1);
             writeFile(temp() + "/" + made.first() + "/meins.txt", "des Benutzers");
         }},
        {"a note-named file that is no note stays", [&] { writeFile(note, "des Benutzers\n"); }},
        {"a note-named file whose lines name a file of the user's stays, and the file too",
         [&] {
             // Lines as a note has them, but not its first line.
             LeftoverNote written(data() + "/Schreiben");
             ASSERT_TRUE(QDir().mkpath(data() + "/Schreiben"));
             ASSERT_TRUE(written.add(usersFile));
             const QStringList notes =
                 QDir(data() + "/Schreiben").entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden);
             ASSERT_EQ(notes.size(), 1);
             const QByteArray lines = test::fileBytes(data() + "/Schreiben/" + notes.first());
             writeFile(note, lines.mid(lines.indexOf('\n') + 1));
             ASSERT_TRUE(QFile::remove(data() + "/Schreiben/" + notes.first()));
             ASSERT_TRUE(QDir(data()).rmdir("Schreiben"));
         }},
        {"a user's file named like the settings' working file stays",
         [&] {
             writeFile(ini, "[Mixer]\r\n");
             writeFile(data() + "/.sonavi.sonavi-Ab12Cd.ini", "des Benutzers");
         }},
        {"a user's file named like a rip's working file stays at the rip",
         [&] { writeFile(musik() + "/.01 - Band - Lied.sonavi-Ab12Cd.mp3", "des Benutzers"); },
         [&] {
             // What the rip of that row does before lame starts, and after lame failed.
             LeftoverNote row(data());
             ASSERT_FALSE(createWorkingFile(rip, row).isEmpty());
             row.removeAll();
         }},
        {"a user's file named like a conversion's working file stays at the conversion",
         [&] {
             ASSERT_TRUE(writeWav(musik() + "/Lied.wav", sine(0.2, 440)));
             writeFile(musik() + "/.Lied.sonavi-Ab12Cd.mp3", "des Benutzers");
         },
         [&] { convertWithFailingLame(musik() + "/Lied.wav", converted, data()); }},
        {"a user's file named like a tag save's copy stays at a save of its file", [] {},
         [&] {
             // The user's file saved with the bytes it has.
             setWorkingFilesNoteFolder(data());
             platform::tags::SaveCopy save(usersFile);
             save.seek(0);
             save.writeBlock(TagLib::ByteVector("RIFF"));
             EXPECT_TRUE(save.replaceOriginal(nullptr));
         }},
        {"a killed save's working file goes", [&] { killedSave(ini); }, {}, true},
        {"a killed save of a playlist database goes, and nothing of SQLite's stays beside it",
         [&] { runKilled("killedDatabaseSave", {data(), musik() + "/Liste.wil"}); }, {}, true},
        {"a killed tag save's copy goes", [&] { runKilled("killedTagSave", {data(), usersFile}); }, {}, true},
        {"a killed save's working file goes, also of a target whose extension is six X's",
         [&] { killedSave(data() + "/Liste.XXXXXX"); }, {}, true},
    };
    for (const auto& c : cases) {
        QDir(temp()).removeRecursively();
        QDir(data()).removeRecursively();
        QDir(musik()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(temp()) && QDir().mkpath(data()) && QDir().mkpath(musik()));
        writeFile(usersFile, "RIFF des Benutzers");
        // The user's files named like the working files of a save of a playlist database and of a tag save.
        for (const char* name : {".Liste.wil.Ab12Cd", ".Liste.wil.Ab12Cd-journal", ".Liste.sonavi-Ab12Cd.wil",
                                 ".lied.wav.Ab12Cd.sonavi-save"})
            writeFile(musik() + "/" + name, "des Benutzers");
        const std::string unmade = tree(dir.path());
        c.make();
        const std::string before = tree(dir.path());

        if (c.act)
            c.act();
        else
            removeKilledRunLeftovers(data());
        EXPECT_EQ(tree(dir.path()), c.madeGoes ? unmade : before) << c.name;
    }
    setWorkingFilesNoteFolder({});
}

// The ripper notes its WAV and lame's file while they exist: a run killed while lame encodes leaves them to the
// next start, and a run that ends leaves no note. A file of the user's named as the row's WAV stays.
TEST_F(RipperWindowTest, ARipKilledWhileLameEncodesLeavesItsFilesToTheNextStart)
{
    open({{75}});
    const QString users = data + "/TRACK1.WAV";
    ripperWrite(users, "RIFF des Benutzers");
    window->tracks.setChecked(0, true);
    click(7);
    const QString part = fakes.processes.calls.at(0).arguments.last();
    const QString wav = ripperWav(fakes, 0);
    ASSERT_TRUE(QFile::exists(wav));
    ASSERT_TRUE(QFile::exists(part));
    const QStringList notes = QDir(data).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(notes.size(), 1);
    removeKilledRunLeftovers(data);
    EXPECT_TRUE(QFile::exists(wav)) << "the run is alive";

    // This run stands for the killed one: its note, under the id of a process that is gone.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QString killed = notes.first();
    killed.replace(".sonavi-leftovers-" + pid + "-", ".sonavi-leftovers-" + QString::number(goneProcessId()) + "-");
    ASSERT_TRUE(QFile::copy(data + "/" + notes.first(), data + "/" + killed));
    removeKilledRunLeftovers(data);
    EXPECT_FALSE(QFile::exists(wav));
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(data + "/" + killed));
    EXPECT_EQ(fileBytes(users), "RIFF des Benutzers");

    window->close();
    window.reset();
    ripperSettle();
    EXPECT_TRUE(QDir(data).entryList({".sonavi-leftovers-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace sonavi::test
