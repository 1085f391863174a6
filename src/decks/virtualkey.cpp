/*
 * Translates Qt key events into virtual-key codes.
 */
#include "decks/virtualkey.h"

#include <QKeyEvent>

namespace sonavi {

int virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt's digit codes equal the virtual-key codes of the top row; 7 on the keypad gives 96 + 7 =
    // 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event.modifiers() & Qt::KeypadModifier) ? kVkNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return kVkF1 + (key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return kVkSpace;
    return 0;
}

} // namespace sonavi
