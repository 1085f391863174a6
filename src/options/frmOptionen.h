#pragma once
// The window "Optionen": every user setting in six tabs. Loading fills it from the program-wide settings
// and from what the main window shows (handed in as OptionsStart); "OK" hands the edited values on as
// OptionValues (the composition root applies and saves them) and closes; "Abbrechen" only closes.

#include "options/columneditor.h"
#include "options/nowplayingline.h"
#include "options/optionvalues.h"

#include <QColor>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

namespace sonavi {

struct Config;

// What the dialog shows of the main window.
struct OptionsStart {
    bool continuousPlay = false;
    bool mixerAutomatic = false;
    QString crossfadeSpeed;  // caption of the marked speed item, "" when none is marked
    bool wideWindow = false; // wider than 16500 twips: the big buttons may be chosen
    QList<EditorColumn> gridColumns;
    QColor gridBack;
    QColor gridFore;
};

class frmOptionen : public QWidget {
    Q_OBJECT
public:
    // The dialog shows and edits settings; a chosen skin takes effect there at once.
    frmOptionen(const OptionsStart& start, Config& settings, QWidget* parent = nullptr);

    // Selects tab (1 to 6); a tab already selected is entered again. Other numbers leave the tab.
    void chooseTab(int tab);

    QTabBar* TabStrip1;
    std::array<QWidget*, 7> page {}; // 1..6: Picture1, Picture2, Picture3, Picture4, Picture15, Picture16
    QPushButton* Command5;  // " OK"
    QPushButton* Command6;  // "Abbrechen"
    // Tab 1
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QCheckBox* Check5;
    QCheckBox* Check6;
    QCheckBox* Check8;
    QPushButton* Command10;
    // Tab 2
    QLabel* lblPfadMeta;
    QPushButton* Command33;
    std::array<QComboBox*, 5> cboOption {}; // 1..4
    QLineEdit* txtAlternativ;
    QLineEdit* txtStop;
    QLabel* lblVorschau;
    // Tab 3
    QLineEdit* Text1;
    QLineEdit* Text2;
    // Tab 4
    QComboBox* Combo3;
    QCheckBox* Check2;
    QComboBox* Combo5;
    QComboBox* Combo7;
    QLabel* Image2;
    QCheckBox* Check1;
    QLineEdit* Text3;
    QCheckBox* Check4;
    QComboBox* Combo4;
    QComboBox* Combo8;
    QCheckBox* Check3;
    QCheckBox* Check7;
    // Tab 5
    QComboBox* cboSoundkarteW;
    QComboBox* cboSoundkarteV;
    QPushButton* Command20;
    // Tab 6
    QListWidget* List1;
    QListWidget* List2;
    QPushButton* Command21; // "Spalte nach unten"
    QPushButton* Command22; // "Spalte noch oben"
    QPushButton* Command23; // ">>"
    QPushButton* Command24; // "<<"
    QPushButton* Command26; // "Standard"
    QComboBox* Combo6;

    // What "OK" would take now.
    OptionValues values() const;
    // " OK": refuses values the settings file cannot store, else announces them and closes.
    void OptionenSpeichern();
    // "Sonavi als Standard-Player verwenden": the association for the running program, written beside the window; a
    // file that could not be written is said.
    void AlsStandardPlayer();

signals:
    // " OK" with values that can be stored; the dialog closes afterwards.
    void accepted(const sonavi::OptionValues& values);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Config& settings_;

    void buildGeneralPage();
    void buildNowPlayingPage();
    void buildChartsPage();
    void buildPlayerPage();
    void buildSoundcardPage();
    void buildColumnsPage();
    void load(const OptionsStart& start);
    void tabClicked(int index);
    void fillSoundcards();
    void showPreview();
    void showCrossfadeModePicture();
    void skinChosen();
    void showColumns();
    NowPlayingChoices boxChoices() const;

    ColumnEditor columns_;
};

} // namespace sonavi
