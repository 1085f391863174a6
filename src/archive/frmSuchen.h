#pragma once
// frmSuchen ("Im Musikarchiv suchen"): the search window of the menu item "&Suchen". Filter mode
// ("Nur das Gefundene anzeigen" ticked) narrows the archive to the titles whose chosen field holds the
// text; find mode keeps every title and moves the current record to the next title that holds it.

#include "archive/archivefields.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sonavi {

class ArchiveSearch;

class frmSuchen : public QWidget {
    Q_OBJECT
public:
    // The menu item: nothing while the archive view is empty; else the archive's position is kept and
    // the window shown (the one that is open comes forward).
    static frmSuchen* Suchen_Click(ArchiveSearch& search);

    QLineEdit* Text1;
    QRadioButton* Check1; // Titel
    QRadioButton* Check2; // Interpret
    QRadioButton* Check4; // Album
    QRadioButton* Check5; // Bewertung
    QRadioButton* Check6; // Stil
    QRadioButton* Check7; // Kommentar
    QCheckBox* Check3;    // "Nur das Gefundene anzeigen"
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command1;
    QLabel* lblTitelanzahl;

    // Find mode looks for the title off this thread: the grid follows when it is found (findEnded).
    void ArchivSuchen();
    void ArchivWeitersuchen();
    void SuchTitelZumPlayer(int player);
    void SucheZuruecksetzen();
    void Check3_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    explicit frmSuchen(ArchiveSearch& search);
    // The field of the chosen option; in find mode the field of grid column 0 or 1.
    Field chosenField() const;
    bool filterMode() const;
    // The buttons' first row: "Suchen" enabled and default, "Weitersuchen" disabled.
    void searchReady();
    void findRunning();
    void showCurrentCaption();
    void showFoundRow();
    void activated();
    void findEnded(bool found);

    ArchiveSearch& search_;
    bool firstFind_ = false; // the running find is the first of its text: none found tells so
};

} // namespace sonavi
