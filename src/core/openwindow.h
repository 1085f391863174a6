#pragma once
// A window that exists at most once for its owner: opening it again brings the open one to the front, and
// after it has been closed and deleted the next opening makes a new one. The owner holds it as a member.

#include <QPointer>
#include <QWidget>

namespace sonavi {

template <class W>
class OpenWindow {
public:
    W* get() const { return window_.data(); }
    explicit operator bool() const { return !window_.isNull(); }

    // The window, made by make() when there is none; make() may give nullptr when it cannot make one.
    template <class Make>
    W* ensure(Make&& make)
    {
        if (!window_)
            window_ = make();
        return window_.data();
    }

    // Shown in front and active, made by make() when there is none; nullptr when make() gave none.
    template <class Make>
    W* open(Make&& make)
    {
        ensure(make);
        return open();
    }
    // The one there shown in front and active; nullptr when there is none.
    W* open() { return present(get(), true); }

    // Shown in front without taking the focus from where it is, made when there is none.
    template <class Make>
    W* show(Make&& make)
    {
        ensure(make);
        return show();
    }
    W* show() { return present(get(), false); }

    // A new window made by make() in place of the one there, which is closed first; shown like open().
    template <class Make>
    W* reopen(Make&& make)
    {
        close();
        window_ = make();
        return present(window_.data(), true);
    }

    void close()
    {
        if (window_)
            window_->close();
    }

    // Lets go of the window without closing it: the next opening makes a new one.
    void forget() { window_.clear(); }

private:
    static W* present(W* w, bool focus)
    {
        if (w) {
            w->show();
            w->raise();
            if (focus)
                w->activateWindow();
        }
        return w;
    }

    QPointer<W> window_;
};

} // namespace sonavi
