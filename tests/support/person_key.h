#pragma once
// A person's key: it goes where the window system sends keys, to the focus of the top modal window.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace sonavi::test {

// False when no modal window is up to take it.
inline bool pressOnTopWindow(Qt::Key key)
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        return false;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
    return true;
}

} // namespace sonavi::test
