/*
 * Gives a host one QObject through which it queries drives, collects files and burns them to disc.
 * Init has to come first: it builds the writer, the ISO project and the drive manager, with the
 * drive access going through the shared transport_. Burn only notes the drive and speed and starts
 * a timer; DoBurn then completes the project's settings and runs the writer. While it runs, busy_
 * turns away Init, DeInit, file changes and another Burn. Progress and errors reach the host as
 * signals.
 */
#include "control/cDiscwright.h"

#include "control/frmAbout.h"
#include "iso/isotext.h"
#include "util/besidehost.h"
#include "util/discutil.h"

#include <memory>

namespace discwright {

namespace {

// One row ties a writer result to the error number and message for the host; the two numberings
// are independent, so a new result needs a row of its own.
struct ErrorText {
    int code;
    int number;
    const char* text;
};
// Writer result → the number and text the host is told.
constexpr ErrorText kBurnErrors[] = {
    {VX_CDDataWriter::BadWriteParameters, 9, "Invalid write parameters mode page"},
    {VX_CDDataWriter::WriteFailed, 10, "Write error"},
    {VX_CDDataWriter::FileAccess, 3, "File access error"},
    {VX_CDDataWriter::CloseTrackFailed, 2, "Closing track failed"},
    {VX_CDDataWriter::CloseSessionFailed, 1, "Closing session failed"},
    {VX_CDDataWriter::SyncCacheFailed, 8, "Synchronizing cache failed"},
    {VX_CDDataWriter::InvalidMedium, 4, "Invalid medium"},
    {VX_CDDataWriter::DiscNotEmpty, 6, "Disk isn't empty"},
    {VX_CDDataWriter::IsoCreationFailed, 5, "ISO creation failed"},
    // %1 is the drive.
    {VX_CDDataWriter::NoWriteAccess, 12,
     "Keine Schreibberechtigung für das Laufwerk %1: zum Brennen braucht es Schreibzugriff auf das Gerät."},
    {VX_CDDataWriter::DriveInUse, 13, "Das Laufwerk %1 ist eingehängt oder wird von einem anderen Programm benutzt."},
};
} // namespace

cDiscwright::cDiscwright(QObject* parent) : QObject(parent), transport_(std::make_unique<clsCDROM>())
{
    // Fires once per Burn, from the event loop, so that Burn has returned to the host before the
    // writing begins.
    timer_.setSingleShot(true);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, [this] { DoBurn(burnDrive_, burnSpeed_); });
}

cDiscwright::cDiscwright(ScsiPort& port, QObject* parent) : cDiscwright(parent)
{
    // Replaces the transport the delegated constructor made. This has to happen before Init, whose
    // objects are built on *transport_.
    transport_ = std::make_unique<clsCDROM>(port);
}

cDiscwright::~cDiscwright() = default;

void cDiscwright::setTempDir(const QString& dir)
{
    // Remembered here as well, so a directory set before Init reaches the writer that Init makes.
    tempDir_ = dir;
    if (dataCD_)
        dataCD_->setTempDir(dir);
}

void cDiscwright::Init()
{
    if (busy_)
        return;
    // A repeated Init replaces the writer, and its old connections go with it. The ISO project is
    // replaced too, so files and IDs set earlier are gone.
    dataCD_ = std::make_unique<VX_CDDataWriter>(*transport_);
    if (!tempDir_.isEmpty())
        dataCD_->setTempDir(tempDir_);
    connect(dataCD_.get(), &VX_CDDataWriter::StartWriting, this, &cDiscwright::StartBurning);
    connect(dataCD_.get(), &VX_CDDataWriter::WriteProgress, this, &cDiscwright::BurnProgress);
    connect(dataCD_.get(), &VX_CDDataWriter::Finished, this, &cDiscwright::Finished);
    connect(dataCD_.get(), &VX_CDDataWriter::ClosingSession, this, &cDiscwright::ClosingSession);
    isoCD_ = std::make_unique<VX_CDISOWriter>(*transport_);
    iso_ = std::make_unique<VX_ISO9660Writer>();
    manager_ = std::make_unique<VX_Manager>(*transport_);
    interfaceFound_ = manager_->Init(false);
    // The objects stay in place, so files can still be added, but Burn does nothing while
    // interfaceFound_ is false.
    if (!interfaceFound_)
        emit Error(11, QStringLiteral("No interfaces found."));
}

void cDiscwright::ShowAboutBox()
{
    frmAbout box;
    box.exec();
}

void cDiscwright::DeInit()
{
    if (busy_ || !manager_)
        return;
    manager_->Goodbye();
}

