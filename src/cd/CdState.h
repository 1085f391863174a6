#pragma once
// The audio CD state that Player 2, its playlist, the CD windows and the ripper share: whether Player 2
// plays a CD, the disc's id and track count, the disc's track rows while the mode is on, the CD stream
// and who opened the CDDB lookup. Each change is announced; the composition root connects the followers.
// The mode and the stream are kept in the decks' AudioCdSource, which the decks read.

#include "decks/audiocdsource.h"
#include "platform/audio/audio.h"
#include "platform/audio/cd.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace sonavi {

// One row of Player 2's list in CD mode: row n is track n of the disc.
struct CdTrackRow {
    QString title;
    QString artist;
    bool operator==(const CdTrackRow&) const = default;
};

class CdState : public QObject {
    Q_OBJECT
public:
    explicit CdState(AudioCdSource& source, QObject* parent = nullptr) : QObject(parent), source_(source) {}

    bool AudioCdMode() const { return source_.on(); }
    void setAudioCdMode(bool on);
    const QString& AudioCdDiscId() const { return discId_; }
    void setAudioCdDiscId(const QString& id);
    int AudioCdTrackCount() const { return trackCount_; }
    void setAudioCdTrackCount(int count);
    audio::Handle CdStream() const { return source_.stream(); }
    void setCdStream(audio::Handle stream);
    // 0 none, 1 Player 2's CD menu, 2 the ripper.
    int CddbCaller() const { return cddbCaller_; }
    void setCddbCaller(int caller) { cddbCaller_ = caller; }

    // The disc's rows as Player 2's list shows them in CD mode.
    const QList<CdTrackRow>& tracks() const { return tracks_; }
    void setTracks(const QList<CdTrackRow>& rows);
    // Row n (from 1) takes new names; a row that does not exist is left alone.
    void setTrack(int n, const CdTrackRow& row);

    // The CD drives: the machine's, or those of the source handed in (a test's); empty restores the machine's.
    // Listing them looks at the device nodes and reads the sheets of the images named in SONAVI_CD_IMAGES, so it
    // runs beside the window: done gets the list on receiver's thread, nothing once the receiver has gone.
    void lookForDrives(QObject& receiver, std::function<void(audio::CdDriveList)> done) const;
    // What lists them, for a worker.
    audio::CdDriveSource driveSource() const { return driveSource_ ? driveSource_ : audio::CdDriveSource(audio::cdDrives); }
    void setDriveSource(audio::CdDriveSource source) { driveSource_ = std::move(source); }

signals:
    void audioCdModeChanged(bool on);
    void discIdChanged(const QString& id);
    void trackCountChanged(int count);
    void cdStreamChanged(sonavi::audio::Handle stream);
    void tracksChanged(const QList<sonavi::CdTrackRow>& rows);
    void trackChanged(int n, const sonavi::CdTrackRow& row);

private:
    AudioCdSource& source_;
    QString discId_;
    int trackCount_ = 0;
    int cddbCaller_ = 0;
    QList<CdTrackRow> tracks_;
    audio::CdDriveSource driveSource_;
};

} // namespace sonavi
