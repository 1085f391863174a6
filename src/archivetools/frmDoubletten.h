#pragma once
// The duplicate window "Suche nach Doubletten": searches the archive for records whose file name or tag
// title recurs (duplicatesearch.h), shows the details of a clicked row and removes a duplicate into the
// trash or from the archive. Topmost and modeless; the main window stays usable. It narrows the main
// window's record set to a clicked row's path and sets it back to the whole archive when it closes.

#include "core/pathlook.h"
#include "platform/audio/openbeside.h"

#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace sonavi {

class ArchiveView;
class DuplicateList;

class frmDoubletten : public QWidget {
    Q_OBJECT
public:
    frmDoubletten(ArchiveView& data1, QWidget* mainWindow);
    ~frmDoubletten() override;

    QTreeView* List1;
    DuplicateList* rows; // what List1 shows
    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label3;
    QLabel* ProgressBar;
    QLabel* Label2;
    QGroupBox* Frame3;
    QPlainTextEdit* lblHinweis;
    QPushButton* Command1;
    QPushButton* Command2;
    QGroupBox* Frame2;
    QListWidget* List3;
    QMenu* Menue;
    QAction* InPapierkorb;
    QAction* AusMAloeschen; // objectName "AusMAlöschen"

    bool SucheAbbrechen = false;
    bool FehlendeDateienGelistet = false;
    bool running() const { return running_; }

    // Shows a popup menu at a screen position; tests replace it so that no menu blocks.
    std::function<void(QMenu*, const QPoint&)> popupMenu;

    void Combo1_Click();
    // "Suche starten", or "Suche abbrechen" while a run goes on.
    void Command1_Click();
    // A mouse button released over List1: details of the selected row, the popup for the right button.
    // The file is looked at and its length comes from an open beside the window: the details follow when they have
    // answered.
    void List1_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    bool detailsOpening() const { return detailsLook_->pending() || detailsOpen_.pending() || detailsRead_.out(); }
    // How the listed files are opened (tests hand in stand-ins).
    void setOpen(const audio::DecoderOpen& open, std::chrono::milliseconds deadline);
    // Moves the clicked row's file into the trash beside the window, then deletes its record; the record's commands
    // wait meanwhile.
    void InPapierkorb_Click();
    void AusMAloeschen_Click();
    bool movingToTrash() const { return !trashing_.isEmpty(); }

signals:
    // A record went: the number of titles in the whole archive (none when it cannot be counted).
    void archiveCountChanged(std::optional<int> count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Deletes the record and its row; "" when it went, else why it could not, and nothing changed.
    QString deleteClickedRecord(qint64 nr);
    // The box that says that the record stays, and why; more says what became of the file.
    void sayRecordStays(const QString& why, const QString& more = {});
    // The window goes once a close waits for no run and no move of a file any more.
    void closeIfWaiting();
    class RunSink;

    void setProgress(const QString& text, int width);
    // The run stops at its next step, and a wait for its look at the files ends at once.
    void cancelRun();
    void fitTexts();
    void endRun();
    // The record of the row last clicked, while a row shows it; 0 otherwise.
    qint64 clickedRecord() const;
    // The details on their way answer nothing.
    void dropDetails();

    ArchiveView& data1_;
    QPointer<QWidget> mainWindow_;
    bool running_ = false;
    bool closeAfterRun_ = false;
    QPointer<QEventLoop> filesWait_; // the run's wait for its look at the files
    double buttonWidth_ = 1695; // twips: the design width, or what the widest caption needs
    double hintRight_ = 0;      // twips: the right edge of the note frame as designed
    qint64 clickedNr_ = 0;
    QSet<qint64> trashing_; // the records whose files are on their way into the trash
    LatestLook* detailsLook_ = new LatestLook(this);
    audio::LatestOpen detailsOpen_ {*this};
    LastLook detailsRead_; // the read of the opened file's tags and times
};

} // namespace sonavi
