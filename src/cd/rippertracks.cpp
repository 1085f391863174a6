/*
 * Turns a disc's table of contents into rows of audio tracks and serves them to a Qt view as a
 * table with check boxes. setTracks replaces all rows in a model reset; after that the setters
 * change single cells and announce them through changed. A click in the view comes in through
 * setData, which uses setChecked like other callers and then emits checkToggled, so a check set by
 * code sends no such signal.
 */
#include "cd/rippertracks.h"

#include "cd/cdtime.h"
#include "core/plaintext.h"

#include <algorithm>

namespace sonavi {

namespace {
constexpr qint64 kRipperSectorBytes = 2352;
// 44100 samples × 2 channels × 2 bytes, or 75 sectors of 2352 bytes; a double, so that the
// division keeps the fraction for rounding.
constexpr double kRipperSecondBytes = 176400;
} // namespace

QList<RipperTrack> ripperTracksOfToc(const audio::CdToc& toc)
{
    QList<RipperTrack> rows;
    for (int i = 0; i < toc.trackCount(); ++i) {
        // A track runs to the start of the next one, whatever its kind, and the last to the
        // lead-out: starts at 0 and 15000 give 35280000 bytes, 200 seconds.
        const int end = i + 1 < toc.trackCount() ? toc.trackLba[i + 1] : toc.leadoutLba;
        const qint64 bytes = qint64(end - toc.trackLba[i]) * kRipperSectorBytes;
        if (!toc.audio.value(i) || bytes <= 0)
            continue;
        // The number is the disc's, not the row's: when track 1 is skipped as data, row 0 holds
        // track 2.
        const QString n = QString::number(i + 1);
        rows.append({i + 1, QStringLiteral("Interpret ") + n, QStringLiteral("Titel") + n, bytes, false});
    }
    return rows;
}

QString ripperTrackTime(qint64 bytes)
{
    return QLatin1Char('[') + Seconds2HMS(double(bytes) / kRipperSecondBytes) + QLatin1Char(']');
}

int RipperTrackModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(tracks_.size()); }

int RipperTrackModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RipperTrackModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= tracks_.size())
        return {};
    const RipperTrack& t = tracks_[index.row()];
    if (role == Qt::CheckStateRole && index.column() == ColCheck)
        return t.checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // Qt may take a tooltip for rich text, so artist and title go through plainToolTip in that
    // role.
    const auto shown = [role](const QString& text) { return role == Qt::ToolTipRole ? plainToolTip(text) : text; };
    switch (index.column()) {
    case ColNr:
        return QString::number(t.nr);
    case ColInterpret:
        return shown(t.artist);
    case ColTitel:
        return shown(t.title);
    case ColZeit:
        return ripperTrackTime(t.bytes);
    default:
        return QString();
    }
}

QVariant RipperTrackModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the order must follow the Column enum.
    static const char* const names[] = {"", "Nr", "Interpret", "Titel", "Zeit"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags RipperTrackModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool RipperTrackModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColCheck || role != Qt::CheckStateRole)
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    // Comes after the change, so a receiver already reads the new state from the model.
    emit checkToggled(index.row());
    return true;
}

void RipperTrackModel::setTracks(const QList<RipperTrack>& tracks)
{
    beginResetModel();
    tracks_ = tracks;
    endResetModel();
}

void RipperTrackModel::changed(int row, int column)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void RipperTrackModel::setArtist(int row, const QString& artist)
{
    if (row < 0 || row >= tracks_.size())
        return;
    tracks_[row].artist = artist;
    changed(row, ColInterpret);
}

void RipperTrackModel::setTitle(int row, const QString& title)
{
    if (row < 0 || row >= tracks_.size())
        return;
    tracks_[row].title = title;
    changed(row, ColTitel);
}

void RipperTrackModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= tracks_.size())
        return;
    tracks_[row].checked = checked;
    changed(row, ColCheck);
}

void RipperTrackModel::setAllChecked(bool checked)
{
    // Sends one dataChanged per row and no checkToggled.
    for (int row = 0; row < tracks_.size(); ++row)
        setChecked(row, checked);
}

int RipperTrackModel::firstChecked() const
{
    const auto it = std::find_if(tracks_.begin(), tracks_.end(), [](const RipperTrack& t) { return t.checked; });
    return it == tracks_.end() ? -1 : int(it - tracks_.begin());
}

} // namespace sonavi
