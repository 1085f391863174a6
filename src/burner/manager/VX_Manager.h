#pragma once
// The drive manager: chooses the road, lists the CD/DVD drives, sets speeds and moves the tray. It holds no
// state of its own; everything goes to the shared transport and the command routines.

#include "mmc/modMMC.h"

#include <QStringList>

namespace discwright {

class VX_Manager {
public:
    explicit VX_Manager(clsCDROM& transport) : t_(transport), mmc_(transport) {}

    bool Init(bool blnForceASPI) { return t_.ChooseInterface(blnForceASPI); }
    void Goodbye() { t_.Goodbye(); }
    // Every drive, then one empty element: k drives give k + 1 elements.
    QStringList GetCDVDROMs();
    bool SetCDRomSpeed(const QString& DriveID, qint32 ReadSpeed, qint32 WriteSpeed);
    bool ASPISupport() { return t_.InterfaceAvailable(clsCDROM::ASPI); }
    bool SPTISupport() { return t_.InterfaceAvailable(clsCDROM::PassThrough); }
    qint16 CurrentInterface() const { return qint16(t_.CurrentInterface()); }
    bool IsCDVDDrive(const QString& letter) { return t_.IsCDROM(letter); }
    QString DrvChr2DrvID(const QString& letter) const { return t_.DrvIDFromDrvChr(letter); }
    QString DrvID2DrvChr(const QString& id) const { return t_.DrvChrFromDrvID(id); }
    bool TestUnitReady(const QString& id) { return mmc_.WaitUnitReady(id); }
    bool LoadDrive(const QString& id) { return mmc_.CloseTray(id); }
    bool UnLoadDrive(const QString& id) { return mmc_.EjectMedium(id); }
    bool LockDrive(const QString& id) { return mmc_.LockMedium(id); }
    bool UnLockDrive(const QString& id) { return mmc_.UnlockMedium(id); }

private:
    clsCDROM& t_;
    modMMC mmc_;
};

} // namespace discwright
