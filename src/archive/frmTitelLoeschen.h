#pragma once
// The delete window: asks before one archive title is removed, and can delete its audio file from the
// disk for good. It is topmost and modeless, so the grid may move meanwhile; the window keeps the
// record number of the title it shows and deletes exactly that record.

#include "core/openwindow.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace sonavi {

class ArchiveView;

class frmTitelLoeschen : public QWidget {
    Q_OBJECT
public:
    // label19 is the archive's count label; mainWindow the window it is centred over.
    frmTitelLoeschen(ArchiveView& data1, QLabel* label19, QWidget* mainWindow);

    // The one delete window of its opener (one), filled with data1's current record and shown; a window
    // that is open already is refilled (its check box keeps its state). Nothing without a current record.
    static frmTitelLoeschen* showFor(OpenWindow<frmTitelLoeschen>& one, ArchiveView& data1, QLabel* label19,
                                     QWidget* mainWindow);

    // Takes the current record of data1: its number, "artist - title" and its path.
    void fill();
    qint64 recordNumber() const { return nr_; }

    QLabel* lblTitel;
    QLabel* Label1;
    QLabel* lblPfad;
    QCheckBox* Check1;
    QPushButton* Command1; // Abbrechen
    QPushButton* Command2; // Löschen

    void Abbrechen();
    void ArchivTitelLoeschen();

private:
    void centreOverMainWindow();

    ArchiveView& data1_;
    QLabel* label19_;
    QWidget* mainWindow_;
    // The record shown, taken when the window was filled.
    qint64 nr_ = 0;
    QString path_;
};

} // namespace sonavi
