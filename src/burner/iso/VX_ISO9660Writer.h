#pragma once
// The burn project (IsoProject) and the writing of its ISO 9660 image: the whole image, or only its header
// for a writer that streams the project's files behind it in file-list order.

#include "isolayout.h"
#include "isoproject.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace discwright {

class VX_ISO9660Writer : public QObject, public IsoProject {
    Q_OBJECT
public:
    explicit VX_ISO9660Writer(QObject* parent = nullptr);

    // The project, its identifiers and its clock as they are now, for a build on another thread.
    struct Snapshot {
        IsoProject project;
        IsoIdentifiers ids;
        std::function<QDateTime()> clock;
    };
    Snapshot snapshot() const;
    // A writer of that project, belonging to the thread that makes it.
    explicit VX_ISO9660Writer(const Snapshot& from, QObject* parent = nullptr);

    QString PublisherID() const { return ids_.publisherId; }
    QString AppID() const { return ids_.appId; }
    QString SystemID() const { return ids_.systemId; }
    QString VolumeID() const { return ids_.volumeId; }
    void setPublisherID(const QString& value);
    void setAppID(const QString& value);
    void setSystemID(const QString& value);
    void setVolumeID(const QString& value);

    // Builds the image into strPath; with blnOnlyHeader no file data is written. False with lastError() when
    // the image cannot be made (a name too long, a file that cannot be read or has changed, a write error, a
    // path that holds something other than a regular file).
    bool CreateISO(const QString& strPath, bool blnOnlyHeader);
    // Bytes of the complete image (header and every file extent); -1 when it would not fit in 32 bits.
    qint32 ISOSize() const;

    // Where the dates of a build come from; the local clock unless set.
    void setClock(std::function<QDateTime()> now) { clock_ = std::move(now); }

signals:
    void ISOStart();
    void Progress(qint32 lngMax, qint32 lngValue);

protected:
    QString firstSectorText(int fileIndex) const override;

private:
    IsoIdentifiers ids_;
    std::function<QDateTime()> clock_;
    std::optional<IsoLayout> building_; // the layout of the build that runs

    bool build(const QString& path, bool onlyHeader);
};

} // namespace discwright
