#pragma once
// For as long as it lives, files made by this process get the given umask; and the mode bits of a file.

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace sonavi::test {

class Umask {
public:
    explicit Umask(mode_t mask) : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};

// Permission bits of the file at path (set-id and sticky bits included); -1 when there is none.
inline int fileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace sonavi::test
