#pragma once
// A stand-in for the scheduled-play streams: records what was started and freed.

#include "automation/terminplaystream.h"

#include <QStringList>

namespace sonavi::test {

struct FakeTerminPlayStream final : TerminPlayStream {
    QStringList started;
    bool playable = true;
    bool sounding = false;
    int frees = 0;
    double percent = 0;

    // Answers at once.
    void start(const QString& path, std::function<void(bool played)> done) override
    {
        started << path;
        sounding = playable;
        done(playable);
    }
    void free() override
    {
        sounding = false;
        ++frees;
    }
    bool playing() const override { return sounding; }
    double progress() const override { return percent; }
};

} // namespace sonavi::test
