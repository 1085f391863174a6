#pragma once
// What the main window's loading and closing call in parts of the program that later work builds; each
// part sets its hook when it is built. An unset hook is a step that does nothing.

#include <QString>
#include <functional>

namespace sonavi {

// The cover window frmBild's caption.
inline std::function<void(const QString& caption)> CoverWindowCaptionHook;

// Closing, after the user confirmed: the sample pads' stream, the effects add-on and the sampler window
// are released; the CD drive's door is unlocked and the CD stream stopped; while Player 2 shows an audio
// CD, List(2) gets the saved rows of Player 2 back before the playlists are stored.
inline std::function<void()> FreeSampleStreamHook;
inline std::function<void()> FreeEffectsHook;
inline std::function<void()> UnloadSamplerHook;
inline std::function<void()> UnlockCdDoorHook;
inline std::function<void()> StopCdStreamHook;
inline std::function<void()> RestoreCdPlaylistHook;

// Runs a hook when it is set.
template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace sonavi
