// A file that the program rewrites stays the user's file: every name of a hard link sees the new content, its
// owner, group, mode, ACL and extended attributes stay, a new file gets what its folder grants, a link that leads
// nowhere is refused and stays, and what a killed write leaves goes at the next start, a write in place finished.
#include "archive/archiveschema.h"
#include "core/diskflush.h"
#include "core/filewrites.h"
#include "core/leftovernote.h"
#include "core/settings.h"
#include "core/writewholefile.h"
#include "soundtools/wavwriter.h"
#include "support/acl_bytes.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/umask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

struct Writer {
    const char* what;
    // Writes the file at path; the bytes it wrote can be told by mark.
    std::function<bool(const QString& path, const QByteArray& mark, QString* error)> write;
};

// Every writer that rewrites a whole file; the settings' through WriteINI, with the mark as its value.
std::vector<Writer> writers(const QString& noteFolder)
{
    return {
        {"whole file", [](const QString& p, const QByteArray& m, QString* e) { return writeWholeFile(p, m, e); }},
        {"through a working file",
         [noteFolder](const QString& p, const QByteArray& m, QString* e) {
             return writeWholeFileThroughWorkingFile(p, m, noteFolder, e);
         }},
        {"settings",
         [](const QString& p, const QByteArray& m, QString* e) {
             // Written beside the window: a failure is named at the end.
             WriteINI(QStringLiteral("Mixer"), QStringLiteral("Wert"), QString::fromLatin1(m), p);
             waitForWritesBeside(kGenerousWait);
             const QList<FailedWrite> failed = takeFailedWrites();
             if (e && !failed.isEmpty())
                 *e = failed[0].reason;
             return failed.isEmpty();
         }},
        {"copy",
         [noteFolder](const QString& p, const QByteArray& m, QString*) {
             const QString source = noteFolder + QStringLiteral("/quelle");
             return writeWholeFile(source, m) && copyWholeFile(source, p);
         }},
    };
}

struct stat inodeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The working files of this process are noted in a folder of the test's for as long as this lives.
class NotedIn {
public:
    explicit NotedIn(const QString& folder) { setWorkingFilesNoteFolder(folder); }
    ~NotedIn() { setWorkingFilesNoteFolder({}); }
};

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(KeptFile, AFileWithTwoNamesHasTheNewContentUnderBoth)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("daten"));
    ASSERT_TRUE(QDir().mkpath(data));
    const NotedIn noted(data);
    for (const Writer& w : writers(data)) {
        SCOPED_TRACE(w.what);
        const QString one = dir.filePath(QStringLiteral("lib/liste.m3u"));
        const QString two = dir.filePath(QStringLiteral("dl/liste.m3u"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(one).path()) && QDir().mkpath(QFileInfo(two).path()));
        QFile::remove(one);
        QFile::remove(two);
        ASSERT_TRUE(writeWholeFile(one, "alt"));
        ASSERT_EQ(::link(QFile::encodeName(one).constData(), QFile::encodeName(two).constData()), 0);
        QString error;
        ASSERT_TRUE(w.write(one, "neu-" + QByteArray(w.what), &error)) << error.toStdString();
        EXPECT_TRUE(fileBytes(one).contains("neu-" + QByteArray(w.what)));
        EXPECT_EQ(fileBytes(two), fileBytes(one));
        EXPECT_EQ(inodeOf(one).st_nlink, 2u);
        EXPECT_EQ(inodeOf(one).st_ino, inodeOf(two).st_ino);
        EXPECT_EQ(namesIn(QFileInfo(one).path()), QStringList {QStringLiteral("liste.m3u")}) << "no copy stays";
        EXPECT_EQ(namesIn(data).filter(QStringLiteral("leftovers")), QStringList()) << "no note stays";
    }
}

