#pragma once
// Files a run makes for a while and removes again (a rip's WAV, lame's working files, the settings file's) are
// noted, by device and inode, in a hidden note of the data folder whose name carries the process id. A run that is
// killed leaves the note: the next start removes the noted files that are still the very files the run made, and
// the note. A user's file that only has such a name is never one of them, and a file named like a note that does
// not begin as a note does stays.

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <optional>
#include <vector>

namespace sonavi {

// Which file a regular file is: its device, its inode and, where the file system keeps it, when it was made (an
// inode number is given again once its file is gone).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 born = 0; // nanoseconds since 1970; 0 unknown
    bool operator==(const FileIdentity&) const = default;
};

// A file as a note names it.
struct NotedFile {
    FileIdentity id;
    QString path;
    QString finishInto; // a whole copy whose content goes into this file in place; "" for a file to remove
};

// Which file the regular file open as fd is; none where it cannot be told.
std::optional<FileIdentity> openFileIdentity(int fd);

// Whether no process of this id runs any more (one that runs under another user still counts as running).
bool processGone(qint64 pid);

class LeftoverNote {
public:
    // The note goes into folder once the first file is noted; without a folder the files are noted in memory alone.
    explicit LeftoverNote(QString folder);
    LeftoverNote(const LeftoverNote&) = delete;
    LeftoverNote& operator=(const LeftoverNote&) = delete;

    // Notes the regular file at path as it is now; false when there is none. Kept in memory also when the note
    // cannot be written.
    bool add(const QString& path);
    // Notes the file open as fd under path, the name it has or is about to get.
    bool add(int fd, const QString& path);
    // Notes that the whole copy open as fd at path goes into the file target in place (a file with several names),
    // so that a start after a kill part way finishes that write from it. The note is on the disk when this returns;
    // false when it cannot be (no folder, or the note not written): the write must not begin then.
    bool addFinish(int fd, const QString& path, const QString& target);
    // Removes each noted file that is still the one noted (a file made anew under its name stays), then the note.
    // Takes its time for a large file: not for the window's thread.
    void removeAll();

private:
    bool add(std::optional<FileIdentity> id, const QString& path, const QString& finishInto = {});
    bool write(bool toDisk = false);

    std::mutex mutex_; // noted on a worker, removed on another
    QString folder_;
    QString file_; // the note, "" until written
    std::vector<NotedFile> entries_;
};

// The folder whose notes name the working files made where no caller names a folder (a database built beside its
// target, a tag save's copy): the data folder, once the start knows it. Before that ("") such files are noted in
// memory alone.
void setWorkingFilesNoteFolder(const QString& folder);
QString workingFilesNoteFolder();

// Removes what the notes in folder of runs whose process is gone name, as LeftoverNote::removeAll does, and
// those notes; a write in place that such a run began is first finished from its copy.
void removeLeftoversOfGoneRuns(const QString& folder);

} // namespace sonavi