void cDiscwright::setEjectAfterWrite(bool value)
{
    // Before Init there is no writer and the value is dropped, not kept for later; the ID setters
    // below behave the same way. Set these after each Init.
    if (dataCD_)
        dataCD_->EjectAfterWrite = value;
}

void cDiscwright::setVolumeID(const QString& value)
{
    if (iso_)
        iso_->setVolumeID(value);
}

void cDiscwright::setSystemID(const QString& value)
{
    if (iso_)
        iso_->setSystemID(value);
}

void cDiscwright::setAppID(const QString& value)
{
    if (iso_)
        iso_->setAppID(value);
}

void cDiscwright::setPublisherID(const QString& value)
{
    if (iso_)
        iso_->setPublisherID(value);
}

bool cDiscwright::FileRemove(const QString& sFileName)
{
    return !busy_ && iso_ && iso_->RemFile(sFileName);
}

bool cDiscwright::FileAdd(const QString& sFileName)
{
    if (busy_ || !iso_)
        return false;
    // Owned by both this call and the lambda, so the storage lives as long as either of them needs
    // it.
    auto local = std::make_shared<LocalFileLook>();
    if (!waitWhileHostAnswers([local, sFileName] { *local = lookAtLocalFile(sFileName); }))
        return false;
    // The host's events ran meanwhile: a burn may have started, or a new project.
    return !busy_ && iso_ && iso_->AddLookedFile(*local, kIsoRoot);
}

QStringList cDiscwright::FilesGet() const
{
    return iso_ ? iso_->GetFiles(kIsoRoot) : QStringList();
}

qint32 cDiscwright::FilesCount() const
{
    return iso_ ? iso_->FileCount(kIsoRoot) : 0;
}

void cDiscwright::Cancel()
{
    // Not held back by busy_, because a running burn is just what it has to reach.
    if (dataCD_)
        dataCD_->Cancel();
}

bool cDiscwright::IsDriveReady(const QString& sDrvID)
{
    VX_CDInfo info(*transport_);
    if (!info.GetInfo(sDrvID))
        return false;
    // Both conditions must hold: the medium is a CD-R or CD-RW, and its status is not 2.
    return (info.MediaType() == MediaCdR || info.MediaType() == MediaCdRw) && info.MediaStatus() != 2;
}

bool cDiscwright::IsEmptyMedia(const QString& sDrvID)
{
    VX_CDInfo info(*transport_);
    // Decided by the session count: 0 or 1 gives true, 2 gives false, as does a drive that yields
    // no information.
    return info.GetInfo(sDrvID) && info.Sessions() < 2;
}

bool cDiscwright::IsCDRWriter(const QString& sDrvID)
{
    if (!manager_)
        return false;
    // The ID and the drive information are kept in members, not locals, because GetCds reads
    // driveInfo_ after this call.
    lastDrvID_ = manager_->DrvChr2DrvID(sDrvID);
    driveInfo_ = std::make_unique<VX_DriveInfo>(*transport_);
    if (!driveInfo_->GetInfo(lastDrvID_))
        return false;
    // Either capability is enough; a drive that writes only CD-R passes.
    return driveInfo_->WriteCapabilities() & (WriteCdR | WriteCdRw);
}

qint32 cDiscwright::DiskSize(const QString& sDrvID)
{
    VX_CDInfo info(*transport_);
    // -1 marks a failed query, which a size of 0 would not tell apart; DiskCapacity does the same.
    return info.GetInfo(sDrvID) ? info.Size() : -1;
}

qint32 cDiscwright::DiskCapacity(const QString& sDrvID)
{
    VX_CDInfo info(*transport_);
    return info.GetInfo(sDrvID) ? info.Capacity() : -1;
}

qint32 cDiscwright::GetSpeeds(const QString& sDrvID, QList<int>* cSpeeds)
{
    // Without Init there is no manager to translate a drive letter, so the text is then used as
    // the ID itself.
    const QString id = manager_ ? manager_->DrvChr2DrvID(sDrvID) : sDrvID;
    VX_CDInfo(*transport_).GetInfo(id);
    const auto speeds = VX_DriveInfo(*transport_).GetWriteSpeeds(id);
    // A null list is reported like a drive without speeds. On this path the caller's list is left
    // untouched.
    if (!cSpeeds || !speeds || speeds->isEmpty()) {
        const int number = VX_DriveInfo::kNoSpeedListError;
        emit Error(number, QStringLiteral("FunGetSpeeds:") + VX_DriveInfo::noSpeedListText());
        return number;
    }
    // Appends without clearing, so a list used twice holds both results.
    for (const quint16 s : *speeds)
        cSpeeds->append(int(s));
    return 0;
}

