// The move into the trash of the file's own file system: an info file under a name of its own first, then the file;
// a trash that cannot take the file answers at once with the reason and leaves the file whole where it was.
#include "core/trash.h"
#include "support/events_until.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <future>
#include <thread>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Moved {
    bool moved = false;
    QString error;
    QString trashed;
};

// The move on a thread of its own, as the window has it done: nullopt when it has not answered in a generous while.
std::optional<Moved> moveBeside(const QString& path)
{
    auto answer = std::make_shared<std::promise<Moved>>();
    std::future<Moved> moved = answer->get_future();
    std::thread([answer, path] {
        Moved m;
        m.moved = moveToTrashChecked(path, &m.error, &m.trashed);
        answer->set_value(m);
    }).detach();
    if (moved.wait_for(kGenerousWait) != std::future_status::ready)
        return std::nullopt;
    return moved.get();
}

} // namespace

TEST(Trash, AFileGoesUnderANameOfItsOwnWithItsInfoAndComesBack)
{
    FullDisk disk;
    FULL_DISK_OR_SKIP(disk);
    const QString trash = disk.path() + QStringLiteral("/.Trash-") + QString::number(::getuid());
    const QString first = disk.path() + QStringLiteral("/a/x.mp3");
    const QString second = disk.path() + QStringLiteral("/b ü/x.mp3");
    ASSERT_TRUE(writeFile(first, "erste"));
    ASSERT_TRUE(writeFile(second, "zweite"));
    ASSERT_TRUE(writeFile(trash + QStringLiteral("/files/x.2.mp3"), "ohne Info")); // a name taken without its info

    QString error;
    QString trashed;
    ASSERT_TRUE(moveToTrashChecked(first, &error, &trashed)) << error.toStdString();
    EXPECT_EQ(trashed, trash + QStringLiteral("/files/x.mp3"));
    ASSERT_TRUE(moveToTrashChecked(second, &error, &trashed)) << error.toStdString();
    EXPECT_EQ(trashed, trash + QStringLiteral("/files/x.3.mp3"));
    EXPECT_EQ(readAll(trashed), "zweite");
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(readAll(trash + QStringLiteral("/files/x.2.mp3")), "ohne Info");
    EXPECT_EQ(QDir(trash + QStringLiteral("/info")).entryList(QDir::Files),
              (QStringList {"x.3.mp3.trashinfo", "x.mp3.trashinfo"}));
    const QByteArray info = readAll(trash + QStringLiteral("/info/x.3.mp3.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(disk.path()) + "/b%20%C3%BC/x.mp3\n"
                                "DeletionDate="))
        << info.toStdString();
    EXPECT_TRUE(info.endsWith('\n'));

    // Back where it was, without its info; not over a file that stands there meanwhile.
    ASSERT_TRUE(writeFile(first, "neu"));
    EXPECT_FALSE(restoreFromTrash(trash + QStringLiteral("/files/x.mp3"), first));
    EXPECT_EQ(readAll(first), "neu");
    ASSERT_TRUE(restoreFromTrash(trashed, second));
    EXPECT_EQ(readAll(second), "zweite");
    EXPECT_FALSE(QFile::exists(trash + QStringLiteral("/info/x.3.mp3.trashinfo")));
}

// No free inode, no space, a read-only file system: with the trash's folders there or without them, the move
// answers, says why and leaves the file whole where it was and nothing of it in the trash.
TEST(Trash, ATrashThatCannotTakeTheFileAnswersAtOnceWithTheReason)
{
    enum class Lack { Inode, Space, Writing };
    const struct {
        const char* what;
        Lack lack;
        bool trashThere;
        QString error;
    } cases[] = {
        {"no inode", Lack::Inode, true, "Der Datenträger kann keine weiteren Dateien aufnehmen"},
        {"no inode for the trash", Lack::Inode, false,
         "Auf dem Datenträger der Datei kann kein Papierkorb angelegt werden (Der Datenträger kann keine weiteren "
         "Dateien aufnehmen)"},
        {"no space", Lack::Space, true, "Der Datenträger ist voll"},
        {"read-only", Lack::Writing, true, "Der Datenträger ist schreibgeschützt"},
        {"read-only without a trash", Lack::Writing, false,
         "Auf dem Datenträger der Datei kann kein Papierkorb angelegt werden (Der Datenträger ist schreibgeschützt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FullDisk disk({}, 512, 64);
        FULL_DISK_OR_SKIP(disk);
        const QString file = disk.path() + QStringLiteral("/Musik/x.mp3");
        const QByteArray bytes(5000, 'm');
        ASSERT_TRUE(writeFile(file, bytes));
        const QString trash = disk.path() + QStringLiteral("/.Trash-") + QString::number(::getuid());
        if (c.trashThere) {
            ASSERT_TRUE(QDir().mkpath(trash + QStringLiteral("/files")));
            ASSERT_TRUE(QDir().mkpath(trash + QStringLiteral("/info")));
        }
        switch (c.lack) {
        case Lack::Inode:
            disk.takeInodes();
            break;
        case Lack::Space:
            disk.fill(0);
            break;
        case Lack::Writing:
            disk.makeReadOnly();
            break;
        }
        const std::optional<Moved> moved = moveBeside(file);
        ASSERT_TRUE(moved) << "the move did not answer";
        EXPECT_FALSE(moved->moved);
        EXPECT_EQ(moved->error, c.error);
        EXPECT_EQ(readAll(file), bytes);
        EXPECT_TRUE(QDir(trash + QStringLiteral("/info")).isEmpty());
        EXPECT_TRUE(QDir(trash + QStringLiteral("/files")).isEmpty());
    }
}
