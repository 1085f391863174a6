#pragma once
// The scheduled-play list window "Termin-Play (Jingle)": the 20 entries as rows of text cells (the
// working copy, see terminplayfile.h), the editor on one of them, clearing all, a pre-listen of an
// entry's file; every close writes the 20 entries to the file.

#include "automation/terminplaystream.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace sonavi {

class frmTerminPlay;
struct Config;

class frmJingle : public QWidget {
    Q_OBJECT
public:
    // Loads the rows from the file in the settings' data folder; placed beside mainWindow. preListen
    // defaults to the audio engine's.
    frmJingle(QWidget* mainWindow, const Config& settings, std::unique_ptr<TerminPlayStream> preListen = nullptr);
    ~frmJingle() override;

    QTreeWidget* ListView1;
    QPushButton* Command1;
    QPushButton* Command2;
    QMenu* MenJingle;
    QAction* Play;
    QAction* Stopp;
    QAction* Eigenschaften;

    // TerminPlayVorhoerStream, shared with the editor.
    TerminPlayStream& preListen() { return *preListen_; }

    // Row 0 to 19: its 18 cells.
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList& cells);
    // The selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int row);
    frmTerminPlay* editor() const;

    void cmdClearAll_Click();
    void cmdSaveClose_Click();
    // Mouse button released over the list: the popup's items enabled; the popup for the right button.
    void ListView1_MouseUp(Qt::MouseButtons released, const QPoint& globalPos);
    void Play_Click();
    void Stopp_Click();
    // Double click and "Eigenschaften": the editor opens on the selected row, this window waits disabled.
    void Eigenschaften_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadRows();
    // The cells of every row, which the list only shows.
    const Config& settings_;
    QList<QStringList> cells_;
    std::unique_ptr<TerminPlayStream> preListen_;
    QPointer<frmTerminPlay> editor_;
    bool closeByUser_ = false;
    // A close by the user waits, the window disabled, until its file is written; on a failure it stays open.
    bool saving_ = false;
    bool saved_ = false;
};

} // namespace sonavi
