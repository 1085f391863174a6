#pragma once
// Program-wide state of start-up and the settings store.

#include <QString>

namespace sonavi {

inline QString DataFolder;          // the user's data folder, set by the start window
inline QString IniPath;             // DataFolder + "/sonavi.ini", set while the main window loads
inline QString ArchivPfad;          // the archive database in use
inline QString WiedergabelistePfad; // the playlist database (always the default working copy)
inline QString MetaDatPath;         // the now-playing file: DataFolder + "/meta.dat", set while the main window loads

// Settings read once while the main window loads; texts unless noted.
inline QString MetaStatus;
inline QString MetaAlternativ;
inline QString MetaStop;
inline QString ScanInterval;
inline QString SwitchTime;
inline QString RemovePlayed;
inline QString RefillFromArchive;
inline QString TagTooltips;
inline QString ScreensaverLocked;
inline QString KeyHelpEnabled;
inline QString VuStyle;
inline QString VuColor;
inline QString SkinName;
inline int PlaybackDevice = 0;
inline int HeadphoneDevice = 0;
inline int DeviceIndex = 0;
inline QString EqStatus;
inline QString DuckingLevel;
inline QString MicLevel;
inline QString CrossfadeMode;
inline QString FontSizeName;
inline QString ButtonSize;
inline QString WheelRows;

// Set while the main window loads.
inline QString SystemFolder;              // the folder of the system's shared libraries, ending in "/"
inline qint32 CommonDialog1Color = 0;     // the colour dialog's start colour (red + 256 green + 65536 blue)
inline int CommonDialog1Flags = 0;        // 1: the dialog opens with that colour
// hscroll1 and the TimeDJ interval as read at loading; the closing writes them back when the controls
// are missing.
inline int MasterVolumeSetting = 35;
inline int CrossfadeIntervalSetting = 30;

// True from the start of the closing until the user answers "Nein"; the archive's quick search is silent
// meanwhile. Quitting is the archive's name for it.
inline bool ShutdownPending = false;
inline bool& Quitting = ShutdownPending;

} // namespace sonavi
