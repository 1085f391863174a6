#pragma once
// A real file system that fills: a small tmpfs mounted on a folder for as long as the object lives (this needs
// root, as the tests and CI run). fill() takes its space away down to what is asked, release() gives it back;
// takeInodes() leaves room but no file to be made, makeReadOnly() leaves nothing to be written.
// Where no tmpfs can be mounted, FULL_DISK_OR_SKIP skips the test and says why.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sonavi::test {

class FullDisk {
public:
    // A tmpfs of kib KiB on path (made when missing), or on a fresh folder of its own when path is empty; with
    // inodes > 0, for that many files and folders at most (its root among them).
    explicit FullDisk(const QString& path = {}, int kib = 1024, int inodes = 0)
        : kib_(kib)
    {
        if (path.isEmpty()) {
            own_ = std::make_unique<QTemporaryDir>();
            path_ = own_->path();
        } else {
            path_ = path;
            QDir().mkpath(path_);
        }
        options_ = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (inodes > 0)
            options_ += ",nr_inodes=" + QByteArray::number(inodes);
        if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options_.constData()) == 0)
            mounted_ = true;
        else
            whyNot_ = QStringLiteral("Kein tmpfs für den vollen Datenträger: mount: %1 (braucht root)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    QString path() const { return path_; }

    // Takes the free space away until no more than leave bytes are left (tmpfs counts whole pages). Only ever
    // inside the small tmpfs this object mounted, and never more than its size: a filler anywhere else would fill
    // a disk others share.
    void fill(qint64 leave = 0)
    {
        ASSERT_TRUE(mountedHere()) << "no tmpfs of this test on " << path_.toStdString();
        release();
        const QByteArray filler = QFile::encodeName(path_ + QStringLiteral("/.filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const QByteArray block(4096, 'x');
        for (qint64 blocks = qint64(kib_) / 4 + 1;
             blocks > 0 && ::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0; --blocks) {
        }
        if (leave > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            EXPECT_EQ(::ftruncate(fd, std::max<off_t>(0, size - ((leave + 4095) / 4096) * 4096)), 0);
        }
        ::close(fd);
    }
    void release() { ::unlink(QFile::encodeName(path_ + QStringLiteral("/.filler")).constData()); }
    // Makes empty files until no more can be made: space is left, but no inode (a tmpfs made with inodes).
    void takeInodes()
    {
        ASSERT_TRUE(mountedHere()) << "no tmpfs of this test on " << path_.toStdString();
        for (int i = 0; i < 1 << 16; ++i) {
            const QByteArray name = QFile::encodeName(path_ + QStringLiteral("/.inode%1").arg(i));
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) {
                ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
                return;
            }
            ::close(fd);
        }
        FAIL() << "the tmpfs was made without a limit of inodes";
    }
    // Mounts the tmpfs again, read-only.
    void makeReadOnly()
    {
        ASSERT_TRUE(mountedHere()) << "no tmpfs of this test on " << path_.toStdString();
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                          options_.constData()),
                  0)
            << std::strerror(errno);
    }
    qint64 freeBytes() const
    {
        struct statvfs info {};
        return ::statvfs(QFile::encodeName(path_).constData(), &info) == 0
                   ? static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize)
                   : -1;
    }

private:
    bool mountedHere() const
    {
        struct statfs info {};
        return mounted_ && ::statfs(QFile::encodeName(path_).constData(), &info) == 0
               && info.f_type == TMPFS_MAGIC && static_cast<qint64>(info.f_blocks) * info.f_bsize <= qint64(kib_) * 1024;
    }

    int kib_;
    QByteArray options_;
    std::unique_ptr<QTemporaryDir> own_;
    QString path_;
    QString whyNot_;
    bool mounted_ = false;
};

// The space a full-disk case leaves: none, or a little, so that a write fails partway.
enum class SpaceLeft { Nothing, ALittle };
inline qint64 bytesLeft(SpaceLeft left)
{
    return left == SpaceLeft::Nothing ? 0 : 8 * 1024;
}
inline const char* spaceLeftName(SpaceLeft left)
{
    return left == SpaceLeft::Nothing ? "nichts frei" : "wenig frei";
}

} // namespace sonavi::test

#define FULL_DISK_OR_SKIP(disk)                                                                                        \
    if (!(disk).mounted())                                                                                             \
    GTEST_SKIP() << (disk).whyNot().toStdString()
