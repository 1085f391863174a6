/*
 * Loads the discwright library, has its factory make a control object and drives that object by
 * method name. The calls use Qt::DirectConnection, so they run in the caller's thread and their
 * answer is there when invokeMethod returns. Answers are set beforehand to the value that holds
 * when a call does not reach the control. The control's signals are relayed as signals of the
 * wrapper.
 */
#include "cd/burnercontrol.h"

#include "core/program.h"

#include <QDir>

namespace sonavi {

namespace {
// Calls without a result or whose failure the control reports itself.
void invokeBurner(QObject* control, const char* method, QGenericArgument a = {}, QGenericArgument b = {})
{
    // Name and argument types are matched at run time, so a method renamed in the library still
    // compiles here and the call then does nothing. An empty QGenericArgument counts as absent,
    // which lets one helper serve calls with none, one or two arguments.
    QMetaObject::invokeMethod(control, method, Qt::DirectConnection, a, b);
}

// A number the control answers about a drive; fallback when the call does not reach it.
qint32 askBurnerDrive(QObject* control, const char* method, const QString& drive, qint32 fallback)
{
    qint32 answer = fallback;
    QMetaObject::invokeMethod(control, method, Qt::DirectConnection, Q_RETURN_ARG(qint32, answer),
                              Q_ARG(QString, drive));
    return answer;
}
} // namespace

QString BurnerControl::defaultLibraryFile()
{
    // QLibrary adds the system's prefix and suffix ("libdiscwright.so").
    return QDir(ProgramFolder()).filePath(QStringLiteral("discwright"));
}

std::unique_ptr<BurnerControl> BurnerControl::load(QString* error, const QString& libraryFile, void* port)
{
    auto library = std::make_unique<QLibrary>(libraryFile);
    // The returned nullptr converts to load's empty unique_ptr, so a failing step reports and
    // leaves in one statement. error may be null.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!library->load())
        return fail(library->errorString());
    QObject* control = nullptr;
    // resolve gives an untyped address and the cast checks nothing, so each Factory type has to
    // agree with the function the library exports. Both factories get nullptr as parent, because
    // the wrapper that will own the control does not exist yet.
    if (port) {
        using Factory = QObject* (*)(QObject*, void*);
        if (const auto create = reinterpret_cast<Factory>(library->resolve("discwright_create_on")))
            control = create(nullptr, port);
    } else {
        using Factory = QObject* (*)(QObject*);
        if (const auto create = reinterpret_cast<Factory>(library->resolve("discwright_create")))
            control = create(nullptr);
    }
    // Reached both when the symbol is missing and when the factory returns null.
    if (!control)
        return fail(QStringLiteral("Die Bibliothek %1 enthält keine Brennersteuerung.").arg(library->fileName()));
    // The library stays loaded: its code runs as long as any of its objects lives.
    return std::unique_ptr<BurnerControl>(new BurnerControl(std::move(library), control));
}

BurnerControl::BurnerControl(std::unique_ptr<QLibrary> library, QObject* control)
    : library_(std::move(library)), control_(control)
{
    // From here ~QObject deletes the control, which happens after the member library_ has gone.
    // That order holds because destroying a QLibrary does not unload it; an unload() in the
    // destructor would take the code away from under the control.
    control_->setParent(this);
    // The control's class is unknown at compile time, so the connections go by signature text.
    connect(control_, SIGNAL(ClosingSession()), this, SIGNAL(ClosingSession()));
    connect(control_, SIGNAL(Finished()), this, SIGNAL(Finished()));
    connect(control_, SIGNAL(StartBurning()), this, SIGNAL(StartBurning()));
    connect(control_, SIGNAL(BurnProgress(int)), this, SIGNAL(BurnProgress(int)));
    // String connections compare type names, so qint32 has to be written as in the signal's
    // declaration; int would not match, although it is the same type.
    connect(control_, SIGNAL(Error(qint32, QString)), this, SIGNAL(Error(qint32, QString)));
}

BurnerControl::~BurnerControl() = default;

void BurnerControl::Init() { invokeBurner(control_, "Init"); }

QStringList BurnerControl::GetCds()
{
    QStringList drives;
    qint32 rc = 0;
    // The control fills the list through a pointer to a local variable, which is sound only
    // because the direct call has ended before this function returns. A call that does not arrive
    // leaves the list empty.
    QMetaObject::invokeMethod(control_, "GetCds", Qt::DirectConnection, Q_RETURN_ARG(qint32, rc),
                              Q_ARG(QStringList*, &drives));
    return drives;
}

QList<int> BurnerControl::GetSpeeds(const QString& drive)
{
    QList<int> speeds;
    qint32 rc = 0;
    QMetaObject::invokeMethod(control_, "GetSpeeds", Qt::DirectConnection, Q_RETURN_ARG(qint32, rc),
                              Q_ARG(QString, drive), Q_ARG(QList<int>*, &speeds));
    return speeds;
}

bool BurnerControl::IsDriveReady(const QString& drive)
{
    bool ready = false;
    QMetaObject::invokeMethod(control_, "IsDriveReady", Qt::DirectConnection, Q_RETURN_ARG(bool, ready),
                              Q_ARG(QString, drive));
    return ready;
}

qint32 BurnerControl::DiskSize(const QString& drive) { return askBurnerDrive(control_, "DiskSize", drive, -1); }

qint32 BurnerControl::DiskCapacity(const QString& drive)
{
    return askBurnerDrive(control_, "DiskCapacity", drive, -1);
}

bool BurnerControl::FileAdd(const QString& path)
{
    bool added = false;
    QMetaObject::invokeMethod(control_, "FileAdd", Qt::DirectConnection, Q_RETURN_ARG(bool, added),
                              Q_ARG(QString, path));
    return added;
}

QStringList BurnerControl::FilesGet()
{
    QStringList files;
    QMetaObject::invokeMethod(control_, "FilesGet", Qt::DirectConnection, Q_RETURN_ARG(QStringList, files));
    return files;
}

void BurnerControl::setVolumeID(const QString& value) { invokeBurner(control_, "setVolumeID", Q_ARG(QString, value)); }
void BurnerControl::setSystemID(const QString& value) { invokeBurner(control_, "setSystemID", Q_ARG(QString, value)); }
void BurnerControl::setPublisherID(const QString& value)
{
    invokeBurner(control_, "setPublisherID", Q_ARG(QString, value));
}
void BurnerControl::setAppID(const QString& value) { invokeBurner(control_, "setAppID", Q_ARG(QString, value)); }
void BurnerControl::setEjectAfterWrite(bool value) { invokeBurner(control_, "setEjectAfterWrite", Q_ARG(bool, value)); }

void BurnerControl::Burn(const QString& drive, qint32 speed)
{
    invokeBurner(control_, "Burn", Q_ARG(QString, drive), Q_ARG(qint32, speed));
}

void BurnerControl::Cancel() { invokeBurner(control_, "Cancel"); }

// The fallback is 1 here, where the two disc sizes use -1.
qint32 BurnerControl::OpenDrive(const QString& drive) { return askBurnerDrive(control_, "OpenDrive", drive, 1); }

qint32 BurnerControl::CloseDrive(const QString& drive) { return askBurnerDrive(control_, "CloseDrive", drive, 1); }

bool BurnerControl::isBusy()
{
    bool busy = false;
    QMetaObject::invokeMethod(control_, "isBusy", Qt::DirectConnection, Q_RETURN_ARG(bool, busy));
    return busy;
}

int BurnerControl::lastResult()
{
    // The same -1 stands from Burn until the burn has ended, so a call that does not arrive looks
    // like a burn without a result yet.
    int result = -1;
    QMetaObject::invokeMethod(control_, "lastResult", Qt::DirectConnection, Q_RETURN_ARG(int, result));
    return result;
}

} // namespace sonavi
