#pragma once
// The two switches of the mix that decide whether a list plays on by itself; the playlists ask them
// before they offer "Titel als nächstes spielen". The composition root hands in who answers.

namespace sonavi {

class MixSwitches {
public:
    virtual ~MixSwitches() = default;
    // The check box CAutoDJ of the automatic mixer is on.
    virtual bool autoDjOn() const = 0;
    // ContinuousPlay is "kontinuierlich".
    virtual bool continuousPlay() const = 0;
    // PlayMode is "Probehoeren": an archive title is pre-listened on Player 1.
    virtual bool preListening() const { return false; }
};

} // namespace sonavi