// Without a note a kill part way could not be finished: the write says so and leaves both names as they were.
TEST(KeptFile, AFileWithTwoNamesIsLeftWhereNoNoteCanBeKept)
{
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("a.m3u"));
    const QString two = dir.filePath(QStringLiteral("b.m3u"));
    ASSERT_TRUE(writeWholeFile(one, "alt"));
    ASSERT_EQ(::link(QFile::encodeName(one).constData(), QFile::encodeName(two).constData()), 0);
    QString error;
    EXPECT_FALSE(writeWholeFile(one, "neu", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mehrere Namen"))) << error.toStdString();
    EXPECT_EQ(fileBytes(one), "alt");
    EXPECT_EQ(fileBytes(two), "alt");
    EXPECT_EQ(inodeOf(one).st_nlink, 2u);
}

TEST(KeptFile, OwnerGroupModeAclAndAttributesStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another account and group needs the superuser";
    QTemporaryDir dir;
    const NotedIn noted(dir.path());
    const QByteArray acl = aclBytes({{AclUser, 6, 65534}}, 6); // user:nobody:rw-
    for (const Writer& w : writers(dir.path())) {
        SCOPED_TRACE(w.what);
        const QString path = dir.filePath(QStringLiteral("sonavi.ini"));
        QFile::remove(path);
        ASSERT_TRUE(writeWholeFile(path, "alt"));
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chown(name.constData(), 1234, 2345), 0);
        ASSERT_EQ(::chmod(name.constData(), 0640), 0);
        ASSERT_TRUE(setAttribute(path, "system.posix_acl_access", acl)) << "no ACLs here";
        const bool attributes = setAttribute(path, "user.origin", "dl");
        QString error;
        ASSERT_TRUE(w.write(path, "neu", &error)) << error.toStdString();
        ASSERT_TRUE(fileBytes(path).contains("neu"));
        const struct stat info = inodeOf(path);
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 2345u);
        EXPECT_EQ(info.st_mode & 07777, 0660u) << "the mode's group bits are the ACL's mask";
        EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl);
        if (attributes)
            EXPECT_EQ(attribute(path, "user.origin"), "dl");
    }
}

// A folder shared with a group by a default ACL: a new file's mask is what the ACL grants, whatever the umask.
TEST(KeptFile, ANewFileTakesTheRightsItsFolderGrants)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("geteilt"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QByteArray groupRw = aclBytes({{AclGroup, 7, 100}}, 7);
    ASSERT_TRUE(setAttribute(shared, "system.posix_acl_default", groupRw)) << "no default ACLs here";
    const NotedIn noted(dir.path());
    std::vector<Writer> all = writers(dir.path());
    all.push_back({"archive database", [](const QString& p, const QByteArray&, QString*) {
                       return createDatabaseFile(p, DatabaseKind::Archive);
                   }});
    all.push_back({"playlist database", [](const QString& p, const QByteArray&, QString*) {
                       return createDatabaseFile(p, DatabaseKind::Playlists);
                   }});
    for (const mode_t mask : {022, 077}) {
        const Umask umask(mask);
        for (const Writer& w : all) {
            SCOPED_TRACE(std::string(w.what) + " under umask " + std::to_string(mask));
            const QString path = shared + QStringLiteral("/neu.dat");
            QFile::remove(path);
            QString error;
            ASSERT_TRUE(w.write(path, "neu", &error)) << error.toStdString();
            EXPECT_EQ(aclMask(path), 6) << "rw-";
        }
    }
}

TEST(KeptFile, ALinkThatLeadsNowhereIsRefusedAndStaysALink)
{
    QTemporaryDir dir;
    const NotedIn noted(dir.path());
    const QString loop = dir.filePath(QStringLiteral("x.ini"));
    ASSERT_TRUE(QFile::link(loop, loop));
    // A chain longer than any writer follows.
    const QString chain = dir.filePath(QStringLiteral("kette0"));
    ASSERT_TRUE(writeWholeFile(dir.filePath(QStringLiteral("kette45")), "Ende"));
    for (int i = 0; i < 45; ++i)
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("kette%1").arg(i + 1)),
                                dir.filePath(QStringLiteral("kette%1").arg(i))));
    for (const Writer& w : writers(dir.path())) {
        SCOPED_TRACE(w.what);
        for (const QString& path : {loop, chain}) {
            QString error;
            EXPECT_FALSE(w.write(path, "neu", &error));
            if (!error.isEmpty())
                EXPECT_TRUE(error.contains(QStringLiteral("im Kreis"))) << error.toStdString();
            EXPECT_TRUE(QFileInfo(path).isSymLink());
        }
        EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("kette45"))), "Ende");
    }
}

