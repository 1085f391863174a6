#pragma once
// Test seams: everything that would block a test (modal dialogs, the wall clock) or reach outside the
// program (random numbers, URLs, child processes) goes through these interfaces. The program uses the
// real implementations; tests install fakes (tests/support/fake_seams.h).

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;
class QUrl;

namespace sonavi {

// A message window's text that changes while the window is shown: figures that come after it.
class LaterText : public QObject {
    Q_OBJECT
public:
    QString text() const { return text_; }
    void setText(const QString& text)
    {
        text_ = text;
        emit changed(text);
    }

signals:
    void changed(const QString& text);

private:
    QString text_;
};

// What the program's own message window shows: a title, a text and three buttons.
struct MessageWindowRequest {
    QString title;
    QString text;
    QString captions[3] {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")};
    bool visible[3] {true, true, true};
    // When set, the text shown follows it from the window's start.
    std::shared_ptr<LaterText> later;
    // The program's quit question: no other dialog opens over it while it is up, and an answer that ends the
    // program begins the end as the window closes.
    bool quitQuestion = false;
};

// Once the program's end has begun, the program's dialogs wait for nobody: each answers at once as its close box
// would (core/programend.h).
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                   const QString& text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) = 0;
    // The program's own message window; returns the caption pressed, "" when closed without a button.
    virtual QString messageWindow(QWidget* parent, const MessageWindowRequest& request) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) = 0;
    // Who asks before an existing file is replaced: the save dialog itself, or its caller, which has a
    // question of its own after the dialog.
    enum class Overwrite { DialogAsks, CallerAsks };
    // defaultSuffix (without a dot) is appended to a name typed without an extension; the dialog's question
    // is about the name with it.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 const QString& defaultSuffix = {}, Overwrite overwrite = Overwrite::DialogAsks) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // An input box; "" when cancelled, as the callers expect. accepted tells OK from Cancel.
    virtual QString inputText(QWidget* parent, const QString& title, const QString& prompt,
                              const QString& defaultText, bool* accepted = nullptr) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The time of day: for a date shown or stored, never for how long something took.
    virtual QDateTime now() = 0;
    // Milliseconds on a clock that only runs forward, whatever is done to the time of day (set back, put forward,
    // a suspend): for waits, pauses, stall limits and intervals. Its zero means nothing.
    virtual qint64 steadyMsecs() = 0;
    // Lets the window answer: runs the pending events once and returns at once, never sleeping. For a loop that
    // works block by block.
    virtual void letWindowAnswer() = 0;
    // One pause of a wait for the time or for another thread: the window answers, and the wait sleeps a little
    // before its next look instead of spinning.
    virtual void waitBriefly() = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // A number in [0, 1).
    virtual double next() = 0;
    // A whole number from low to high, both included.
    int between(int low, int high);
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

// A program started by Processes::start. It reports its end once, on the GUI thread, and then deletes
// itself; whoever started it only listens.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The program's standard input: written in order, closeInput ends it. Without a program behind it
    // (a test's stand-in) the data is dropped.
    virtual void writeInput(const QByteArray& data) { Q_UNUSED(data) }
    virtual void closeInput() {}
    // Bytes written but not yet taken by the program.
    virtual qint64 inputPending() const { return 0; }
    // Ends the program at once and returns when it has gone; finished() still comes.
    virtual void kill() {}
    // Waits at most ms for the program's end without an event loop (the program's own end, after its loop): true
    // when it has ended, finished() has come then.
    virtual bool waitForEnd(int ms)
    {
        Q_UNUSED(ms)
        return false;
    }

signals:
    // exitCode is -1 when the program could not start, crashed or ran past its time limit (it was killed
    // then); errorText is what it wrote to its error output, or why it did not run to its end.
    void finished(int exitCode, const QString& errorText);
};

class Processes {
public:
    virtual ~Processes() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory = {}) = 0;
    // Runs a program to its end; the exit code, or -1 when it could not start or ran past the timeout
    // (then it is killed). Standard output and error go to output when given.
    virtual int run(const QString& program, const QStringList& arguments, int timeoutMs,
                    QByteArray* output = nullptr) = 0;
    // Starts a program and returns at once; timeoutMs > 0 ends it after that long. The program runs on when
    // the caller goes away, but ends with this program, also when this one is killed.
    virtual ChildProcess* start(const QString& program, const QStringList& arguments, int timeoutMs = 0) = 0;
};

