#pragma once
// Writes a project as one track-at-once data track: the image header from a temporary file, then every
// project file padded to whole sectors, streamed straight from the file; closes track and session. A worker reads
// ahead while the drive writes; the looks at the files and the header are made on a worker while the host's events
// run.

#include "iso/VX_ISO9660Writer.h"
#include "transport/clsCDROM.h"
#include "writer/sourcereader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <span>

namespace discwright {

class VX_CDDataWriter : public QObject {
    Q_OBJECT
public:
    enum Result {
        BadWriteParameters = 0,
        WriteFailed = 1,
        FileAccess = 2,
        CloseTrackFailed = 3,
        CloseSessionFailed = 4,
        SyncCacheFailed = 5,
        InvalidMedium = 6,
        DiscNotEmpty = 7,
        IsoCreationFailed = 8,
        NoTrackInformation = 9,
        Success = 10,
        Cancelled = 11,
        NoWriteAccess = 12, // the drive may be read but not written by this user
        DriveInUse = 13,    // mounted, or held by another program
    };

    explicit VX_CDDataWriter(clsCDROM& transport, QObject* parent = nullptr);

    bool CloseLastSession(const QString& id, bool finalize);
    QString TempDir() const { return tempDir_; }
    void setTempDir(const QString& dir);
    bool EjectAfterWrite = true;
    bool NextSessionAllowed = false;
    bool TestMode = false;
    bool OnTheFly = false;
    void setISOClass(VX_ISO9660Writer* iso);
    int WriteISOtoCD(const QString& id);
    bool bCancel = false;
    // Sets bCancel, from an event while the burn runs; a wait for the files' next block ends at once.
    void Cancel();

    static constexpr qint64 kBufferSize = 4 * 1024 * 1024;
    static constexpr int kReadAheadBuffers = 3;
    static constexpr int kSector = 2048;
    static constexpr int kChunk = 20;

signals:
    void StartWriting();
    void WriteProgress(int Percent);
    void Finished();
    void ClosingSession();
    void CheckForFiles();
    void FilesMissing(const QStringList& strFiles);
    void ISOProgress(qint32 lngMax, qint32 lngValue);

private:
    // The image writer streams its file through this writer's loop.
    friend class VX_CDISOWriter;
    // Holds a drive for one burn, opened for writing and exclusively; lets it go when the burn ends.
    class DriveClaim {
    public:
        DriveClaim(clsCDROM& transport, const QString& id);
        ~DriveClaim();
        DriveClaim(const DriveClaim&) = delete;
        DriveClaim& operator=(const DriveClaim&) = delete;
        // Success, or the result code of a drive that may not be written.
        int result() const;

    private:
        clsCDROM& t_;
        QString id_;
        BurnAccess access_;
    };
    struct Disc {
        int tracks = 0;
        int sessions = 0;
    };
    // The file steps (the project's files looked at, the image header made) run beside the host's window.
    int burn(const QString& id);
    // Writes the header image and the files it describes behind it, and closes the track.
    int burnHeader(const QString& id, const Disc& disc, const QList<IsoFileEntry>& files, const QString& imagePath,
                   qint64 headerBytes);
    // Medium, drive and write parameters; underrun protection where the drive reports it.
    int prepare(const QString& id, Disc& out);
    bool underrunProtectionReported(const QString& id, int writeCapabilities);
    // The next writable address, which must be valid and 0, and room for the sectors.
    int startAddress(const QString& id, int tracks, qint64 sectors, quint32& start);
    // Cache, wait for the drive, close track and session.
    int finishTrack(const QString& id, bool written, bool cancelled, const Disc& disc);
    void failedWrite(const QString& id);
    // 1 ready, 2 still busy (sense 2/0C), 0 failed.
    int PollUnitReady(const QString& id);
    // Streams the sources in order; a result code other than Success ends the burn.
    int writeSources(const QString& id, const QList<BurnSource>& sources, quint32& lba);
    bool writeBuffer(const QString& id, std::span<quint8> data, quint32& lba);
    void letEventsRun();

    clsCDROM& t_;
    QString tempDir_;
    QPointer<VX_ISO9660Writer> iso_;
    SourceReader* reading_ = nullptr; // while the sources are written
    qint64 totalSectors_ = 0;
    quint32 startLBA_ = 0;
};

} // namespace discwright
