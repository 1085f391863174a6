#include "core/seams.h"

#include "core/foldermodel.h"
#include "core/programend.h"
#include "core/toolenvironment.h"
#include "core/trash.h"
#include "core/utilities.h"
#include "core/windowthreadread.h"

#include "core/windowplace.h"
#include "core/xMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QNetworkInformation>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <dirent.h>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace sonavi {

int Random::between(int low, int high)
{
    const int value = low + static_cast<int>((static_cast<double>(high) - low + 1) * next());
    return std::clamp(value, low, high);
}

namespace {

// A message without an owner while the start's splash window is up belongs to the splash: the splash stays
// on top of every other window, and a message behind it would make the start look hung.
QWidget* messageOwner(QWidget* parent)
{
    if (parent)
        return parent;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::SplashScreen && w->isVisible())
            return w;
    return nullptr;
}

// The files chosen in a file dialog shown modal; none when it was cancelled. The dialog types its files by name and
// looks up no path while the user types one (no completer), nor a link's target or a folder's own icon.
QStringList shown(QFileDialog& dialog)
{
    dialog.setIconProvider(nameIconProvider());
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setCompleter(nullptr);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

class RealDialogs final : public Dialogs {
public:
    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        if (!aPersonAnswers())
            return closeBoxButton(buttons);
        QWidget* owner = messageOwner(parent);
        QMessageBox box(icon, title, text, buttons, owner);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(defaultButton);
        if (owner && owner != parent) {
            // Over the splash also where no window manager keeps owned windows above their owner.
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            box.show();
            box.raise();
        }
        // Centred over its owner by the toolkit, which does not know every window manager's frame.
        keepFrameOnScreen(box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    QString messageWindow(QWidget* parent, const MessageWindowRequest& request) override
    {
        if (!aPersonAnswers())
            return {}; // as the window closed without a button
        return xMessageBox::ShowMe(messageOwner(parent), request);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        if (!aPersonAnswers())
            return {};
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return shown(dialog).value(0);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
    {
        if (!aPersonAnswers())
            return {};
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        return shown(dialog);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix, Overwrite overwrite) override
    {
        if (!aPersonAnswers())
            return {};
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A desktop's own dialog would ask about the name before the default suffix is added, and in the
        // desktop's language.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::CallerAsks);
        dialog.setDefaultSuffix(defaultSuffix);
        return shown(dialog).value(0);
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        if (!aPersonAnswers())
            return {};
        QFileDialog dialog(parent, caption, dir);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return shown(dialog).value(0);
    }
    QString inputText(QWidget* parent, const QString& title, const QString& prompt, const QString& defaultText,
                      bool* accepted) override
    {
        bool ok = false;
        if (!aPersonAnswers()) {
            if (accepted)
                *accepted = false;
            return {};
        }
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
        if (accepted)
            *accepted = ok;
        return ok ? text : QString();
    }
};

class RealClock final : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    qint64 steadyMsecs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void letWindowAnswer() override { QCoreApplication::processEvents(); }
    void waitBriefly() override
    {
        // The pause's timer goes with it: once the end has begun every loop returns at once, and a timer left
        // behind by each of the many pauses of a wait would pile up and stall the window's next pass.
        QEventLoop pause;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &pause, &QEventLoop::quit);
        timer.start(5);
        // -1: the loop did not run (the end has begun); the pause still sleeps rather than spin.
        if (pause.exec() < 0)
            QThread::msleep(5);
    }
};

class RealRandom final : public Random {
public:
    double next() override { return QRandomGenerator::global()->generateDouble(); }
};

class RealUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class RealChildProcess final : public ChildProcess {
public:
    RealChildProcess(const QString& program, const QStringList& arguments, int timeoutMs)
    {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(toolEnvironment());
#ifdef Q_OS_LINUX
        // The program ends with ours, also when ours is killed: an encoder left running would write its whole
        // working file for nobody, and leave it behind for good.
        const pid_t parent = ::getpid();
        process_.setChildProcessModifier([parent] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) // ours ended before the line above
                ::_exit(127);
        });
#endif
        // Its standard output is of no interest; a full pipe would stall it.
        process_.setStandardOutputFile(QProcess::nullDevice());
        connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            end(status == QProcess::NormalExit && !timedOut_ ? exitCode : -1,
                timedOut_ ? QStringLiteral("Zeitüberschreitung") : QString::fromLocal8Bit(process_.readAllStandardError()));
        });
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                end(-1, process_.errorString());
        });
        if (timeoutMs > 0) {
            timer_.setSingleShot(true);
            connect(&timer_, &QTimer::timeout, this, [this] {
                timedOut_ = true;
                process_.kill();
            });
            timer_.start(timeoutMs);
        }
        process_.start();
    }

    void writeInput(const QByteArray& data) override
    {
        if (process_.state() != QProcess::NotRunning)
            process_.write(data);
    }
    void closeInput() override { process_.closeWriteChannel(); }
    qint64 inputPending() const override { return process_.bytesToWrite(); }
    void kill() override
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool waitForEnd(int ms) override
    {
        // QProcess writes what it still holds of the input while it waits, and reports the end from within.
        if (!ended_)
            process_.waitForFinished(ms);
        return ended_;
    }