qint32 cDiscwright::GetCds(QStringList* cCds)
{
    if (!manager_ || !cCds) {
        const int number = 91; // object variable not set
        emit Error(number, QStringLiteral("FunGetCds :Object variable or With block variable not set"));
        return number;
    }
    const QStringList letters = manager_->GetCDVDROMs();
    for (qsizetype i = 0; i + 1 < letters.size(); ++i) {
        // A true answer means driveInfo_ now describes this very letter. The name must be put
        // together before the next IsCDRWriter call replaces it.
        if (IsCDRWriter(letters[i]))
            cCds->append(letters[i] + QStringLiteral(": ") + driveInfo_->Vendor() + u' ' + driveInfo_->Product()
                         + u' ' + driveInfo_->Revision());
    }
    return 0;
}

bool cDiscwright::IsDriveOpened(const QString& sDrvID)
{
    VX_DriveInfo info(*transport_);
    return info.GetInfo(sDrvID) && !info.DriveClosed();
}

qint32 cDiscwright::CloseDrive(const QString& sDrvID)
{
    // 0 means success and 1 failure, the reverse of a bool; a call before Init also gives 1.
    // OpenDrive follows the same rule.
    return manager_ && manager_->LoadDrive(sDrvID) ? 0 : 1;
}

qint32 cDiscwright::OpenDrive(const QString& sDrvID)
{
    return manager_ && manager_->UnLoadDrive(sDrvID) ? 0 : 1;
}

void cDiscwright::Burn(const QString& sDrvID, qint32 lSpeed)
{
    // One burn at a time; a second Burn would start inside the first.
    if (busy_ || !dataCD_ || !interfaceFound_ || timer_.isActive())
        return;
    burnDrive_ = sDrvID;
    burnSpeed_ = lSpeed;
    // Clears the previous burn's result, so until DoBurn stores a new one the host cannot take the
    // old for this burn's.
    lastResult_ = NotRun;
    // A Cancel from here on belongs to this burn.
    dataCD_->bCancel = false;
    // busy_ is set only in DoBurn; between here and there the active timer is what refuses a
    // second Burn.
    timer_.start();
}

void cDiscwright::DoBurn(const QString& letter, qint32 speed)
{
    busy_ = true;
    // The writer gets a plain pointer; iso_ keeps the ownership, which is why Init may not replace
    // it during a burn.
    dataCD_->setISOClass(iso_.get());
    // Only IDs left empty are filled in. The defaults are stored in the project, so they remain
    // set for a later burn of it.
    if (iso_->VolumeID().isEmpty())
        iso_->setVolumeID(QStringLiteral("NEW_VOLUME"));
    if (iso_->PublisherID().isEmpty())
        iso_->setPublisherID(defaultPublisher());
    if (iso_->SystemID().isEmpty())
        iso_->setSystemID(QStringLiteral("Win32"));
    if (iso_->AppID().isEmpty())
        iso_->setAppID(QStringLiteral("Ornivelpress"));
    dataCD_->NextSessionAllowed = true;
    dataCD_->OnTheFly = true;
    dataCD_->TestMode = false;
    const QString id = manager_->DrvChr2DrvID(letter);
    // A refused speed is reported, but does not stop the burn.
    if (!manager_->SetCDRomSpeed(id, 65535, speed))
        emit Error(18, QStringLiteral("Error set the writing speed."));
    const int code = dataCD_->WriteISOtoCD(id);
    lastResult_ = code;
    // Cleared before the errors go out, so a slot called directly by Error can already start Init
    // or Burn again.
    busy_ = false;
    // A result without a row emits nothing. For NoWriteAccess the host gets number 12, with %1
    // replaced by the drive's ID.
    for (const ErrorText& e : kBurnErrors) {
        if (e.code == code) {
            emit Error(e.number, QString::fromUtf8(e.text).replace(QLatin1String("%1"), id));
            break;
        }
    }
}

} // namespace discwright

QObject* discwright_create(QObject* parent)
{
    // The host gets a plain QObject and needs no knowledge of the class. A parent deletes it;
    // without one the caller must.
    return new discwright::cDiscwright(parent);
}

QObject* discwright_create_on(QObject* parent, void* port)
{
    // The cast cannot check its input: port must have been a ScsiPort pointer when it was turned
    // into void*, not a pointer to a derived class. A null port gives null.
    return port ? new discwright::cDiscwright(*static_cast<discwright::ScsiPort*>(port), parent) : nullptr;
}
