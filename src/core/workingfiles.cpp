#include "core/workingfiles.h"

#include "core/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace sonavi {

namespace {

const QString kMarker = QStringLiteral(".sonavi-");
constexpr int kPlaceholder = 6; // QTemporaryFile's "XXXXXX"
constexpr int kMaxNameBytes = 255;

#ifdef Q_OS_UNIX
mode_t processUmask()
{
    // Read where the kernel tells it: setting the umask to read it back is not safe while other threads
    // create files.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}
#endif

QString suffixOf(const QFileInfo& target)
{
    return target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
}

// "." + target's name without its extension, cut where the working file's name would pass 255 bytes, + marker.
QString workingStem(const QFileInfo& target)
{
    const qsizetype room = kMaxNameBytes - 1 - kMarker.size() - kPlaceholder - suffixOf(target).toUtf8().size();
    return QLatin1Char('.') + cutTextToBytes(target.completeBaseName(), int(room)) + kMarker;
}

bool isPlaceholderText(QStringView text)
{
    return text.size() == kPlaceholder && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.isDigit() || (c.unicode() < 128 && c.isLetter());
           });
}

} // namespace

bool giveTargetMode(const QString& file, const QString& target)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &info) == 0 ? info.st_mode & 07777
                                                                                   : 0666 & ~processUmask();
    return ::chmod(QFile::encodeName(file).constData(), mode) == 0;
#else
    Q_UNUSED(file);
    Q_UNUSED(target);
    return true;
#endif
}

QString workingFileTemplate(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + workingStem(info) + QString(kPlaceholder, QLatin1Char('X')) +
           suffixOf(info);
}

bool isWorkingFileName(const QString& name)
{
    static const QRegularExpression working(QStringLiteral("^\\..*\\.sonavi-[A-Za-z0-9]{6}(\\.[^.]*)?$"));
    return working.match(name).hasMatch();
}

bool isWorkingFileOf(const QString& name, const QString& target)
{
    const QFileInfo info(target);
    const QString stem = workingStem(info);
    const QString suffix = suffixOf(info);
    return name.size() == stem.size() + kPlaceholder + suffix.size() && name.startsWith(stem) &&
           name.endsWith(suffix) && isPlaceholderText(QStringView(name).mid(stem.size(), kPlaceholder));
}

QString fileBehindLinks(const QString& path)
{
    // Link by link, so that a link to a file not yet made leads to where it will be.
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

QString createWorkingFile(const QString& target)
{
    QTemporaryFile part(workingFileTemplate(target));
    part.setAutoRemove(false);
    return part.open() ? part.fileName() : QString();
}

bool replaceByWorkingFile(const QString& working, const QString& target)
{
    if (!giveTargetMode(working, target))
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(working.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return !error;
}

void removeWorkingFilesOf(const QString& target)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isWorkingFileOf(entry.fileName(), target) && !entry.isSymLink())
            QFile::remove(entry.filePath());
    }
}

} // namespace sonavi
