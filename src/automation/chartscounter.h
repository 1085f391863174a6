#pragma once
// Counts plays in "Charts" on a worker of its own, in the order they come: a title start never waits for the
// charts file (a long one, or one on a share that answers slowly). The worker keeps the file's index, so a
// count costs one record. Whatever else rewrites the file runs while the worker rests (exclusive()), so that no
// count goes to a file that is being replaced.

#include "automation/charts.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace sonavi {

// How long the program's end waits for counts still queued.
inline constexpr std::chrono::milliseconds kChartsCountEndBound {3000};

class ChartsCounter {
public:
    ChartsCounter();
    // Waits for the counts given, within kChartsCountEndBound; a worker held longer (a share that does not
    // answer) is let go with what it holds.
    ~ChartsCounter();
    ChartsCounter(const ChartsCounter&) = delete;
    ChartsCounter& operator=(const ChartsCounter&) = delete;

    void count(const QString& dataFolder, ChartCounter counter, const QString& title, const QString& artist,
               const QString& path);
    // True once every count given so far has reached the file (or failed), within bound.
    bool waitIdle(std::chrono::milliseconds bound);
    // Runs work on the caller's thread once the counts given so far are done, with the worker held until it
    // returns.
    void exclusive(const std::function<void()>& work);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace sonavi
