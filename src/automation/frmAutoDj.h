#pragma once
// frmAutoDj ("Auto DJ"): the user sets the wanted playing time, chooses one criterion, ticks some of
// its values and lets the run fill the players' playlists from the archive. The window works on the
// archive with queries of its own; the archive grid keeps its record set, filter and current record.

#include "archive/archivefields.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace sonavi {

class ArchiveDatabase;
class AutoDjPlaylists;
struct Config;

class frmAutoDj : public QWidget {
    Q_OBJECT
public:
    // Centred over mainWindow; starts with 1 hour, no criterion and empty lists. The criteria are the
    // category files in the settings' data folder.
    frmAutoDj(QWidget* mainWindow, ArchiveDatabase& archive, const Config& settings,
              std::shared_ptr<AutoDjPlaylists> playlists);
    ~frmAutoDj() override;

    QLabel* Label1;
    QPushButton* Command3; // StundenMinus
    QLineEdit* Text1;      // the hours, 1 to 12, not editable by typing
    QPushButton* Command4; // StundenPlus
    QLabel* Label2;
    QLabel* Label3;
    QFrame* Frame1;
    QPushButton* Command7; // KriterienAktualisieren
    // optInterpret1, optAlbum1, optStil1, optBewertung1, optKommentar1: the order of categories().
    std::array<QRadioButton*, 5> optKriterium {};
    QListWidget* List1; // the values of the chosen criterion, each with a tick box, sorted
    QPushButton* Command5; // KriteriumAlleWaehlen
    QPushButton* Command6; // KriteriumKeineWaehlen
    QProgressBar* ProgressBar1;
    QLabel* Label4;
    QPushButton* Command1; // AutoDjTitelHinzufuegen
    QRadioButton* optBeideWiedergabelisten;
    QPushButton* Command2; // AutoDjBeenden
    // Hidden below the window: the chosen criterion's field name and the ticked values.
    QLabel* lblKriterium1;
    QListWidget* LstAuswahl1;

    // The chosen criterion's field (none before a choice and after a rebuild) and the ticked values in
    // the order of List1.
    std::optional<Field> criterionField() const { return field_; }
    const QStringList& chosenValues() const { return chosen_; }
    // A criterion's hidden value list (index of categories()).
    const QStringList& hiddenValues(int criterion) const { return hidden_[static_cast<size_t>(criterion)]; }

    void StundenMinus();
    void StundenPlus();
    // A click of a criterion's option button: its values from its category file, none ticked. A missing
    // file clears the choice and has all category files rebuilt.
    void KriteriumLaden(int criterion);
    // A click or tick in List1: the ticked values anew.
    void List1_Click();
    void KriteriumAlleWaehlen();
    void KriteriumKeineWaehlen();
    // Has all category files rebuilt by frmExplorer, which blocks this window meanwhile.
    void KriterienAktualisieren();
    // After a rebuild: no choice, no values, the hidden lists read anew, the run disabled until a
    // criterion is chosen again.
    void AutoDjListenFuellen();
    // The run; it tells what it added and closes the window.
    void AutoDjTitelHinzufuegen();

private:
    void setTicks(bool ticked);
    void clearChoice();
    void setRunning(bool running);

    ArchiveDatabase& archive_;
    const Config& settings_;
    std::shared_ptr<AutoDjPlaylists> playlists_;
    QButtonGroup* criteria_;
    std::optional<Field> field_;
    QStringList chosen_;
    std::array<QStringList, 5> hidden_;
    bool filling_ = false;
};

} // namespace sonavi
