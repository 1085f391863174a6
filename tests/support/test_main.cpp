// Test entry: one QApplication for the process, and folders of its own for each test: a private HOME, so that the
// data folder, the settings file and every other user file live in a folder of their own, and a temp folder and a
// runtime folder, so that whatever the test or its children make there (an exit test's child ends without its
// destructors) goes with the test, mounts under them included. Started as a test's child, the executable runs that
// child's work instead (support/child_process.h). A read of a user's file on the window's thread fails the test that
// reaches it (core/windowthreadread.h).
#include "core/filewrites.h"
#include "core/programend.h"
#include "core/windowthreadread.h"
#include "support/child_process.h"
#include "support/events_until.h"
#include "support/test_folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ftw.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

namespace sonavi::test {

QString processTempFolder()
{
    static const QString folder = QDir::tempPath();
    return folder;
}

} // namespace sonavi::test

namespace {

// The mount points at or under folder, deepest first, as the mount table names them.
QStringList mountsUnder(const QString& folder)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray base = QFile::encodeName(QDir::cleanPath(folder));
    QStringList points;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Blanks and backslashes in a mount point are written as octal escapes.
        QByteArray point = fields[4];
        for (qsizetype at = point.indexOf('\\'); at >= 0 && at + 3 < point.size(); at = point.indexOf('\\', at + 1))
            point.replace(at, 4, QByteArray(1, char(point.mid(at + 1, 3).toInt(nullptr, 8))));
        if (point == base || point.startsWith(base + '/'))
            points << QFile::decodeName(point);
    }
    std::sort(points.begin(), points.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return points;
}

// Removes folder and everything in it, by the bytes of the names (a test's file names need not be UTF-8, which Qt's
// removal cannot name); false when something stays.
bool removeTree(const QString& folder)
{
    static bool failed;
    failed = false;
    ::nftw(
        QFile::encodeName(folder).constData(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            if (::remove(path) != 0 && errno != ENOENT)
                failed = true;
            return 0;
        },
        64, FTW_DEPTH | FTW_PHYS);
    return !failed && !QFileInfo::exists(folder);
}

class PrivateFolders : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const sonavi::TestsOwnAccess own;
        savedTemp_ = qgetenv("TMPDIR");
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        base_ = std::make_unique<QTemporaryDir>();
        base_->setAutoRemove(false); // removeTree
        const QString home = base_->filePath(QStringLiteral("home"));
        const QString temp = base_->filePath(QStringLiteral("tmp"));
        const QString runtime = base_->filePath(QStringLiteral("run"));
        for (const QString& folder : {home, temp, runtime})
            QDir().mkpath(folder);
        // Qt takes a runtime folder only when it is its owner's alone.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = QFile::encodeName(home);
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        // Qt keeps the settings folder it found first (its file dialog writes its own settings there): each test's.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, home + QStringLiteral("/.config"));
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qputenv("XDG_DOCUMENTS_DIR", path + "/Documents");
        qputenv("TMPDIR", QFile::encodeName(temp));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // Runs before the test's result is printed: a folder that cannot go fails the test that left it.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const sonavi::TestsOwnAccess own;
        restore("TMPDIR", savedTemp_);
        restore("XDG_RUNTIME_DIR", savedRuntime_);
        // A write the test handed beside the window lands before its folders go, not into their removal.
        if (!sonavi::waitForWritesBeside(sonavi::test::kGenerousWait))
            ADD_FAILURE() << "the writes beside the window were not done in time";
        sonavi::takeFailedWrites(); // the next test starts with none of this one's
        const QString base = base_->path();
        for (const QString& point : mountsUnder(base)) {
            if (::umount2(QFile::encodeName(point).constData(), MNT_DETACH) != 0)
                ADD_FAILURE() << "the test's mount " << point.toStdString() << " stays: " << std::strerror(errno);
        }
        if (!removeTree(base))
            ADD_FAILURE() << "the test's folder " << base.toStdString() << " could not be removed whole";
        base_.reset();
    }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    std::unique_ptr<QTemporaryDir> base_;
    QByteArray savedTemp_;
    QByteArray savedRuntime_;
};

// A test that ends the program in the test's own process leaves the next one a program that has not.
class ProgramEndReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { sonavi::resetProgramEnd(); }
};

void reportWindowThreadAccess(const QString& what, const QString& path, const QString& stack)
{
    ADD_FAILURE() << "window thread: " << what.toStdString() << " of a user's file " << path.toStdString() << "\n"
                  << stack.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::test::processTempFolder(); // before any test sets its own
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto status = sonavi::test::runChildWork(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    sonavi::Application app(argc, argv);
    sonavi::installWindowThreadCheck(reportWindowThreadAccess);
    QApplication::setApplicationName("Sonavi");
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateFolders);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEndReset);
    return RUN_ALL_TESTS();
}
