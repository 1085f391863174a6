/*
 * Works out the texts, lists and yes/no answers the tag editor needs from a path, a number or the
 * tag object. The functions keep no state between calls, so they need no set order among
 * themselves, but audioInfoLines needs tags that have already analysed a file. Drive, owner and
 * category lookups go to the file system at each call. Where there is nothing to tell, they give
 * back an empty string or list, which the caller has to test for.
 */
#include "tageditor/tageditorlogic.h"

#include "core/rounding.h"
#include "core/textcodec.h"
#include "core/wrapanywhere.h"
#include "platform/tags/savecopy.h"
#include "tags/clsAudioGenie.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStorageInfo>

namespace sonavi {

bool isMultiFileMode(int selectedRows)
{
    return selectedRows > 1;
}

// The column is a quarter of the screen width, capped at 250 pixels: 1920 gives min(960, 500) / 2
// = 250, while 800 gives min(400, 500) / 2 = 200.
QString messageBoxText(const QString& text, const QFontMetrics& metrics, int screenWidth)
{
    // A message box grows to half the screen, at most 500 pixels, before it wraps its text; a word wider than
    // its text column would widen it to the whole screen. Half of that width is room to spare for the icon.
    return wrapAnywhereText(text, metrics, std::min(screenWidth / 2, 500) / 2);
}

QString GetDriveTypeName(const QString& path)
{
    // The folder is asked, not the file, so the file itself need not exist.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (!storage.isValid())
        return {};
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    static const QStringList network {QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
                                      QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("sshfs"),
                                      QStringLiteral("fuse.sshfs"), QStringLiteral("9p"), QStringLiteral("afs")};
    // The file system type decides first; only types that none of these three tests names go on to
    // the device check.
    if (network.contains(type))
        return QStringLiteral("Netzlaufwerk");
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return QStringLiteral("CD-ROM");
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return QStringLiteral("RAM-Disk");
    // A block device whose "removable" flag is set (USB sticks, card readers).
    const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).canonicalFilePath();
    // The canonical path has links under /dev resolved, so its last part is the kernel's device
    // name, which /sys/class/block uses. Sources that are no device file give an empty path and
    // skip the check.
    if (device.startsWith(QLatin1String("/dev/"))) {
        QString block = QFileInfo(device).fileName();
        QFile removable(QStringLiteral("/sys/class/block/%1/removable").arg(block));
        // The entry of sdb1 is a link into the folder of sdb, so its parent with links resolved is
        // the folder of the disk.
        if (!removable.exists()) {
            // A partition: its disk holds the flag.
            const QString disk = QFileInfo(QStringLiteral("/sys/class/block/%1/..").arg(block)).canonicalFilePath();
            removable.setFileName(disk + QStringLiteral("/removable"));
        }
        // The flag file ends with a line feed, so an untrimmed comparison with "1" would fail.
        if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
            return QStringLiteral("Wechseldatenträger");
    }
    // Everything not recognised above ends here, also a device whose flag cannot be read.
    return QStringLiteral("Festplatte");
}

QString BoolToYesNo(qint16 flag)
{
    return flag != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString minutesSeconds(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // There is no hour part: 75 gives 01:15 and 3725 gives 62:05.
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList audioInfoLines(clsAudioGenie& tags)
{
    // The composer stands on a line of its own below its heading, so the list keeps nine entries
    // even when the composer is empty.
    return {QStringLiteral("Zeit: ") + minutesSeconds(roundHalfEven(tags.AUDIOGetDuration())),
            QStringLiteral("Bitrate: %1 kbps").arg(tags.AUDIOGetBitrate()),
            QStringLiteral("Filesize: %1 kb").arg(tags.AUDIOGetFileSize() / 1024),
            QStringLiteral("Samplerate: %1 hz").arg(tags.AUDIOGetSampleRate()),
            QStringLiteral("Mode: ") + tags.AUDIOGetChannelMode(),
            QStringLiteral("Channels: %1").arg(tags.AUDIOGetChannels()),
            QStringLiteral("Version: ") + tags.AUDIOGetVersion(),
            QStringLiteral("Komponist:"),
            tags.AUDIOComposer()};
}

// An empty text passes. The slash matters most for renameProposal, which joins the texts into a
// path: a slash in the title would be read as a folder border.
bool holdsRefusedCharacter(const QString& text)
{
    const QString refused = QString::fromUtf16(kRefusedNameCharacters);
    return std::any_of(text.begin(), text.end(), [&refused](QChar c) { return refused.contains(c); });
}

QString refusedCharacterMessage(const QString& field)
{
    // The characters are spelled out here by hand and have to be kept in step with
    // kRefusedNameCharacters.
    return QStringLiteral("Sonderzeichen ? \\ / : * < > ! dürfen nicht im Feld %1 vorhanden sein!").arg(field);
}

QString renameProposal(const QString& oldPath, const QString& artist, const QString& title)
{
    // "/m/old.mp3" with artist X and title Y gives "/m/X - Y.mp3". Without a slash the index is
    // -1, so left(0) leaves a bare file name. The texts are not checked here.
    const int slash = oldPath.lastIndexOf(QLatin1Char('/'));
    return oldPath.left(slash + 1) + artist + QStringLiteral(" - ") + title + QStringLiteral(".mp3");
}

QStringList categoryValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    // The line ends at its carriage return; line feeds inside it separate the values.
    const qsizetype end = bytes.indexOf('\r');
    // "Pop\nRock\r\nJazz" gives Pop and Rock. Without a carriage return the whole file counts as
    // the line.
    if (end >= 0)
        bytes.truncate(end);
    QStringList values;
    for (const QByteArray& part : bytes.split('\n'))
        if (!part.isEmpty())
            values << fromSystemBytes(part);
    return values;
}

QStringList yearList(int year)
{
    // Newest first, both ends included, which makes 71 entries: 2024 runs down to 1954.
    QStringList years;
    for (int i = 0; i <= 70; ++i)
        years << QString::number(year - i);
    return years;
}

QStringList sortedForBox(QStringList values)
{
    // A stable sort keeps values that differ only in letter case in the order they came in.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return values;
}

QString foreignOwnerQuestion(const QString& path)
{
    if (platform::tags::mayKeepOwner(path))
        return {};
    const QFileInfo info(path);
    // An id without a name on this system is shown as its number. The arg call binds to the
    // literal alone, before the joining, so a "%1" inside the path stays as it is.
    return path
           + QStringLiteral("\n\nDiese Datei gehört %1 (Gruppe %2). Beim Speichern gehört sie danach Ihnen; Eigentümer "
                            "und Gruppe lassen sich nicht übernehmen.\n\nTrotzdem speichern?")
                 .arg(info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner(),
                      info.group().isEmpty() ? QString::number(info.groupId()) : info.group());
}

} // namespace sonavi
