#pragma once
// frmBrenner "Sonavi CD-Brenner": burns the files the export run has listed onto a data CD through the burner
// control; the user picks writer and speed, moves the tray, starts and cancels, and sees readiness, room,
// progress and the control's events.

#include "cd/burnfilelist.h"
#include "core/pathlook.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace sonavi {

class BurnerControl;

class frmBrenner : public QDialog {
    Q_OBJECT
public:
    // Loading: the control (owned from here on) is initialised, the writers listed and the first one checked.
    explicit frmBrenner(std::unique_ptr<BurnerControl> control, QWidget* parent = nullptr);
    ~frmBrenner() override;

    BurnFileList files; // what lstFiles shows
    BurnerControl* cDiscwright1;
    QComboBox* cboDrv;
    QComboBox* cboSpeed;
    QPushButton* cmdOpenCD;
    QPushButton* cmdClose;
    QLabel* lblDisc;
    QTreeView* lstFiles;
    QLabel* lblSize;
    QLabel* lblAnzahl;
    QProgressBar* prg;
    QPushButton* cmdBurn;
    QPushButton* cmdCancel;
    QStatusBar* sbar;

    void cmdBurn_Click();
    void cmdCancel_Click();
    void cmdOpenTray_Click();
    void cmdCloseTray_Click();
    // Totals of the listed files (also on activation: files may have been moved meanwhile), looked at beside the
    // window: the total fills in when the look answers.
    void UpdateFileTotals();
    // Whether the control is burning or taking the files for a burn; the window then stays until it has ended.
    bool burning() const;

signals:
    // The user has closed the window (its close button or Escape).
    void closed();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFileTotals();
    // Looks at the files of the rows from first on beside the window.
    void lookAtNewRows(int first);
    // The looks at the files of the rows from first on: what each counts in the total.
    void countRows(int first, const QList<PathLook>& looks);
    void FillDriveList();
    void FillSpeedList();
    void CheckDiscReady();
    void chooseDrive();
    void moveTray(const QString& status, bool open);
    QString drive() const;
    int speed() const;
    void setStatus(const QString& text);
    void setTrayButtons(bool enabled);
    // The burn that runs, or the one whose files go to the control.
    void cancelBurn();

    void Burner_StartBurning();
    void Burner_BurnProgress(int nPercent);
    void Burner_ClosingSession();
    void Burner_Finished();
    void Burner_Error(qint32 ErrNum, const QString& ErrDescription);

    std::unique_ptr<BurnerControl> control_;
    QStringList drives_;   // the writers as the control lists them, in cboDrv's order
    QList<int> speeds_;    // the speeds of cboSpeed, "Max." after them
    qint64 discBytes_ = 0; // the room on the disc; lblDisc shows it rounded
    qint64 filesBytes_ = 0; // of the listed files that exist, as far as their looks have answered
    QList<qint64> rowBytes_; // what each row counts in filesBytes_, by the last look at its file
    LatestLook totalsLook_;  // the look at every listed file
    // The rows an export adds one by one while a look at new rows is on its way are looked at together after it.
    bool lookingAtNewRows_ = false;
    int unlookedFrom_ = -1; // the first of them; -1 when none
    bool adding_ = false;    // the files go to the control for a burn
    bool addingCancelled_ = false;
    qint64 filesMiB_ = 0;  // the total shown in lblSize
};

} // namespace sonavi
