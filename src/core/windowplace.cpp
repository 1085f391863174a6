#include "core/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace sonavi {

QRect placeWindowFrame(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    const auto surface = [](const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); };
    // Whole on the screens (also across two side by side, which do not overlap): it stays where it was.
    qint64 shown = 0;
    for (const QRect& area : screens)
        shown += surface(area.intersected(frame));
    if (!frame.isEmpty() && shown == surface(frame))
        return frame;
    const QRect* best = &screens.first();
    qint64 bestOverlap = 0;
    for (const QRect& area : screens) {
        const qint64 size = surface(area.intersected(frame));
        if (size > bestOverlap) {
            bestOverlap = size;
            best = &area;
        }
    }
    const int x = std::max(best->left(), std::min(frame.left(), best->right() + 1 - frame.width()));
    const int y = std::max(best->top(), std::min(frame.top(), best->bottom() + 1 - frame.height()));
    return QRect(QPoint(x, y), frame.size());
}

QRect placeWindowFrame(const QPoint& topLeft, const QSize& inside, const QMargins& decoration,
                       const QList<QRect>& screens)
{
    return placeWindowFrame(QRect(topLeft, inside.grownBy(decoration)), screens);
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

namespace {

// The window manager's decoration around window, once it has framed it; none before. A window without a frame has
// none from the start.
std::optional<QMargins> knownDecoration(const QWidget* window)
{
    if (window && window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QMargins margins = handle && handle->isVisible() ? handle->frameMargins() : QMargins();
    return margins.isNull() ? std::nullopt : std::optional<QMargins>(margins);
}

void setFrameTopLeft(QWidget& window, const QPoint& topLeft)
{
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(topLeft);
    else
        window.move(topLeft);
}

// A window's decoration is known only once the window manager has framed the shown window: until then the
// placement reckons with that of the window it is placed from, and once it is known the frame is pulled onto the
// screen again where it does not lie whole on it. The first decoration the toolkit learns can lack a border the
// window manager adds a moment later, so the frame is watched for the first few seconds after the window shows,
// not only until its first look; then the watch ends (also where a window manager draws no frame).
class LateFrameCheck : public QObject {
public:
    explicit LateFrameCheck(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        setObjectName(QStringLiteral("LateFrameCheck"));
        window.installEventFilter(this);
        poll_.setInterval(50);
        connect(&poll_, &QTimer::timeout, this, [this] {
            check();
            if (++polls_ > kPolls)
                finish();
        });
        if (window.isVisible())
            poll_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::Show:
                polls_ = 0;
                poll_.start();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                check();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    static constexpr int kPolls = 60;

    void check()
    {
        QWindow* handle = window_.windowHandle();
        if (!window_.isVisible() || !handle || !knownDecoration(&window_))
            return;
        const QRect frame = handle->frameGeometry();
        const QRect placed = placeWindowFrame(frame, availableScreenAreas());
        if (placed != frame)
            handle->setFramePosition(placed.topLeft());
    }
    void finish()
    {
        poll_.stop();
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    QTimer poll_;
    int polls_ = 0;
};

} // namespace

void keepFrameOnScreen(QWidget& window)
{
    if (!window.findChild<LateFrameCheck*>(QStringLiteral("LateFrameCheck"), Qt::FindDirectChildrenOnly))
        new LateFrameCheck(window);
}

void moveFrame(QWidget& window, const QPoint& topLeft)
{
    std::optional<QMargins> decoration = knownDecoration(&window);
    const bool framed = decoration.has_value();
    if (!framed) {
        // The same window manager frames the window it is placed from (the active one, mostly the main window).
        const QWidget* from = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow();
        decoration = knownDecoration(from == &window ? nullptr : from);
    }
    const QRect frame = placeWindowFrame(topLeft, window.size(), decoration.value_or(QMargins()), availableScreenAreas());
    setFrameTopLeft(window, frame.topLeft());
    if (!framed)
        keepFrameOnScreen(window);
}

void moveFrameTopRight(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        moveFrame(window, QPoint(area.right() + 1 - window.frameGeometry().width(), area.top()));
    }
}

} // namespace sonavi
