#pragma once
// Whole-file writes beside the window: the window's thread hands a file's new content over and goes on; one worker
// writes the files in the order handed over (writeWholeFile: whole or not at all, flushed to the disk there, never
// on the window's thread). A write handed over for a file whose earlier write still waits takes its place: the last
// write wins. Until a file's writes are done, readers of the program take its content from here. The program's end
// waits for what is still being written within a bound, and names the files whose last write failed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace sonavi {

// Hands bytes over as the whole new content of the file at path; its working file is noted in noteFolder (""
// the program's: workingFilesNoteFolder at the time of the write).
void writeWholeFileBeside(const QString& path, const QByteArray& bytes, const QString& noteFolder = {});

// Removes the file at path beside the window, in its place in the order of the writes.
void removeFileBeside(const QString& path);

// The content the writes handed over for path give it while they are not done yet (empty for a removal); nothing once
// they are (the file then holds it) or when there are none.
std::optional<QByteArray> pendingWholeFile(const QString& path);

// Hands over change(what the writes handed over for path give it) as path's new content, in one step with them (no
// write handed over on another thread comes between); false, with nothing handed over, when no write of path is
// waiting or under way: the file holds its content then, and a change goes to the file itself. change runs under the
// writes' lock: it calls nothing of these.
bool changePendingWholeFile(const QString& path, const std::function<QByteArray(QByteArray)>& change);

// Waits until every write handed over so far is done, at most limit; false when some still is not.
bool waitForWritesBeside(std::chrono::milliseconds limit);

struct FailedWrite {
    QString path;
    QString reason; // "" while the write is still under way
};
// The files whose last write failed or, after a wait that ran out, is still under way; each is given once.
QList<FailedWrite> takeFailedWrites();

// Once the writes handed over so far are done, done runs queued on receiver's thread with those of paths whose last
// write failed (nothing once receiver is gone): a window says what it could not save without waiting for a disk.
void whenWritten(QObject& receiver, const QStringList& paths,
                 std::function<void(const QList<FailedWrite>& failed)> done);

} // namespace sonavi
