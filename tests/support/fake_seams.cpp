#include "support/fake_seams.h"

#include "core/besidework.h"
#include "core/trash.h"
#include "core/utilities.h"
#include "core/windowthreadread.h"
#include "support/events_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <chrono>
#include <thread>

namespace sonavi::test {

QMessageBox::StandardButton FakeDialogs::messageBox(QWidget*, QMessageBox::Icon, const QString& title,
                                                    const QString& text, QMessageBox::StandardButtons,
                                                    QMessageBox::StandardButton def)
{
    asked.append({QStringLiteral("messageBox"), title, text, {}});
    if (whileShown)
        whileShown(asked.back());
    return nextButton(def);
}

QMessageBox::StandardButton FakeDialogs::nextButton(QMessageBox::StandardButton def)
{
    if (buttons.empty())
        return def;
    const auto answer = buttons.front();
    buttons.pop_front();
    return answer;
}

QString FakeDialogs::messageWindow(QWidget*, const MessageWindowRequest& request)
{
    asked.append({QStringLiteral("messageWindow"), request.title, request.text, request});
    if (captions.empty())
        return {};
    const QString answer = captions.front();
    captions.pop_front();
    return answer;
}

// Open, save, folder and input dialogs all take from the one queue fileNames, so a test must queue
// its answers in the order the dialogs come up. An empty queue gives an empty name, which is what
// a cancelled dialog returns.
QString FakeDialogs::nextName(const QString& kind, const QString& caption, const QString& text)
{
    asked.append({kind, caption, text, {}});
    if (fileNames.empty())
        return {};
    const QString answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

QString FakeDialogs::openFileName(QWidget*, const QString& caption, const QString&, const QString&)
{
    return nextName(QStringLiteral("openFileName"), caption);
}

QStringList FakeDialogs::openFileNames(QWidget*, const QString& caption, const QString&, const QString&)
{
    asked.append({QStringLiteral("openFileNames"), caption, {}, {}});
    if (fileLists.empty())
        return {};
    const QStringList answer = fileLists.front();
    fileLists.pop_front();
    return answer;
}

QString FakeDialogs::saveFileName(QWidget*, const QString& caption, const QString&, const QString&,
                                  const QString& defaultSuffix, Overwrite overwrite)
{
    const bool dialogAsks = overwrite == Overwrite::DialogAsks;
    // Each round is one showing of the dialog. With suffix "m3u" the answer "list" becomes
    // "list.m3u"; if that file exists and the question gets No, the next name is taken. Once the
    // names run out the answer is empty, which ends the loop.
    for (;;) {
        QString name = nextName(QStringLiteral("saveFileName"), caption, defaultSuffix);
        // nextName() has just appended this dialog's record, so last() is that record.
        asked.last().dialogAsksOverwrite = dialogAsks;
        if (!name.isEmpty() && !defaultSuffix.isEmpty() && !QFileInfo(name).fileName().contains(u'.'))
            name += u'.' + defaultSuffix;
        if (!dialogAsks || name.isEmpty() || !QFileInfo::exists(name))
            return name;
        asked.append({QStringLiteral("overwriteQuestion"), caption, name, {}});
        if (nextButton(QMessageBox::No) == QMessageBox::Yes)
            return name;
    }
}

QString FakeDialogs::existingDirectory(QWidget*, const QString& caption, const QString&)
{
    return nextName(QStringLiteral("existingDirectory"), caption);
}

QString FakeDialogs::inputText(QWidget*, const QString& title, const QString& prompt, const QString&,
                               bool* accepted)
{
    // The text is taken from the queue even when the box is then cancelled, so a cancelled input
    // box uses up an entry of fileNames as well.
    const QString answer = nextName(QStringLiteral("inputText"), title, prompt);
    bool ok = true;
    if (!inputAccepted.empty()) {
        ok = inputAccepted.front();
        inputAccepted.pop_front();
    }
    if (accepted)
        *accepted = ok;
    return ok ? answer : QString();
}

QStringList FakeDialogs::texts() const
{
    QStringList result;
    for (const auto& a : asked)
        if (a.kind == QLatin1String("messageBox") || a.kind == QLatin1String("messageWindow"))
            result.append(a.text);
    return result;
}

void FakeClock::letWindowAnswer()
{
    ++answerCalls;
    QCoreApplication::processEvents();
}

void FakeClock::waitBriefly()
{
    ++waitCalls;
    // The hook runs before the time moves, so a time of day it sets is moved on by stepMs too, and
    // the events after it see the new time.
    if (atWait)
        atWait();
    pass(stepMs);
    QCoreApplication::processEvents();
}

double FakeRandom::next()
{
    if (values.empty())
        return 0.0;
    const double v = values.front();
    values.pop_front();
    return v;
}

bool FakeProcesses::startDetached(const QString& program, const QStringList& arguments, const QString&)
{
    calls.append({program, arguments, true});
    return startAnswer;
}

int FakeProcesses::run(const QString& program, const QStringList& arguments, int, QByteArray* out)
{
    calls.append({program, arguments, false});
    // The output is handed over even when startAnswer is false; only the result, -1, tells that
    // the program did not start.
    if (out)
        *out = output;
    return startAnswer ? exitCode : -1;
}

bool FakeChildProcess::waitForEnd(int ms)
{
    waits.append(ms);
    // Without closed input or an end code the wait fails at once and takes no real time. Otherwise
    // finished() is emitted before the return, so its directly connected receivers have run by the
    // time the caller goes on.
    if (!inputClosed || !endsWhenWaited)
        return false;
    emit finished(*endsWhenWaited, {});
    return true;
}

ChildProcess* FakeProcesses::start(const QString& program, const QStringList& arguments, int timeoutMs)
{
    calls.append({program, arguments, false});
    startTimeouts.append(timeoutMs);
    // The fake keeps ownership and the caller gets a plain pointer, valid as long as the
    // FakeProcesses lives, even after the program has finished.
    started.push_back(std::make_unique<FakeChildProcess>());
    return started.back().get();
}

std::unique_ptr<QPrinter> FakePrinters::defaultPrinter()
{
    ++asked;
    if (!available)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    // What a printer takes goes to the printing system, never to a file the user named: the stand-in's PDF is no
    // user's file to the window-thread check.
    noteProgramsOwnPath(pdfPath);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

QStringList FakeFolders::list(const QString& folder, const QStringList& nameFilters, QDir::Filters filters)
{
    // The check comes before the hook, so an access is reported even while a test holds the folder
    // back.
    checkUserFileAccess("list", folder);
    if (before)
        before(folder);
    return QDir(folder).entryList(nameFilters, filters, QDir::Name | QDir::IgnoreCase);
}

QList<RawFolderEntry> FakeFolders::entries(const QString& folder)
{
    checkUserFileAccess("list", folder);
    if (before)
        before(folder);
    return systemFolderEntries(folder);
}

bool FakeFolders::isFolder(const QString& path)
{
    checkUserFileAccess("stat", path);
    if (before)
        before(path);
    return DirExists(path);
}

PathLook FakeFiles::look(const QString& path)
{
    checkUserFileAccess("stat", path);
    if (before)
        before(path);
    PathLook look = lookAtPath(path);
    // A path in readOnly can only lose its writable mark; a file the system itself refuses to
    // write stays unwritable.
    look.writable = look.writable && !readOnly.contains(path);
    return look;
}

bool FakeFiles::isWritable(const QString& path)
{
    checkUserFileAccess("stat", path);
    return !readOnly.contains(path) && QFileInfo(path).isWritable();
}

bool FakeFiles::remove(const QString& path, QString* error)
{
    checkUserFileAccess("remove", path);
    QFile file(path);
    // A path in undeletable is refused before remove() is tried, so the file stays on disk. A real
    // failure gives the same text, and only files really deleted reach removed.
    if (undeletable.contains(path) || !file.remove()) {
        if (error)
            *error = QStringLiteral("Zugriff verweigert");
        return false;
    }
    removed << path;
    return true;
}

bool FakeFiles::moveToTrash(const QString& path, QString* error, QString* trashedTo)
{
    checkUserFileAccess("trash", path);
    if (untrashable.contains(path)) {
        if (error)
            *error = QStringLiteral("Zugriff verweigert");
        return false;
    }
    // Here the error text comes from the real move to the trash, and only a move that succeeded is
    // recorded.
    if (!moveToTrashChecked(path, error, trashedTo))
        return false;
    trashed << path;
    return true;
}

FakeSeams::FakeSeams()
    : saved_(seams())
{
    // The earlier seams were copied to saved_ before this, so FakeSeams objects may be nested as
    // long as the inner one goes first.
    seams() = Seams {&dialogs, &clock, &random, &urls, &processes, &drives, &printers, &files, &folders, &network,
                     &programEnd};
}

FakeSeams::~FakeSeams()
{
    // A worker still inside a stand-in (a walk that goes on after its window closed) would call it once it is gone;
    // on a busy machine it may take its time.
    const auto limit = std::chrono::steady_clock::now() + kGenerousWait;
    // The wait stands before the restore, and the members are destroyed only after this body, so a
    // worker can still use them meanwhile. The limit keeps a worker that never ends from hanging
    // the test run.
    while (besideWorkersRunning() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seams() = saved_;
}

} // namespace sonavi::test
