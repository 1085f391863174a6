#pragma once
// The main window's layout: fits the deck frames, the cover column, the playlists, the archive and the
// border strips to the window's outer size, chooses the compact or the wide layout and places the large
// Play and Stop buttons. A control that is not there, or that refuses a value, is skipped.

class QTimer;
class QWidget;

namespace sonavi {

struct MainControls;

// The narrowest window in which Player 2's frame, the narrower deck frame, holds all its controls.
inline constexpr double kMinimumWindowWidth = 11900; // twips
inline constexpr double kWideLayoutWidth = 14850;    // from here the side panels and scheduled play
inline constexpr double kLargeButtonsWidth = 16500;  // above this the large buttons may show
inline constexpr double kMaximumCoverSide = 2500;

// The layout measures the main window as its inside in the frame of its design (borders of 4 pixels, a title bar
// of 23), not by the frame the window manager draws: that one differs from one window manager to the next and is
// known only once the window is shown, so the same window would be laid out anew when its frame arrives.
inline constexpr double kDesignFrameWidth = 120;  // twips, both borders
inline constexpr double kDesignFrameHeight = 465; // twips, title bar and both borders
double layoutWidth(const QWidget& window);
double layoutHeight(const QWidget& window);

// Lays the window out for an outer size of W x H twips (minimised: only the sampler is hidden). The sampler
// window frmSample, when there is one, is placed over the cover and shown or hidden with the window. A
// wideLayoutTimer handed in (the scheduled-play runner's Timer6) runs in the wide layout only.
void layoutMainWindow(const MainControls& controls, double W, double H, bool minimised = false,
                      QTimer* wideLayoutTimer = nullptr);
// The Resize handler: the layout for the window's current outer size.
void Form1_Resize(const MainControls& controls, QTimer* wideLayoutTimer = nullptr);

// Shows the large Play and Stop buttons in the side panels (W above 16500 and ButtonSize "gross"),
// or hides them.
void PlayerButtonsAnordnen(const MainControls& controls);
void PlayerButtonsAnordnen(const MainControls& controls, double W);

} // namespace sonavi
