#pragma once
// Whether Player 2 plays an audio CD, and the CD stream it plays then (0 when none). The decks own it and
// read it; the CD state writes it through its own setters, so the fact lives here alone.

#include "platform/audio/audio.h"

namespace sonavi {

class AudioCdSource {
public:
    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }
    audio::Handle stream() const { return stream_; }
    void setStream(audio::Handle stream) { stream_ = stream; }

private:
    bool on_ = false;
    audio::Handle stream_ = 0;
};

} // namespace sonavi
