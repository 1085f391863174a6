#pragma once
// Fakes for the test seams. A FakeSeams object installs itself on construction and restores the
// previous seams when it goes out of scope.

#include "core/seams.h"
#include "core/windowthreadread.h"

#include <QList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sonavi::test {

struct AskedDialog {
    QString kind; // "messageBox", "messageWindow", "openFileName", ...
    QString title;
    QString text;
    MessageWindowRequest window; // for "messageWindow"
    bool dialogAsksOverwrite = false; // for "saveFileName": the dialog itself asks before it replaces a file
};

class FakeDialogs final : public Dialogs {
public:
    // Answers of messageBox (default: the default button) and of a save dialog's own question whether to
    // replace a file (default: No, as the real one).
    std::deque<QMessageBox::StandardButton> buttons;
    std::deque<QString> captions;                    // answers of messageWindow; default: ""
    std::deque<QString> fileNames;                   // answers of every file, folder and input dialog; default ""
    std::deque<QStringList> fileLists;               // answers of openFileNames
    QList<AskedDialog> asked;
    // Runs while a message box is up, before its answer: what a test sees while the user reads it.
    std::function<void(const AskedDialog&)> whileShown;

    QMessageBox::StandardButton messageBox(QWidget*, QMessageBox::Icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons, QMessageBox::StandardButton def) override;
    QString messageWindow(QWidget*, const MessageWindowRequest& request) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QStringList openFileNames(QWidget*, const QString& caption, const QString&, const QString&) override;
    // Records the default suffix as the dialog's text and, as the real dialog, adds it to an answer whose file
    // name holds no dot. Where the dialog asks and the answer names an existing file, the dialog's question
    // follows as "overwriteQuestion" with the file as its text: Yes returns the name, No goes back to the
    // dialog for the next answer, as the real dialog does.
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&,
                         const QString& defaultSuffix, Overwrite overwrite) override;
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override;
    std::deque<bool> inputAccepted; // OK (true) or Cancel of each input box; default OK
    QString inputText(QWidget*, const QString& title, const QString& prompt, const QString&,
                      bool* accepted) override;

    // The texts of all message boxes and message windows shown, in order.
    QStringList texts() const;

private:
    QString nextName(const QString& kind, const QString& caption, const QString& text = {});
    QMessageBox::StandardButton nextButton(QMessageBox::StandardButton def);
};

// A clock that stands still until a wait moves it: each waitBriefly() moves the time of day and the steady clock on by
// stepMs and runs pending events; letWindowAnswer() only runs them, taking no time. A test that sets the time of day
// (current) alone sets the clock as a person or NTP does; time that passes moves steady as well.
class FakeClock final : public Clock {
public:
    QDateTime current {QDate(2026, 1, 15), QTime(12, 0)};
    qint64 steady = 0;
    int stepMs = 10;
    int answerCalls = 0;
    int waitCalls = 0;
    // Runs at each waitBriefly(), before the clock moves on: a test sets the time of day during a wait.
    std::function<void()> atWait;
    QDateTime now() override { return current; }
    qint64 steadyMsecs() override { return steady; }
    // ms pass: both clocks move on.
    void pass(qint64 ms)
    {
        current = current.addMSecs(ms);
        steady += ms;
    }
    void letWindowAnswer() override;
    void waitBriefly() override;
};

class FakeRandom final : public Random {
public:
    std::deque<double> values; // taken in order; 0 when exhausted
    double next() override;
};

class FakeUrlOpener final : public UrlOpener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};

struct ProcessCall {
    QString program;
    QStringList arguments;
    bool detached = false;
};

// A started program that runs until the test ends it; kill() only notes the wish. A wait for its end (the
// program's end after its loop) notes its bound, and ends it with endsWhenWaited's code once its input is closed,
// as an encoder ends at the end of its input; without that code it never ends.
class FakeChildProcess final : public ChildProcess {
public:
    bool killed = false;
    bool inputClosed = false;
    std::optional<int> endsWhenWaited;
    QList<int> waits;
    void kill() override { killed = true; }
    void closeInput() override { inputClosed = true; }
    bool waitForEnd(int ms) override;
};

class FakeProcesses final : public Processes {
public:
    QList<ProcessCall> calls;
    int exitCode = 0;
    QByteArray output;
    bool startAnswer = true;
    bool startDetached(const QString& program, const QStringList& arguments, const QString&) override;
    int run(const QString& program, const QStringList& arguments, int, QByteArray* out) override;
    // Started programs run until the test emits their finished(); they stay owned by the fake.
    std::vector<std::unique_ptr<ChildProcess>> started;
    QList<int> startTimeouts;
    ChildProcess* start(const QString& program, const QStringList& arguments, int timeoutMs) override;
};

// Drives as a test lays them out, usually folders of its own temporary folder; none by default.
class FakeDrives final : public Drives {
public:
    QList<MountedDrive> drives;
    // Whether a drive answers a look, which may wait as a stalled share does; every drive answers at once by default.
    std::function<bool(const QString& root)> answer;
    QList<MountedDrive> mounted() override { return drives; }
    bool answers(const QString& root) override
    {
        checkUserFileAccess("statfs", root);
        return answer ? answer(root) : true;
    }
};

// Without a printer by default; with one, it prints into the PDF file pdfPath (A4, no margins), as a printer's
// spool: the program's own, not a user's file.
class FakePrinters final : public Printers {
public:
    bool available = false;
    QString pdfPath;
    int asked = 0;
    std::unique_ptr<QPrinter> defaultPrinter() override;
};

// Real files, but paths a test names are read-only or refuse to be deleted or trashed; every deletion and
// every move into the trash (the real one, under the test's XDG_DATA_HOME) is recorded.
class FakeFiles final : public Files {
public:
    QStringList readOnly;
    QStringList undeletable;
    QStringList untrashable;
    QStringList removed;
    QStringList trashed;
    // A test that wants a look to answer late holds it in before, which every look calls first (on the looker's
    // thread).
    std::function<void(const QString& path)> before;
    PathLook look(const QString& path) override;
    bool isWritable(const QString& path) override;
    bool remove(const QString& path, QString* error) override;
    bool moveToTrash(const QString& path, QString* error, QString* trashedTo) override;
};

// Real listings and looks; a test that wants a folder to answer late holds them in before, which every listing and
// look calls first (on the lister's thread).
class FakeFolders final : public Folders {
public:
    std::function<void(const QString& folder)> before;
    QStringList list(const QString& folder, const QStringList& nameFilters, QDir::Filters filters) override;
    QList<RawFolderEntry> entries(const QString& folder) override;
    bool isFolder(const QString& path) override;
};

class FakeNetwork final : public Network {
public:
    bool connected = true;
    bool internetConnected() override { return connected; }
};

// Counts the wishes to end the program; the test runs on.
class FakeProgramEnd final : public ProgramEnd {
public:
    int ended = 0;
    void endNow() override { ++ended; }
};

class FakeSeams {
public:
    FakeSeams();
    ~FakeSeams();
    FakeSeams(const FakeSeams&) = delete;
    FakeSeams& operator=(const FakeSeams&) = delete;
    // The seams in force before (the real ones unless another FakeSeams was): for a test that needs one real seam.
    const Seams& previous() const { return saved_; }

    FakeDialogs dialogs;
    FakeClock clock;
    FakeRandom random;
    FakeUrlOpener urls;
    FakeProcesses processes;
    FakeDrives drives;
    FakePrinters printers;
    FakeFiles files;
    FakeFolders folders;
    FakeNetwork network;
    FakeProgramEnd programEnd;

private:
    Seams saved_;
};

} // namespace sonavi::test
