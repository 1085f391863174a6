#pragma once
// The rules of the converter window that need no window: the bitrate text of the slider, the target
// name of a converted file and the encoder's argument list.

#include "core/seams.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace sonavi {

// The bitrate of a slider step 1..9: 32 × step kbit/s, except 320 (not 288) for step 9.
int bitrateOfStep(int step);
// "Bitrate: <kbit> kbit", what the slider's label shows.
QString bitrateText(int step);

// The target of file name in targetFolder (which ends in "/"): the name with its last four characters
// replaced by extension (".wav" or ".mp3").
QString convertedTarget(const QString& targetFolder, const QString& name, const QString& extension);
// The title for the MP3 tag: the target's file name without its last four characters.
QString tagTitle(const QString& target);

// lame's arguments: a constant bitrate, a tag with year, title (at most 30 characters), an empty artist
// and the program's comment, and output at 44.1 kHz.
QStringList lameArguments(int kbit, const QDate& today, const QString& title, const QString& source,
                          const QString& target);

// A console program's output as plain text: terminal escape sequences (colours, cursor moves, window titles)
// and every other control character but the line break taken out; a carriage return ends a line too.
QString plainConsoleText(const QString& text);

// The source and target folders of the converter and how its drive and folder lists move them: a new
// source drive or source folder takes the target along, a new target moves the target alone. A drive
// opens at the folder last chosen on it, at first its root.
class ConverterFolders {
public:
    ConverterFolders(const QString& start, const QList<MountedDrive>& drives);

    QString sourceDrive;
    QString sourceFolder;
    QString targetDrive;
    QString targetFolder;

    void changeSourceDrive(const QString& drive);
    void changeSourceFolder(const QString& folder);
    void changeTargetDrive(const QString& drive);
    void changeTargetFolder(const QString& folder);

    // The target folder followed by "/", the start of every target path.
    QString targetPrefix() const;
    // The drive that holds folder.
    QString driveOf(const QString& folder) const;

private:
    QString currentFolderOf(const QString& drive) const;

    QList<MountedDrive> drives_;
    QHash<QString, QString> current_;
};

// What the converter's lists show of its folders: the folders in each (".." first, where there is one above) and
// the files of each type.
struct ConverterListing {
    QStringList sourceFolders;
    QStringList targetFolders;
    QStringList sourceFiles;
    QStringList targetFiles;
};
// Lists both folders through the seams' listing; the files match "*." & their type, letter case ignored. Beside
// the window: a share that does not answer holds it.
ConverterListing listConverterFolders(const ConverterFolders& folders, const QString& sourceType,
                                      const QString& targetType);

} // namespace sonavi