// A mounted file system. The search for moved files walks the fixed and network ones; the roots of all of
// them are the borders that a walk of one drive does not cross.
struct MountedDrive {
    enum Type { Other = 0, Removable = 2, Fixed = 3, Network = 4, Optical = 5, Ram = 6 };
    QString root;
    Type type = Other;
};

class Drives {
public:
    virtual ~Drives() = default;
    // Every mounted file system, sorted by root; pseudo and temporary ones as Other or Ram. Read from the
    // system's mount table without a look at any of them, so a mount that does not answer holds up nothing.
    virtual QList<MountedDrive> mounted() = 0;
    // Whether the file system at root answers a look at its size, as a drive offered to the user must. A share
    // whose server is gone holds this for as long as it does not answer: ask it beside the window.
    virtual bool answers(const QString& root) = 0;
};

class Printers {
public:
    virtual ~Printers() = default;
    // The system's default printer, ready to print on; nullptr when there is none.
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
};

// What the system answers to a look at a path.
struct PathLook {
    bool exists = false;
    bool folder = false;
    bool regular = false; // a regular file (no folder, device, pipe or socket)
    bool writable = false;
    qint64 size = 0;
    // Something that is no folder: what the program has always taken for an existing file.
    bool isFile() const { return exists && !folder; }
};

// Files the user asks to change: whether one may be written, deleting one for good, and moving one into
// the user's trash.
class Files {
public:
    virtual ~Files() = default;
    // A share whose server is gone holds a look for as long as it is gone: look beside the window (lookBeside).
    virtual PathLook look(const QString& path) = 0;
    virtual bool isWritable(const QString& path) = 0;
    // False when the file could not be deleted; error then says why.
    virtual bool remove(const QString& path, QString* error) = 0;
    // False when the file could not be moved into the trash whole (moveToTrashChecked); error then says why and
    // the file is where it was. trashed takes where it went.
    virtual bool moveToTrash(const QString& path, QString* error, QString* trashed) = 0;
};

// One entry of a folder as the system lists it: its name's bytes (not always UTF-8) and the listing's kind of entry
// (a dirent's d_type; DT_UNKNOWN where the file system does not tell).
struct RawFolderEntry {
    QByteArray name;
    unsigned char type = 0;
};

// The entries of a user's folder. A share that does not answer holds a listing for as long: list beside the window.
class Folders {
public:
    virtual ~Folders() = default;
    // The names of folder's entries that filters let through and that match one of nameFilters (every name when
    // none is given), letter case ignored; sorted by name, letter case ignored.
    virtual QStringList list(const QString& folder, const QStringList& nameFilters, QDir::Filters filters) = 0;
    // Every entry of folder but "." and "..", in the system's order; none when the folder cannot be read.
    virtual QList<RawFolderEntry> entries(const QString& folder) = 0;
    // Whether path names a folder (a link to one counts); a share that does not answer holds this look as well.
    virtual bool isFolder(const QString& path) = 0;
};

// The system's look behind Files::look, for the seams that stand in for it.
PathLook lookAtPath(const QString& path);
// The system's listing behind Folders::entries, for the seams that stand in for it.
QList<RawFolderEntry> systemFolderEntries(const QString& folder);

// Whether the system reaches the Internet; a system that cannot tell counts as connected.
class Network {
public:
    virtual ~Network() = default;
    virtual bool internetConnected() = 0;
};

// Ends the program at once, without closing its windows (a start that cannot go on).
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow() = 0;
};

struct Seams {
    Dialogs* dialogs;
    Clock* clock;
    Random* random;
    UrlOpener* urls;
    Processes* processes;
    Drives* drives;
    Printers* printers;
    Files* files;
    Folders* folders;
    Network* network;
    ProgramEnd* programEnd;
};

// The seams in force; the real ones unless a test has installed others.
Seams& seams();

} // namespace sonavi
