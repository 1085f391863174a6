#pragma once
// The pad editor "Sample - Einstellungen": which sound file and title belong to each of the ten pads.
// It edits the pad table of SamplePads directly; closing it writes the pad file.

#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;

namespace sonavi {

class SamplePads;

class frmSampleEinstellungen : public QWidget {
    Q_OBJECT
public:
    // A new window, not shown; it deletes itself when it closes.
    explicit frmSampleEinstellungen(SamplePads& pads, QWidget* parent = nullptr);

    QTreeView* ListView1;
    QLineEdit* txtNr;
    QLineEdit* txtTitel;
    QLineEdit* txtTitelPfad;
    QPushButton* Command1; // "Sample hinzufügen"
    QPushButton* Command2; // preview
    QPushButton* Command3; // stop
    QMenu* Sample;         // the popup of the list
    QAction* SampleLoeschen;

    int selectedPad() const { return selected_; }
    void selectPad(int pad);
    void Command1_Click();

signals:
    // The window closed and the pad file is written: the sampler shows itself again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showSelected();
    void pathEdited(const QString& text);
    void refusePath();

    SamplePads& pads_;
    int selected_ = 1;
};

} // namespace sonavi
