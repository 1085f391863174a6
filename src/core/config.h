#pragma once
// The program's paths and the settings read once while the main window loads, as typed fields: parsed
// when the settings file is read and formatted when it is written. The composition root owns the one set
// and hands it to whatever needs it.

#include <QString>
#include <QVariant>

namespace sonavi {

// The values of the window-state file "sonavi.dll" (core/statefiles.h reads and writes it).
struct WindowState {
    QVariant StateValue1;    // carried unchanged
    QVariant StateValue2;    // carried unchanged
    QVariant ImportFolder;   // last folder of the title import
    QVariant WindowWidth;    // twips
    QVariant WindowHeight;   // twips
    QVariant WindowTop;      // twips
    QVariant WindowLeft;     // twips
    QVariant ContinuousPlay; // "kontinuierlich" when on, the number 0 when off
    QVariant MixerAutomatic; // the number 1 when on, "" when off, empty until first switched
};

// The equalizer switch as stored: 1, 0, or a text that is neither number.
enum class EqualizerSwitch { Off, On, Neither };

// A flag whose stored text is written back as it was read until the program sets it, so that a text the
// program cannot make sense of is not lost.
class KeptFlag {
public:
    KeptFlag() = default;
    KeptFlag(bool on) : on_(on), text_(flagText(on)) {}
    static KeptFlag read(const QString& text);
    bool on() const { return on_; }
    const QString& text() const { return text_; }
    static QString flagText(bool on);

private:
    bool on_ = false;
    QString text_;
};

// How the stored texts of the settings are read, each the way the program has always read it.
bool isExactlyOne(const QString& text);                 // "1"
bool isOneTrimmed(const QString& text);                 // "1", blanks around allowed
bool isWholeNumberOne(const QString& text);             // a whole number 1: "1", "01", "+1"
EqualizerSwitch equalizerSwitch(const QString& text);   // by its number
bool isBigButtons(const QString& text);                 // "gross"
QString buttonSizeText(bool big);

struct Config {
    QString DataFolder;          // the user's data folder, set by the start window
    QString DataFolderNotice;    // what the start window found choosing it, said while the main window loads
    QString IniPath;             // DataFolder + "/sonavi.ini", set while the main window loads
    QString ArchivPfad;          // the archive database in use
    QString WiedergabelistePfad; // the playlist database (always the default working copy)
    QString MetaDatPath;         // the now-playing file: DataFolder + "/meta.dat", set while the main window loads

    // Settings read once while the main window loads (app/settingstable.cpp parses and formats them).
    QString MetaStatus;
    QString MetaAlternativ;
    QString MetaStop;
    QString ScanInterval;
    QString SwitchTime;
    KeptFlag RemovePlayed; // written back at closing
    bool RefillFromArchive = false;
    bool TagTooltips = false;
    bool ScreensaverLocked = false;
    bool KeyHelpEnabled = false;
    QString VuStyle;
    QString VuColor;
    QString SkinName;
    int PlaybackDevice = 0;
    int HeadphoneDevice = 0;
    int DeviceIndex = 0;
    EqualizerSwitch EqStatus = EqualizerSwitch::Neither;
    QString DuckingLevel;
    QString MicLevel;
    QString CrossfadeMode;
    QString FontSizeName;
    bool bigButtons = false; // ButtonSize "gross"
    QString WheelRows;
    QVariant Titelbegrenzung; // the chart title limit as last read from or written to optionen.dll

    // Set while the main window loads.
    QString SystemFolder;          // the folder of the system's shared libraries, ending in "/"
    qint32 CommonDialog1Color = 0; // the colour dialog's start colour (red + 256 green + 65536 blue)
    int CommonDialog1Flags = 0;    // 1: the dialog opens with that colour
    // hscroll1 and the TimeDJ interval as read at loading; the closing writes them back when the controls
    // are missing.
    int MasterVolumeSetting = 35;
    int CrossfadeIntervalSetting = 30;

    // True from the start of the closing until the user answers "Nein"; the archive's quick search is
    // silent meanwhile.
    bool ShutdownPending = false;

    // The window-state file's values of this run: read while the main window loads, written when it closes.
    WindowState windowState;
};

} // namespace sonavi
