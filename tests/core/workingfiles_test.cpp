// Files finished under a temporary name get the mode a new file gets under the umask, or keep the mode of the
// file they replace; the names of the program's working files.
#include "archive/archiveschema.h"
#include "core/leftovernote.h"
#include "core/workingfiles.h"
#include "core/writewholefile.h"
#include "soundtools/wavwriter.h"
#include "support/failing_read.h"
#include "support/file_bytes.h"
#include "support/umask.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

TEST(WorkingFiles, AFinishedFileHasTheModeOfANewFileOrOfTheFileItReplaces)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("quelle.mp3"));
    ASSERT_TRUE(writeWholeFile(source, "Quelle"));
    const struct {
        const char* what;
        bool replaces; // the writer replaces an existing file (the archive database is only ever made new)
        std::function<bool(const QString&)> write;
    } writers[] = {
        {"whole file", true, [](const QString& path) { return writeWholeFile(path, "neu"); }},
        {"whole file through a working file (settings)", true,
         [&dir](const QString& path) { return writeWholeFileThroughWorkingFile(path, "neu", dir.path()); }},
        {"copy (exports)", true, [&](const QString& path) { return copyWholeFile(source, path); }},
        {"WAV writer (converter, rip)", true,
         [](const QString& path) {
             WaveFileWriter writer;
             return writer.openTarget(path, nullptr) && writer.finish();
         }},
        {"archive database", false,
         [](const QString& path) { return createDatabaseFile(path, DatabaseKind::Archive); }},
        {"renamed by hand", true,
         [&](const QString& path) {
             const QString part = dir.filePath(QStringLiteral("teil"));
             QFile::remove(part);
             QFile file(part);
             return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                    giveTargetMode(part, path) && (!QFile::exists(path) || QFile::remove(path)) &&
                    QFile::rename(part, path);
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        const QString target = dir.filePath(QStringLiteral("ziel"));
        for (const mode_t mask : {022, 027, 002}) {
            SCOPED_TRACE(mask);
            Umask umask(mask);
            QFile::remove(target);
            ASSERT_TRUE(w.write(target));
            EXPECT_EQ(fileMode(target), int(0666 & ~mask)) << std::oct << fileMode(target);
        }
        if (!w.replaces)
            continue;
        const Umask umask(022);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
        ASSERT_TRUE(w.write(target));
        EXPECT_EQ(fileMode(target), 0604) << std::oct << fileMode(target);
    }
}

TEST(WorkingFiles, NamesAreHiddenMarkedAndWithinTheNameLimit)
{
    const QString folder = QStringLiteral("/musik/");
    const struct {
        QString target;
        bool cut; // the base name is cut to keep the working file's name within 255 bytes
    } cases[] = {
        {folder + QStringLiteral("01 - Band - Lied.mp3"), false},
        {folder + QString(240, QLatin1Char('a')) + QStringLiteral(".mp3"), true},
        {folder + QString(120, QChar(0x00FC)) + QStringLiteral(".mp3"), true}, // two bytes each
        {folder + QStringLiteral("Lied.") + QString(240, QLatin1Char('e')), true}, // an extension past the room
        {folder + QStringLiteral("Lied.") + QString(130, QChar(0x00FC)), true},
        {folder + QStringLiteral("ohne Endung"), false},
        {folder + QStringLiteral("Zeile\nUmbruch.mp3"), false},
        {folder + QStringLiteral("Zeile\n"), false},
        {folder + QStringLiteral("Lied."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const QString pattern = workingFileTemplate(c.target);
        const QString name = pattern.mid(folder.size()).replace(QStringLiteral("XXXXXX"), QStringLiteral("aB3dEf"));
        EXPECT_TRUE(pattern.startsWith(folder + QLatin1Char('.')));
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
        EXPECT_EQ(name.endsWith(QStringLiteral(".mp3")), c.target.endsWith(QStringLiteral(".mp3")));
        EXPECT_EQ(name.contains(c.target.mid(folder.size()).section(QLatin1Char('.'), 0, 0)), !c.cut);
        EXPECT_TRUE(isWorkingFileName(name));
        EXPECT_TRUE(isWorkingFileOf(name, c.target));
        EXPECT_FALSE(isWorkingFileOf(name, folder + QStringLiteral("02 - Band - Lied.mp3")));
    }
    // Targets whose names differ only at their end have working files of their own.
    for (const auto& [one, other] : {std::pair {"Lied", "Lied."}, {"Lied.", "Lied.."}, {"Lied.mp3", "Lied..mp3"},
                                     {"Lied", "Lied\n"}}) {
        QString oneName = workingFileTemplate(folder + one).mid(folder.size());
        QString otherName = workingFileTemplate(folder + other).mid(folder.size());
        EXPECT_FALSE(isWorkingFileOf(oneName.replace("XXXXXX", "aB3dEf"), folder + other)) << one;
        EXPECT_FALSE(isWorkingFileOf(otherName.replace("XXXXXX", "aB3dEf"), folder + one)) << other;
    }
    // A made working file is named as its target's, also where the target's extension looks like the placeholder.
    QTemporaryDir made;
    for (const char* name : {"Lied.mp3", "Lied.XXXXXX", "XXXXXX"}) {
        LeftoverNote note(made.path());
        const QString working = createWorkingFile(made.filePath(QString::fromLatin1(name)), note);
        EXPECT_TRUE(isWorkingFileOf(QFileInfo(working).fileName(), made.filePath(QString::fromLatin1(name))))
            << working.toStdString();
        note.removeAll();
    }
    // Look-alikes of a user's own: not the program's.
    for (const char* name : {".Lied.mp3.backup", ".Lied.sicher.mp3", ".Lied.abcdef.mp3", "Lied.sonavi-aB3dEf.mp3",
                             ".Lied.sonavi-aB3dE.mp3"}) {
        EXPECT_FALSE(isWorkingFileName(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(isWorkingFileOf(QString::fromLatin1(name), folder + QStringLiteral("Lied.mp3"))) << name;
    }
}

// A copy (an export's, the recorder's save) is whole or none: a read that fails or ends early, or a source that is
// no regular file, leaves an earlier target byte for byte.
TEST(WorkingFiles, ACopyIsWholeOrLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("quelle.mp3"));
    const QString target = dir.filePath(QStringLiteral("ziel.mp3"));
    const QString pipe = dir.filePath(QStringLiteral("rohr.mp3"));
    ASSERT_TRUE(writeWholeFile(source, QByteArray(3 << 20, 'q')));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const FailingRead::How how : {FailingRead::How::Error, FailingRead::How::EarlyEnd}) {
        ASSERT_TRUE(writeWholeFile(target, "alt"));
        const FailingRead bad(source, (2 << 20) + 5, how);
        EXPECT_FALSE(copyWholeFile(source, target));
        EXPECT_GT(bad.failures(), 0);
        EXPECT_EQ(readAll(target), "alt");
    }
    EXPECT_FALSE(copyWholeFile(pipe, target));
    EXPECT_EQ(readAll(target), "alt");
    ASSERT_TRUE(copyWholeFile(source, target));
    EXPECT_EQ(readAll(target), readAll(source));
}
