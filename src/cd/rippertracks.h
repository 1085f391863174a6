#pragma once
// The ripper's track list: one row per audio track of the disc with its check box (to be ripped), the disc's
// track number, artist, title and length. A view shows it; the ripper and the editor change it through here.

#include "platform/audio/cd.h"

#include <QAbstractTableModel>
#include <QList>

namespace sonavi {

struct RipperTrack {
    int nr = 0; // the disc's track number, from 1
    QString artist;
    QString title;
    qint64 bytes = 0; // 44.1 kHz 16-bit stereo
    bool checked = false;
};

// The rows of a disc: its audio tracks with their default names ("Interpret n", "Titeln").
QList<RipperTrack> ripperTracksOfToc(const audio::CdToc& toc);
// "[mm:ss]": the length in whole seconds, halves to even.
QString ripperTrackTime(qint64 bytes);

class RipperTrackModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColCheck, ColNr, ColInterpret, ColTitel, ColZeit, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const QList<RipperTrack>& tracks() const { return tracks_; }
    const RipperTrack& track(int row) const { return tracks_[row]; }
    void setTracks(const QList<RipperTrack>& tracks);
    void clear() { setTracks({}); }
    // Rows count from 0; a row that does not exist is left alone.
    void setArtist(int row, const QString& artist);
    void setTitle(int row, const QString& title);
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    // The first checked row, -1 when none is.
    int firstChecked() const;

signals:
    // A check box changed by the user's click in the view.
    void checkToggled(int row);

private:
    void changed(int row, int column);
    QList<RipperTrack> tracks_;
};

} // namespace sonavi
