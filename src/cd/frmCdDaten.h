#pragma once
// frmCdDaten "Audio CD bearbeiten": the user names the tracks of the disc in Player 2; "Aktualisieren"
// writes the disc's record file and Player 2's rows. The window edits its own copy of the names.

#include <QDialog>
#include <QStandardItemModel>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace sonavi {

class CdState;
struct Config;

class frmCdDaten : public QDialog {
    Q_OBJECT
public:
    // mainWindow places the window (nullptr: where the system puts it).
    frmCdDaten(CdState& state, const Config& settings, QWidget* mainWindow);

    QTreeView* ListView1;
    QLineEdit* Text1; // artist of the selected row
    QLineEdit* Text2; // title of the selected row
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* Command2;
    // The rows: track number, artist, title.
    QStandardItemModel rows;

    void Command1_Click();

private:
    int selectedRow() const; // from 0; -1 none
    void showSelected();
    void setArtists(const QString& text);

    CdState& state_;
    const Config& settings_;
};

} // namespace sonavi
