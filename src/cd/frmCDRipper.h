#pragma once
// frmCDRipper "Sonavi CD-Ripper": the drives, the disc's track list with its name editor and popup menu, the
// ripping frame, listening with the tray buttons and the volume, and the 50 ms timer that follows the tray
// and reads a new disc. The run itself is CdRipper, listening RipperPlayback, the rows RipperTrackModel.

#include "cd/CdBase.h"
#include "cd/CdRipper.h"
#include "cd/ripperplayback.h"
#include "cd/rippertracks.h"
#include "core/besidework.h"
#include "platform/audio/cd.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QSlider;
class QTimer;
class QTreeView;

namespace sonavi {

class RipperLevelMeter;
class CdState;
struct Config;
struct CddbNames;

class frmCDRipper : public QDialog {
    Q_OBJECT
public:
    // settings: the CDDB server, the data folder's disc files, rip settings and temporary WAV files.
    // RipFolder is the rip folder of the program run, kept by whoever opens the window.
    frmCDRipper(CdState& state, const Config& settings, QString& RipFolder, QWidget* parent = nullptr);
    ~frmCDRipper() override;

    RipperTrackModel tracks; // what ListView1 shows
    CdRipper* ripper;
    RipperPlayback* playback;

    QComboBox* cmbCDDrives;
    QLineEdit* txtCDAlbum;
    QLineEdit* txtCDArtist;
    QLineEdit* txtCDTitel;
    QCheckBox* Check1;
    QPushButton* Command2;
    QTreeView* ListView1;
    QLabel* lblStatus;
    QSlider* SliderPosition;
    QLabel* lblTrackPosition;
    QSlider* Slider1;
    QLabel* Label10;
    QLineEdit* Text1;
    QPushButton* Command1;
    std::array<QPushButton*, 8> cmdButton {}; // 0, 1, 2, 5, 6 and 7 exist
    QGroupBox* Frame2;
    QSlider* SliderVolume;
    std::array<RipperLevelMeter*, 2> picVUMeter {};
    std::array<QCheckBox*, 15> chkRWFlags {};
    QLabel* lblMaxReadSpeed;
    QLabel* lblCacheSize;
    QTimer* tmrPlaybackPosition;
    QMenu* RipperMenue;
    QAction* MarkiertenTitelRippen;
    QAction* MarkierungRueckgaengig;
    QAction* AlleTitel;
    QAction* Rueckgaengig;
    QAction* CDRipperBeenden;

    // The window's handlers, for the controls and for tests.
    void cmbCDDrives_Click();
    void RipperCdEinlesen();
    void LaufwerkInfoZeigen();
    void cmdButton_Click(int index);
    void ListView1_Click(const QModelIndex& index);
    void ListView1_RightClick();
    void Check1_Click();
    void CddbAufrufen();
    void RippOrdnerWaehlen();
    void Slider1_Change(int step);
    void tmrPlaybackPosition_Timer();
    void CDError();
    // Album and artist boxes from the disc's CD-Text.
    void LoadTrackListFromCDText(const QByteArray& block, int trackCount);
    // The names the CDDB window found; names of another disc than the one shown are left.
    void takeCddbNames(const CddbNames& names);
    // The disc in the list: its names are stored under its id, which is the ripper's own, not Player 2's.
    const CddbDisc& disc() const { return disc_; }
    int selectedRow() const;
    // The drives or the disc are being read beside the window (tests wait for the answer).
    bool reading() const { return lookingForDrives_ || discLook_.out(); }
    // Escape closes the window as its close box does.
    void reject() override;

signals:
    // "Free DB": the CDDB window is to open for the ripper's disc.
    void cddbWindowRequested(const sonavi::CddbDisc& disc);
    // The window has closed; the main window is usable again.
    void closed();


protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDriveFrame();
    void buildEditorFrame();
    void buildTrackFrame();
    void buildStatusFrame();
    void buildRipperFrame();
    void buildPlayerFrame();
    void buildVolumeFrame();
    void buildDriveInfoFrame();
    void connectControls();
    void setStatus(const QString& text, const QColor& colour = {});
    void setPlayButtonsEnabled(bool on);
    void followBusy(bool busy);
    void showSelectedNames();
    void selectRow(int row);
    void setMeters(int left, int right);
    RipOptions ripOptions() const;
    void loadDrives();
    void showDrives(audio::CdDriveList drives);
    void showDisc(const audio::CdDisc& disc);

    CdState& state_;
    const Config& settings_;
    QString& RipFolder_;
    audio::CdDriveList drives_;
    std::shared_ptr<audio::CdDrive> drive_;
    CddbDisc disc_;
    bool CheckToggled = false;
    bool PositionDragging = false;
    bool unreadableShown_ = false; // "Kann CD nicht auslesen." was shown for the disc in the drive
    bool closed_ = false;
    bool lookingForDrives_ = false;
    LastLook discLook_; // the disc's reads beside the window
};

// "7.056 Kbps" for the drive panel; nothing for 0.
QString ripperDriveSpeedText(int kbPerSecond);

} // namespace sonavi
