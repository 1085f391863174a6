#pragma once
// Player 2's list in the audio CD mode: while the mode is on it holds the disc's rows (row n is track n)
// and takes their new names. Player 2's own rows come back from the playlist database when the mode ends.

#include "cd/CdState.h"

#include <QObject>

namespace sonavi {

class Playlist;
struct Config;

class CdPlaylist : public QObject {
    Q_OBJECT
public:
    // The playlist database is the settings' WiedergabelistePfad.
    CdPlaylist(const CdState& state, Playlist& list, const Config& settings, QObject* parent = nullptr);

    void showTracks(const QList<CdTrackRow>& rows);
    void showTrack(int n, const CdTrackRow& row);
    void restoreOwnRows();

private:
    const CdState& state_;
    Playlist& list_;
    const Config& settings_;
};

} // namespace sonavi
