#pragma once
// Reads an ISO 9660 image: the primary volume descriptor at sector 16, the directories of its Type L path
// table and the files of its directory tree, and copies a file's data out. Paths use the backslash; queries
// ignore case. Every value taken from the image is checked against the image, so a damaged or crafted one is
// refused rather than read outside the file or followed in a loop.

#include "isoerror.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace discwright {

class VX_ISO9660Reader : public QObject {
    Q_OBJECT
public:
    struct FileRecord {
        QString path; // folder + identifier, a final ";1" removed
        qint64 firstSector = 0;
        qint64 size = 0;
    };

    explicit VX_ISO9660Reader(QObject* parent = nullptr);

    // True when sPath holds "CD001" at sector 16 and its tree could be read; a failed call changes nothing.
    bool ReadISO(const QString& sPath);

    QString CurrentISO() const { return state_.currentIso; }
    QString VolumeID() const { return state_.volumeId; }
    QString SystemID() const { return state_.systemId; }
    QString ApplicationID() const { return state_.applicationId; }
    QString PublisherID() const { return state_.publisherId; }
    QString DataPreparerID() const { return state_.dataPreparerId; }
    QString AbstractFile() const { return state_.abstractFile; }
    QString BibliographicFile() const { return state_.bibliographicFile; }
    QString CopyrightFile() const { return state_.copyrightFile; }
    QString VolumeCreationDate() const { return state_.dates[0]; }
    QString VolumeModificationDate() const { return state_.dates[1]; }
    QString VolumeExpirationDate() const { return state_.dates[2]; }
    QString VolumeEffectiveDate() const { return state_.dates[3]; }
    qint64 VolumeSize() const { return state_.volumeSize; }
    // Index = directory number; 1 is the root "\", index 0 holds nothing.
    const QStringList& directories() const { return state_.dirs; }
    const QList<FileRecord>& files() const { return state_.files; }

    bool HasSubDirs(const QString& sPath) const;
    QStringList GetSubDirs(const QString& sPath) const;
    bool HasSubFiles(const QString& sPath) const;
    QStringList GetSubFiles(const QString& sPath) const;
    qint64 GetFilesize(const QString& sFile) const;
    QByteArray ReadFileToStr(const QString& sFile);
    // False when there is no such file or it could not be copied.
    bool ReadFileToFile(const QString& sFile, const QString& sDest);

    IsoError lastError() const { return lastError_; }

    // "day,month,year hour:minute:second" of a 17-byte volume date field.
    static QString FormatVolumeDate(const QByteArray& field);

signals:
    void ReadProgress(qint16 Percent);

private:
    struct State {
        QString currentIso, volumeId, systemId, applicationId, publisherId, dataPreparerId;
        QString abstractFile, bibliographicFile, copyrightFile;
        QString dates[4];
        qint64 volumeSize = 0;
        QStringList dirs;
        QList<FileRecord> files;
    };
    State state_;
    IsoError lastError_ = IsoError::None;

    const FileRecord* findFile(const QString& sFile) const;
    // Reads the file's bytes piece by piece, handing each to sink and raising ReadProgress after it.
    template <typename Sink> bool readBytes(const FileRecord& file, Sink sink);
};

} // namespace discwright
