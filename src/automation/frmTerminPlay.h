#pragma once
// The scheduled-play entry editor "Termin-Play": edits the row of the list window that was selected
// when it opened (file, active flag, five slots of mode, weekday and time). "Speichern und Schließen"
// checks an active entry and writes the row, "Abbrechen" leaves it; the file follows when the list
// window closes.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace sonavi {

class frmJingle;
struct Config;
struct TimeBoxEdit;

// Why an active entry cannot be stored, and where the focus goes.
struct TerminPlayProblem {
    enum Focus { Stay, Path, Time, Weekday };
    QString message;
    Focus focus = Stay;
    int slot = 0; // 1 to 5 for Time and Weekday
    bool operator==(const TerminPlayProblem&) const = default;
};

// The checks of the entry's cells (see terminplayfile.h) before it is stored; an inactive entry passes
// unchecked.
std::optional<TerminPlayProblem> checkTerminPlayEntry(const QStringList& cells);

// The time box combo3(k): five characters "hh:mm" edited by the rules of terminplaytime.h.
class TerminPlayTimeBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TerminPlayTimeBox(QWidget* parent);
    void apply(const TimeBoxEdit& edit);
    int caret() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class frmTerminPlay : public QWidget {
    Q_OBJECT
public:
    // Opens on list's selected row (none: the controls stay empty and saving stores nothing); the sample
    // choice starts in the settings' data folder.
    frmTerminPlay(frmJingle* list, const Config& settings);

    QGroupBox* Frame1;
    QLineEdit* Text2;
    QLineEdit* Text1;
    QCheckBox* Check1;
    QPushButton* Command1; // "Speichern und Schließen"
    QPushButton* Command2; // "Löschen"
    QPushButton* Command3; // "..."
    QPushButton* Command4; // pre-listen ">" / "||"
    QPushButton* Command5; // "Abbrechen"
    QGroupBox* Frame2[5] {};
    // Index 1 to 5 (0 unused): mode, weekday and time of slot k.
    QComboBox* Combo2[6] {};
    QComboBox* Combo4[6] {};
    TerminPlayTimeBox* combo3[6] {};

    bool allowClose() const { return AllowClose; }
    // The entry as the controls show it, as the row's 18 cells.
    QStringList cells() const;

    void LoadTerminPlay();
    void SaveTerminPlay();
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    // "Abbrechen": closes and leaves the row as it was.
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modeRule(int slot);
    void setText1(const QString& path);
    void stopPreListen();
    void freePreListen();

    QPointer<frmJingle> list_;
    const Config& settings_;
    int row_ = -1;
    bool AllowClose = false;
};

} // namespace sonavi
