#pragma once
// A timer object with Enabled and Interval; a tick that arrives while the handler still runs is dropped.

#include <QObject>
#include <QTimer>

namespace discwright {

class clsTimer : public QObject {
    Q_OBJECT
public:
    explicit clsTimer(QObject* parent = nullptr);
    void TimerEvent();
    bool Enabled() const { return enabled_; }
    void setEnabled(bool value);
    qint32 Interval() const { return interval_; }
    void setInterval(qint32 ms);
    // The id of the running timer; changes with every start (tests).
    int timerId() const { return timer_.timerId(); }

signals:
    void Timer();

private:
    void start();
    QTimer timer_;
    qint32 interval_ = 0;
    bool enabled_ = false;
    bool busy_ = false;
};

} // namespace discwright
