#pragma once
// The keyboard-help panel over the cover: for about 20 seconds it shows which keys the control that has
// just taken the focus understands. It shows only in the wide layout and while the options allow it.

#include "decks/DeckSet.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <array>

class QFrame;
class QLabel;
class QTimer;
class QWidget;

namespace sonavi {

// The key pictures of frmSteuerElemente: imgMenue(51) to imgMenue(58) (0, right, up, down, M, left, Enter,
// space) and, as 0, Image2 (V); 13 x 13 pixels. Null for any other number.
QPixmap keyPicture(int picture);

// The rows shown when the archive grid or a playlist takes the focus.
QList<KeyHelpRow> archiveGridKeyHelp();
QList<KeyHelpRow> playlistKeyHelp();

class KeyHelpPanel : public QObject {
    Q_OBJECT
public:
    // The panel goes into the window's client area; sidePanel is Picture2(1), shown only in the wide layout.
    KeyHelpPanel(QWidget* client, QWidget* sidePanel, const Config& settings);

    QFrame* FrameTastatur = nullptr;
    std::array<QLabel*, 22> Label26 {}; // 0 the title, 1..7 the rows' texts, 20 and 21 the column heads
    std::array<QLabel*, 8> ImageTastatur {}; // 1..7
    QTimer* TimerTastatur = nullptr;
    int KeyHelpTicks = 0;

    void ShowKeyHelp(const QList<KeyHelpRow>& rows);
    void TimerTastatur_Timer();
    // Shows rows whenever control takes the focus.
    void showOnFocus(QWidget* control, const QList<KeyHelpRow>& rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* sidePanel_;
    const Config& settings_; // whether the options allow the panel
    QHash<const QObject*, QList<KeyHelpRow>> focusRows_;
};

} // namespace sonavi
