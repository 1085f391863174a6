#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, kill, Ctrl+C) reach the event loop as a Qt signal: the
// handler only writes the signal's number to a pipe, which a socket notifier reads, so the program can save
// before it ends. The same signal a second time ends the program at once, with the status a shell shows for it
// (128 + n); another of them meanwhile changes nothing. None of them takes its default action any more, also
// once this is gone: what runs after the event loop is the program's end.

#include <QObject>

class QSocketNotifier;

namespace sonavi {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: the handlers are the process's. Without a pipe the signals keep their default.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    // The first of the signals came; later ones never arrive here.
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sonavi