namespace {

// A write killed at its flush: of the working file (argument 3 "Arbeitsdatei"), or of the file itself part way
// through a write in place ("Ziel": the file is cut short first). Arguments: note folder, target, content, and
// "WAV" (argument 4) for the WAV writer's file instead.
SONAVI_CHILD_WORK(killedAtFlush)
{
    setWorkingFilesNoteFolder(arguments.value(0));
    const QString target = QFileInfo(arguments.value(1)).canonicalFilePath();
    const bool atTarget = arguments.value(3) == QLatin1String("Ziel");
    standInForFlush([target, atTarget](int fd) {
        const QString open = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
        if (atTarget && open == target) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, 2);
            ::_exit(9);
        }
        if (!atTarget && QFileInfo(open).fileName().startsWith(u'.') && !open.contains(QLatin1String("leftovers")))
            ::_exit(9);
        return realFlushToDisk(fd);
    });
    if (arguments.value(4) == QLatin1String("WAV")) {
        WaveFileWriter wav;
        wav.openTarget(arguments.value(1), nullptr);
        wav.finish();
    } else {
        writeWholeFile(arguments.value(1), arguments.value(2).toUtf8());
    }
    return 1;
}

} // namespace

TEST(KeptFile, WhatAKilledWriteLeavesGoesAtTheNextStart)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("daten"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString path = dir.filePath(QStringLiteral("meta.dat"));
    ASSERT_TRUE(writeWholeFile(path, "alt"));
    for (const QString writer : {QStringLiteral("whole file"), QStringLiteral("WAV")}) {
        SCOPED_TRACE(writer.toStdString());
        Child killed("killedAtFlush", {data, path, QStringLiteral("neu"), QStringLiteral("Arbeitsdatei"), writer});
        EXPECT_EQ(killed.wait(), std::optional<int>(9 << 8));
        EXPECT_EQ(namesIn(dir.path()).size(), 3) << "the file, the data folder and a working file";

        removeLeftoversOfGoneRuns(data);
        EXPECT_EQ(namesIn(dir.path()), QStringList({QStringLiteral("daten"), QStringLiteral("meta.dat")}));
        EXPECT_EQ(namesIn(data), QStringList());
        EXPECT_EQ(fileBytes(path), "alt");
    }
}

TEST(KeptFile, AWriteInPlaceKilledPartWayIsFinishedAtTheNextStart)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("daten"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString one = dir.filePath(QStringLiteral("a.m3u"));
    const QString two = dir.filePath(QStringLiteral("b.m3u"));
    ASSERT_TRUE(writeWholeFile(one, "alter Inhalt"));
    ASSERT_EQ(::link(QFile::encodeName(one).constData(), QFile::encodeName(two).constData()), 0);
    Child killed("killedAtFlush", {data, one, QStringLiteral("neuer Inhalt"), QStringLiteral("Ziel")});
    EXPECT_EQ(killed.wait(), std::optional<int>(9 << 8));
    ASSERT_EQ(fileBytes(one).size(), 2) << "the write in place stopped part way";

    removeLeftoversOfGoneRuns(data);
    EXPECT_EQ(fileBytes(one), "neuer Inhalt");
    EXPECT_EQ(fileBytes(two), "neuer Inhalt");
    EXPECT_EQ(inodeOf(one).st_nlink, 2u);
    EXPECT_EQ(namesIn(dir.path()),
              QStringList({QStringLiteral("a.m3u"), QStringLiteral("b.m3u"), QStringLiteral("daten")}));
    EXPECT_EQ(namesIn(data), QStringList());
}
