#pragma once
// The progress of the search for a moved file: the name searched for, the folder being read, the number of
// folders read and the button "Abbrechen", which rejects the window as Escape and the close box do. While it
// is shown the other windows take no input, so no second check and no list command can start, but they keep
// being painted.

#include <QDialog>

class QLabel;
class QPushButton;

namespace sonavi {

class frmDateisuche : public QDialog {
    Q_OBJECT
public:
    frmDateisuche(QWidget* parent, const QString& name);

    void showProgress(const QString& folder, int folders);

    QLabel* lblName = nullptr;
    QLabel* lblOrdner = nullptr;
    QLabel* lblAnzahl = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
};

} // namespace sonavi
