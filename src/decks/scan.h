#pragma once
// The scan of a playlist: the deck of the active playlist plays each row from the first to the last for
// ScanInterval seconds. While it runs, the deck's Play, Pause, next and mute buttons, the other deck's
// frame and the archive's play button are locked; Stop or the end of the list lifts the locks.

namespace sonavi {

class ScanControls;
struct Config;

// Click of TitelAnspielen: starts the first row of List(AktiveListe) and the scan timer. An empty list
// starts nothing.
void TitelAnspielen_Click(ScanControls& scan);

// A tick of TimerAnspielen: the next row whose file exists plays from its start (Scanning, the other
// deck Stopped); after the last row the scan ends and lifts its locks.
void TimerAnspielen_Timer(ScanControls& scan);

// The running scan stops: TimerAnspielen off, the scan marks hidden (the EndScan of the Stop buttons).
void StopScan(ScanControls& scan);

// The scan timer's interval in ms from ScanInterval: 1 to 60 seconds are taken as they are; anything else
// (empty, 0, no number, out of range) is taken as 6 seconds, and ScanInterval becomes "6".
int scanIntervalMs(Config& settings);

} // namespace sonavi
