#pragma once
// The burner control from the discwright library, which is loaded at run time and reached only through the
// meta-object: typed calls in, its five events out as signals of this object.

#include <QLibrary>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace sonavi {

class BurnerControl : public QObject {
    Q_OBJECT
public:
    // The library in the program folder.
    static QString defaultLibraryFile();
    // Loads the library and makes its control; nullptr when that fails, with the reason in error. port: another
    // road to the drives than the system's (a test's simulated drive), handed to the library as it is.
    static std::unique_ptr<BurnerControl> load(QString* error, const QString& libraryFile = defaultLibraryFile(),
                                               void* port = nullptr);
    ~BurnerControl() override;

    void Init();
    QStringList GetCds();
    QList<int> GetSpeeds(const QString& drive);
    bool IsDriveReady(const QString& drive);
    qint32 DiskSize(const QString& drive);
    qint32 DiskCapacity(const QString& drive);
    bool FileAdd(const QString& path);
    QStringList FilesGet();
    void setVolumeID(const QString& value);
    void setSystemID(const QString& value);
    void setPublisherID(const QString& value);
    void setAppID(const QString& value);
    void setEjectAfterWrite(bool value);
    void Burn(const QString& drive, qint32 speed);
    void Cancel();
    qint32 OpenDrive(const QString& drive);
    qint32 CloseDrive(const QString& drive);
    // Whether a burn runs, and the result code of the last one (-1 from Burn until it has ended).
    bool isBusy();
    int lastResult();

signals:
    void ClosingSession();
    void Finished();
    void StartBurning();
    void BurnProgress(int nPercent);
    void Error(qint32 ErrNum, const QString& ErrDescription);

private:
    BurnerControl(std::unique_ptr<QLibrary> library, QObject* control);

    std::unique_ptr<QLibrary> library_;
    QObject* control_; // owned by this object
};

} // namespace sonavi
