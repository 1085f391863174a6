#pragma once
// The control the host loads: drive queries, the burn project and the burn itself, which runs from a
// one-shot timer on the host's thread and reports through five signals. Its looks at the user's files, the image
// header and the reads of the files run on workers while the host's events run. Every member is reachable through
// the meta-object, so the host needs no link to the library.

#include "iso/VX_ISO9660Writer.h"
#include "manager/VX_Manager.h"
#include "mmc/VX_CDInfo.h"
#include "mmc/VX_DriveInfo.h"
#include "transport/clsCDROM.h"
#include "writer/VX_CDDataWriter.h"
#include "writer/VX_CDISOWriter.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace discwright {

class cDiscwright : public QObject {
    Q_OBJECT
public:
    // The SG_IO road; or another road (the simulated drive), which must outlive the control.
    explicit cDiscwright(QObject* parent = nullptr);
    explicit cDiscwright(ScsiPort& port, QObject* parent = nullptr);
    ~cDiscwright() override;

    enum BurnResult { NotRun = -1 };

    Q_INVOKABLE void setEjectAfterWrite(bool value);
    Q_INVOKABLE void setVolumeID(const QString& value);
    Q_INVOKABLE void setSystemID(const QString& value);
    Q_INVOKABLE void setAppID(const QString& value);
    Q_INVOKABLE void setPublisherID(const QString& value);
    Q_INVOKABLE void Init();
    // Modal; each call shows a fresh window.
    Q_INVOKABLE void ShowAboutBox();
    Q_INVOKABLE void DeInit();
    Q_INVOKABLE bool FileRemove(const QString& sFileName);
    // Looks at the file beside the host's window; its events run meanwhile.
    Q_INVOKABLE bool FileAdd(const QString& sFileName);
    Q_INVOKABLE QStringList FilesGet() const;
    Q_INVOKABLE qint32 FilesCount() const;
    Q_INVOKABLE void Cancel();
    Q_INVOKABLE bool IsDriveReady(const QString& sDrvID);
    Q_INVOKABLE bool IsEmptyMedia(const QString& sDrvID);
    Q_INVOKABLE bool IsCDRWriter(const QString& sDrvID);
    Q_INVOKABLE qint32 DiskSize(const QString& sDrvID);
    Q_INVOKABLE qint32 DiskCapacity(const QString& sDrvID);
    Q_INVOKABLE qint32 GetSpeeds(const QString& sDrvID, QList<int>* cSpeeds);
    Q_INVOKABLE qint32 GetCds(QStringList* cCds);
    Q_INVOKABLE bool IsDriveOpened(const QString& sDrvID);
    Q_INVOKABLE qint32 CloseDrive(const QString& sDrvID);
    Q_INVOKABLE void Burn(const QString& sDrvID, qint32 lSpeed);
    Q_INVOKABLE qint32 OpenDrive(const QString& sDrvID);

    // Beyond the events: whether a burn runs, and the writer's result code of the last one (NotRun from Burn
    // until it has ended).
    Q_INVOKABLE bool isBusy() const { return busy_; }
    Q_INVOKABLE int lastResult() const { return lastResult_; }

    // The temporary folder the burn's private folder goes below (tests).
    void setTempDir(const QString& dir);
    VX_ISO9660Writer* project() const { return iso_.get(); }
    clsCDROM& transport() const { return *transport_; }

    static QString defaultPublisher() { return QStringLiteral("Sonavi"); }

signals:
    void ClosingSession();
    void Finished();
    void StartBurning();
    void BurnProgress(int nPercent);
    void Error(qint32 ErrNum, const QString& ErrDescription);

private:
    void DoBurn(const QString& letter, qint32 speed);
    bool refuseWhileBusy() const { return busy_; }

    std::unique_ptr<clsCDROM> transport_;
    std::unique_ptr<VX_Manager> manager_;
    std::unique_ptr<VX_DriveInfo> driveInfo_;
    std::unique_ptr<VX_CDInfo> cdInfo_;
    std::unique_ptr<VX_CDDataWriter> dataCD_;
    std::unique_ptr<VX_CDISOWriter> isoCD_; // the image-file writer; the burn does not use it
    std::unique_ptr<VX_ISO9660Writer> iso_;
    bool interfaceFound_ = false;
    QString lastDrvID_;
    QString burnDrive_;
    qint32 burnSpeed_ = 0;
    QString tempDir_;
    QTimer timer_;
    bool busy_ = false;
    int lastResult_ = NotRun;
};

} // namespace discwright

// The factory the host finds with QLibrary::resolve.
extern "C" Q_DECL_EXPORT QObject* discwright_create(QObject* parent);
// The same over another road, a discwright::ScsiPort (a test's simulated drive) that must outlive the control.
extern "C" Q_DECL_EXPORT QObject* discwright_create_on(QObject* parent, void* port);
