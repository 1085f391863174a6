/*
 * Watches objects through Qt event filters and names processor faults. A dynamic property on each
 * watched object holds its owner, which keeps a second subclasser out, while chain_ lists what
 * this one must release. Events pass through eventFilter to ProcessMessage, whose handlers decide
 * whether the object still gets them.
 */
#include "support/scSubclasser.h"

#include <QThread>
#include <QVariant>

namespace discwright {

namespace {
const char* const kOwnerProperty = "scCref";

bool sameThread(const QObject* window)
{
    return window && window->thread() == QThread::currentThread();
}
} // namespace

scSubclasser::~scSubclasser()
{
    UnSubclassMe(nullptr, true);
}

qint32 scSubclasser::SubclassMe(QObject* window)
{
    if (!sameThread(window))
        return 0;
    // Any owner counts here, this subclasser included, so a second call gives -1 and never a
    // second chain_ entry.
    if (window->property(kOwnerProperty).isValid())
        return -1;
    // Set before the filter goes in, so the property change event this sends does not reach
    // ProcessMessage through this filter.
    window->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    window->installEventFilter(this);
    chain_ << window;
    return 1;
}

qint32 scSubclasser::UnSubclassMe(QObject* window, bool bEntireClass)
{
    // The window argument is ignored here and may be null, as in the destructor's call.
    if (bEntireClass) {
        bool any = false;
        for (const QPointer<QObject>& w : std::as_const(chain_)) {
            // Objects deleted in the meantime have turned their QPointer null and are skipped; if
            // none is left, the result is 0.
            if (w) {
                w->removeEventFilter(this);
                w->setProperty(kOwnerProperty, QVariant());
                any = true;
            }
        }
        chain_.clear();
        return any ? 1 : 0;
    }
    if (!sameThread(window) || IsWindowSubclassed(window) != 1)
        return 0;
    window->removeEventFilter(this);
    // Setting an invalid QVariant removes the dynamic property, so the object reads as unowned and
    // can be watched again.
    window->setProperty(kOwnerProperty, QVariant());
    chain_.removeAll(window);
    return 1;
}

qint32 scSubclasser::IsWindowSubclassed(QObject* window) const
{
    if (!sameThread(window))
        return -1;
    const QVariant owner = window->property(kOwnerProperty);
    if (!owner.isValid())
        return 0;
    return owner.value<QObject*>() == this ? 1 : 2;
}

bool scSubclasser::eventFilter(QObject* watched, QEvent* event)
{
    // The object is about to be deleted: release it while it still exists, and return false so
    // that the deletion goes ahead. Handlers never see this event.
    if (event->type() == QEvent::DeferredDelete) {
        UnSubclassMe(watched, false);
        return false;
    }
    bool overridden = false;
    emit ProcessMessage(watched, event, &overridden);
    return overridden;
}

QString ExceptionName(quint32 code)
{
    struct Name {
        quint32 code;
        const char* text;
    };
    static const Name names[] {
        {0x80000001, "Guard Page Violation"}, {0x80000002, "Data Type Misalignment"}, {0x80000003, "Breakpoint"},
        {0x80000004, "Single Step"}, {0xC0000005, "Access Violation"}, {0xC0000006, "In Page Error"},
        {0xC0000008, "Invalid Handle"}, {0xC000001D, "Illegal Instruction"},
        {0xC0000025, "Non Continuable Exception"}, {0xC0000026, "Invalid Disposition"},
        {0xC000008C, "Array Bounds Exceeded"}, {0xC000008D, "Float Denormal Operand"},
        {0xC000008E, "Divide By Zero"}, {0xC000008F, "Floating Point Inexact Result"},
        {0xC0000090, "Invalid Operation"}, {0xC0000091, "Float Overflow"}, {0xC0000092, "Float Stack Check"},
        {0xC0000093, "Float Underflow"}, {0xC0000094, "Integer Divide By Zero"},
        {0xC0000095, "Integer Overflow"}, {0xC0000096, "Privileged Instruction"}, {0xC00000FD, "Stack Overflow"},
        {0xC000013A, "Control-C Exit"},
    };
    for (const Name& n : names)
        if (n.code == code)
            return QString::fromLatin1(n.text);
    // toUpper is there for the hex digits but also hits the word, which is then put back:
    // 0xC00000AB gives "Unknown (&HC00000AB)".
    return QStringLiteral("Unknown (&H%1)").arg(code, 8, 16, QLatin1Char('0')).toUpper().replace(
        QStringLiteral("UNKNOWN"), QStringLiteral("Unknown"));
}

} // namespace discwright
