#include "core/utilities.h"

#include "core/datafolder.h"
#include "core/seams.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace sonavi {

bool DateiExistiert(const QString& path)
{
    // isDir first: its one status read answers exists() as well.
    const QFileInfo info(path);
    return !path.isEmpty() && !info.isDir() && info.exists();
}

namespace {

// Files the program's streams hold open; audio readers may register from their own threads.
struct HeldFiles {
    QMutex mutex;
    QHash<QString, int> count;
};

HeldFiles& heldFiles()
{
    static HeldFiles held;
    return held;
}

// One name per file however it is written: links resolved while the file exists.
QString heldKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void hold(const QString& key)
{
    HeldFiles& held = heldFiles();
    const QMutexLocker lock(&held.mutex);
    ++held.count[key];
}

void release(const QString& key)
{
    HeldFiles& held = heldFiles();
    const QMutexLocker lock(&held.mutex);
    const auto it = held.count.find(key);
    if (it != held.count.end() && --it.value() <= 0)
        held.count.erase(it);
}

} // namespace

bool DateiInBenutzung(const QString& path)
{
    if (!DateiExistiert(path))
        return false;
    HeldFiles& held = heldFiles();
    const QString key = heldKey(path);
    const QMutexLocker lock(&held.mutex);
    return held.count.contains(key);
}

void holdFileOpen(const QString& path)
{
    hold(heldKey(path));
}

void releaseFile(const QString& path)
{
    release(heldKey(path));
}

FileHold::FileHold(const QString& path) : key_(heldKey(path))
{
    hold(key_);
}

FileHold::~FileHold()
{
    if (!key_.isEmpty())
        release(key_);
}

FileHold::FileHold(FileHold&& other) noexcept : key_(std::exchange(other.key_, QString()))
{
}

FileHold& FileHold::operator=(FileHold&& other) noexcept
{
    if (this != &other) {
        if (!key_.isEmpty())
            release(key_);
        key_ = std::exchange(other.key_, QString());
    }
    return *this;
}

bool DirExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString GetSpecialFolder(int folder)
{
    constexpr int documents = 5;
    if (folder != documents)
        return {};
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).trimmed();
    // A desktop without a documents folder still needs a place for the data folder.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QDir::homePath();
    return path;
}

QString StandardDataFolder() { return dataFolderChoice().path; }

QString GetLongPath(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    return info.absoluteFilePath();
}

QString DateinameAusPfad(const QString& path)
{
    qsizetype start = path.size();
    while (start > 0) {
        const QChar c = path.at(start - 1);
        if (c == u'\\' || c == u'/' || c == u':')
            break;
        --start;
    }
    return path.mid(start);
}

QString DateiTitelAusPfad(QString& path, bool keepExtension)
{
    if (path.isEmpty())
        return {};
    QString name = path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    if (!keepExtension) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name.truncate(dot);
    }
    path = name;
    return name;
}

void Warten(float seconds)
{
    // Time that passes, not the time of day: a clock set back or put forward meanwhile changes nothing.
    Clock& clock = *seams().clock;
    const qint64 end = clock.steadyMsecs() + qRound64(double(seconds) * 1000.0);
    while (clock.steadyMsecs() < end)
        clock.waitBriefly();
}

} // namespace sonavi
