/*
 * Lists the CD/DVD drives and sets a drive's speed, using the drive's own write speed list to
 * complete the command.
 */
#include "manager/VX_Manager.h"

namespace discwright {

QStringList VX_Manager::GetCDVDROMs()
{
    QStringList drives;
    for (const QString& drive : t_.Drives()) {
        if (IsCDVDDrive(drive))
            drives << drive;
    }
    drives << QString();
    return drives;
}

bool VX_Manager::SetCDRomSpeed(const QString& DriveID, qint32 ReadSpeed, qint32 WriteSpeed)
{
    mmc_.WaitUnitReady(DriveID);
    QList<quint16> speeds;
    // Without the drive's list there is nothing to match the speed against.
    if (!mmc_.GetWriteSpeedList(DriveID, speeds))
        return false;
    for (quint16 entry : speeds) {
        // The low 15 bits are the speed and the top bit is a flag handed on: 0x82C0 means 704 with
        // the flag set.
        if ((entry & 0x7FFF) == WriteSpeed)
            return mmc_.SetCDSpeed(DriveID, ReadSpeed, WriteSpeed, (entry & 0x8000) != 0);
    }
    return mmc_.SetCDSpeed(DriveID, ReadSpeed, WriteSpeed, false);
}

} // namespace discwright