private:
    void end(int exitCode, const QString& errorText)
    {
        if (ended_)
            return;
        ended_ = true;
        timer_.stop();
        emit finished(exitCode, errorText.trimmed());
        deleteLater();
    }

    QProcess process_;
    QTimer timer_;
    bool timedOut_ = false;
    bool ended_ = false;
};

class RealProcesses final : public Processes {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingDirectory);
        process.setProcessEnvironment(toolEnvironment());
        return process.startDetached();
    }
    int run(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output) override
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setProcessEnvironment(toolEnvironment());
        process.start(program, arguments);
        if (!process.waitForStarted())
            return -1;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    ChildProcess* start(const QString& program, const QStringList& arguments, int timeoutMs) override
    {
        return new RealChildProcess(program, arguments, timeoutMs);
    }
};

// File systems that hold no user files, or only while the machine runs.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> pseudo {
        "proc", "sysfs", "devtmpfs", "devpts", "overlay", "overlayfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "bpf", "tracefs", "debugfs", "mqueue", "hugetlbfs", "fusectl", "configfs", "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "squashfs", "rootfs", "selinuxfs", "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.lxcfs", "none"};
    return pseudo.contains(type);
}

bool isNetworkFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> network {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                           "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.glusterfs"};
    return network.contains(type);
}

