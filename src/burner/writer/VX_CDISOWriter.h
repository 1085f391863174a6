#pragma once
// Writes a finished image file as one track-at-once data track and closes track and session.

#include "writer/VX_CDDataWriter.h"

#include <QObject>
#include <QString>

namespace discwright {

class VX_CDISOWriter : public QObject {
    Q_OBJECT
public:
    using Result = VX_CDDataWriter::Result;

    explicit VX_CDISOWriter(clsCDROM& transport, QObject* parent = nullptr);

    bool CloseLastSession(const QString& id);
    bool EjectAfterWrite = true;
    bool NextSessionAllowed = false;
    bool TestMode = false;
    QString ISOFile() const { return isoFile_; }
    void setISOFile(const QString& path) { isoFile_ = path; }
    int WriteISOtoCD(const QString& id);

    // Less than the volume descriptors' 17 sectors is no image.
    static constexpr qint64 kMinImageBytes = 17 * VX_CDDataWriter::kSector;

private:
    clsCDROM& t_;
    VX_CDDataWriter engine_;
    QString isoFile_;

public:
    bool& bCancel = engine_.bCancel;

signals:
    void StartWriting();
    void Progress(int Percent);
    void Finished();
    void ClosingSession();
};

} // namespace discwright
