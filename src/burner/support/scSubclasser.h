#pragma once
// Watching the events of objects (the window subclasser's Linux form): an event filter per object, owned by
// one subclasser at a time. A handler may take an event over and stop it from reaching the object.

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

namespace discwright {

class scSubclasser : public QObject {
    Q_OBJECT
public:
    explicit scSubclasser(QObject* parent = nullptr) : QObject(parent) {}
    ~scSubclasser() override;
    // 1 watched from now on, -1 already watched, 0 no object or one of another thread.
    qint32 SubclassMe(QObject* window);
    qint32 UnSubclassMe(QObject* window, bool bEntireClass);
    // -1 no object or another thread's, 0 not watched, 1 by this subclasser, 2 by another.
    qint32 IsWindowSubclassed(QObject* window) const;

signals:
    // Set *bOverriden to keep the event from its object.
    void ProcessMessage(QObject* window, QEvent* event, bool* bOverriden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QObject>> chain_;
};

// "Access Violation" and the other names of processor faults; "Unknown (&H…)" for the rest.
QString ExceptionName(quint32 code);

} // namespace discwright