// The removable flag of a block device (of the whole disk for a partition), from sysfs. Only a path in /dev is
// looked at: a bind or FUSE mount names a folder there, which may stand on a mount that does not answer.
bool isRemovableDevice(const QString& device)
{
#ifdef Q_OS_LINUX
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    const QString block = QStringLiteral("/sys/class/block/") + name;
    const QString disk = QFileInfo::exists(block + QStringLiteral("/partition")) ? block + QStringLiteral("/..") : block;
    QFile flag(disk + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
#else
    Q_UNUSED(device);
    return false;
#endif
}

// Mounts of the system's own below /dev, /proc, /sys and the run-time folders.
bool isSystemMountPoint(const QString& root)
{
    for (const char* folder : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"}) {
        const QLatin1String system(folder);
        if (root == system || root.startsWith(system + u'/'))
            return true;
    }
    return false;
}

MountedDrive::Type driveType(const QByteArray& type, const QString& device, const QString& root)
{
    if (type == "tmpfs" || type == "ramfs")
        return MountedDrive::Ram;
    if (isPseudoFileSystem(type) || isSystemMountPoint(root))
        return MountedDrive::Other;
    if (isNetworkFileSystem(type))
        return MountedDrive::Network;
    const QString deviceName = QFileInfo(device).fileName();
    if (type == "iso9660" || type == "udf" || deviceName.startsWith(QLatin1String("sr")))
        return MountedDrive::Optical;
    if (type == "zfs" || type == "btrfs")
        return MountedDrive::Fixed;
    if (!device.startsWith(u'/'))
        return MountedDrive::Other;
    return isRemovableDevice(device) ? MountedDrive::Removable : MountedDrive::Fixed;
}

// Fields as /proc/self/mounts writes them: blanks and other bytes escaped as \ooo.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

class RealDrives final : public Drives {
public:
    // The mount table alone: a look at each mount (a statfs) would wait on every share that does not answer.
    QList<MountedDrive> mounted() override
    {
        QMap<QString, MountedDrive::Type> types; // by root; a later mount on the same root covers the earlier
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (mounts.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = mounts.readAll().split('\n');
            for (const QByteArray& line : lines) {
                const QList<QByteArray> fields = line.split(' ');
                if (fields.size() < 3)
                    continue;
                const QString root = QDir::cleanPath(unescapeMountField(fields[1]));
                types.insert(root, driveType(fields[2], unescapeMountField(fields[0]), root));
            }
        }
        if (types.isEmpty())
            types.insert(QStringLiteral("/"), MountedDrive::Fixed);
        QList<MountedDrive> drives;
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            drives.append({it.key(), it.value()});
        return drives;
    }
    bool answers(const QString& root) override
    {
        const QStorageInfo volume(root);
        return volume.isValid() && volume.isReady() && volume.bytesTotal() > 0;
    }
};

class RealPrinters final : public Printers {
public:
    std::unique_ptr<QPrinter> defaultPrinter() override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

class RealFiles final : public Files {
public:
    PathLook look(const QString& path) override
    {
        return lookAtPath(path);
    }
    bool isWritable(const QString& path) override
    {
        return QFileInfo(path).isWritable();
    }
    bool remove(const QString& path, QString* error) override
    {
        checkUserFileAccess("remove", path);
        QFile file(path);
        if (file.remove())
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    bool moveToTrash(const QString& path, QString* error, QString* trashed) override
    {
        checkUserFileAccess("trash", path);
        return moveToTrashChecked(path, error, trashed);
    }
};

class RealFolders final : public Folders {
public:
    QStringList list(const QString& folder, const QStringList& nameFilters, QDir::Filters filters) override
    {
        return QDir(folder).entryList(nameFilters, filters, QDir::Name | QDir::IgnoreCase);
    }
    QList<RawFolderEntry> entries(const QString& folder) override
    {
        return systemFolderEntries(folder);
    }
    bool isFolder(const QString& path) override
    {
        return DirExists(path);
    }
};

class RealNetwork final : public Network {
public:
    bool internetConnected() override
    {
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            return true;
        return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
    }
};

class RealProgramEnd final : public ProgramEnd {
public:
    void endNow() override { std::exit(EXIT_FAILURE); }
};

} // namespace

PathLook lookAtPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    PathLook look;
    look.exists = info.exists();
    if (!look.exists)
        return look;
    look.folder = info.isDir();
    look.regular = info.isFile();
    look.size = look.regular ? info.size() : 0;
    look.writable = info.isWritable();
    return look;
}

QList<RawFolderEntry> systemFolderEntries(const QString& folder)
{
    QList<RawFolderEntry> out;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            out.append({name, entry->d_type});
    }
    ::closedir(dir);
    return out;
}

Seams& seams()
{
    static RealDialogs dialogs;
    static RealClock clock;
    static RealRandom random;
    static RealUrlOpener urls;
    static RealProcesses processes;
    static RealDrives drives;
    static RealPrinters printers;
    static RealFiles files;
    static RealNetwork network;
    static RealProgramEnd programEnd;
    static RealFolders folders;
    static Seams current {&dialogs, &clock, &random,  &urls,    &processes, &drives,
                          &printers, &files, &folders, &network, &programEnd};
    return current;
}

} // namespace sonavi
