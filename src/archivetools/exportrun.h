#pragma once
// The export run behind "Exportieren": copies the titles of one or both playlists into a folder, has them
// converted into WAV files there one at a time, or hands them to the burner's file list. The converter and
// the burner list belong to other parts of the program; the run reaches them through the two interfaces
// below, which the composition root implements.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace sonavi {

class Playlist;

// Converts one file into a WAV file and reports its end once, whatever the outcome.
class ExportConverter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // over: the export window, under whose lower right corner the converter's window is placed.
    virtual void convert(const QString& source, const QString& target, QWidget* over) = 0;
    // True while an export run uses it: one converter serves every export window, so a second run must
    // wait (a closed window may still be finishing its run).
    bool inUse() const { return runs_ > 0; }

signals:
    void finished(bool converted);

private:
    friend class ExportRun;
    int runs_ = 0;
};

// The burner's list of files to burn; at most one row per file name.
class ExportBurnerList {
public:
    virtual ~ExportBurnerList() = default;
    virtual bool hasFile(const QString& fileName) const = 0;
    virtual void addFile(const QString& fileName, const QString& path, const QString& sizeText) = 0;
    // Shows the burner window with its list.
    virtual void showWindow() = 0;
};

enum class ExportMode { Copy = 1, Wav = 2, Burn = 3 };

struct ExportRequest {
    ExportMode mode = ExportMode::Copy;
    int listIndex = 0;      // 0 = playlist 1, 1 = playlist 2, 2 = both interleaved
    QString target;         // the target folder, ending in "/"
    int titles = 0;         // the number the window showed: loop bound and divisor
    const Playlist* lists[2] {nullptr, nullptr};
};

class ExportRun {
public:
    ExportRun(ExportRequest request, ExportConverter* converter, ExportBurnerList* burner);

    // Called after each title of a copy or WAV run: written files so far and titles done so far.
    std::function<void(int written, int done)> progress;
    // Asked before each title; true ends the run there.
    std::function<bool()> stopRequested;
    QWidget* window = nullptr; // where the converter's window goes

    // Runs the whole export. The files are looked at, opened and copied beside the window, and a WAV run waits for
    // the converter: the window answers meanwhile (the run waits in nested event loops). The program's end ends the
    // run at the title it is at.
    void run();

    // The titles that could not be written, by file name.
    const QStringList& failed() const { return failed_; }
    int written() const { return written_; }
    // The program's end came while the run waited.
    bool ended() const { return ended_; }

private:
    void exportTitle(const QString& path);
    bool copyTitle(const QString& source, const QString& target);
    bool convertTitle(const QString& source, const QString& target);
    void burnTitle(const QString& path);
    // Runs work on a worker while the window answers: its answer, false when the wait ended first (the run ends).
    bool whileAnswering(std::function<bool()> work);

    ExportRequest request_;
    ExportConverter* converter_;
    ExportBurnerList* burner_;
    QStringList failed_;
    int written_ = 0;
    int done_ = 0;
    bool ended_ = false;
};

} // namespace sonavi
