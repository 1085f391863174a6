#pragma once
// Looks at a user's paths beside the window: whether each exists, as what, how large, whether it may be written.
// A share whose server is gone holds a look for as long as it is gone; here it holds a worker, never the window.

#include "core/besidework.h"
#include "core/seams.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sonavi {

// Looks at each of paths on a worker (Files::look), in their order; done gets the looks in that order, queued on
// receiver's thread; nothing once the receiver has gone.
void lookBeside(QObject& receiver, const QStringList& paths, std::function<void(QList<PathLook>)> done);
void lookBeside(QObject& receiver, const QString& path, std::function<void(PathLook)> done);
// The looks whose answer has neither reached its receiver nor been dropped yet (tests wait for them).
int looksOnTheirWay();

// For a command that goes on step by step with questions between: looks at paths beside the window and waits for
// the answer while the window answers (a nested event loop). None when the wait ended without one (the program's
// end).
std::optional<QList<PathLook>> lookWhileAnswering(const QStringList& paths);

// Looks for a choice of the user's, of which only the latest counts: a look supersedes the one on its way, whose
// answer is dropped; so does the owner's going.
class LatestLook : public QObject {
public:
    explicit LatestLook(QObject* parent = nullptr) : QObject(parent) {}
    void look(const QStringList& paths, std::function<void(QList<PathLook>)> done);
    void look(const QString& path, std::function<void(PathLook)> done);
    // The look on its way answers nothing.
    void drop();
    bool pending() const { return last_.out(); }

private:
    LastLook last_;
};

} // namespace sonavi
