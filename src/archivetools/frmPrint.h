#pragma once
// The archive print dialog "Musikarchiv Drucken": up to six columns picked from six archive fields, their
// widths set with press-and-hold buttons over a preview strip, portrait or landscape and a left margin;
// "Drucken" prints the archive's current record set (archiveprint.h). While it is open the main window
// takes no input. The window shows an ArchivePrintSetup and passes the user's changes to it.

#include "archivetools/archiveprint.h"
#include "core/printtarget.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace sonavi {

class ArchiveView;

class frmPrint : public QWidget {
    Q_OBJECT
public:
    // noteFolder: where a PDF's working file is noted (the data folder).
    frmPrint(ArchiveView& data1, QWidget* mainWindow, const QString& noteFolder);
    ~frmPrint() override;

    const ArchivePrintSetup& setup() const { return *setup_; }

    // Index 1 to 6 (0 unused; Line1(0) is the margin line).
    std::array<QComboBox*, 7> cboSpalte {};
    std::array<QPushButton*, 7> cmdLinks {};
    std::array<QPushButton*, 7> cmdRechts {};
    std::array<QLabel*, 7> lblEBreite {};
    std::array<QFrame*, 7> Line1 {};
    std::array<QLabel*, 7> lblspalte {};
    QLabel* lblDrucker;
    QLabel* lblAbmessungen;
    QLabel* lblSeitenanzahl;
    QLabel* lblTitelAnzahl;
    QCheckBox* chkQuerformat;
    QCheckBox* chkRand;
    QFrame* Shape1;
    QWidget* Picture1;
    QPushButton* Command1;
    QLabel* lblStatus;
    QTimer* Timer1;
    QTimer* Timer2;

    void cmdLinks_MouseDown(int c);
    void cmdRechts_MouseDown(int c);
    void Timer1_Timer();
    void Timer2_Timer();
    // "Drucken": the printout runs on from here a page each turn of the event loop; the dialog takes no input
    // until it has ended.
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Shows the setup in the controls.
    void showSetup();

    ArchiveView& data1_;
    QPointer<QWidget> mainWindow_;
    std::shared_ptr<PrintTarget> target_;
    std::unique_ptr<PrinterDevice> device_;
    std::unique_ptr<ArchivePrintSetup> setup_;
};

} // namespace sonavi
