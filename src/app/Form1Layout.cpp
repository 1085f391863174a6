/*
 * Places the main window's controls by arithmetic on its outer width and height in twips.
 * Form1_Resize measures the window and hands both figures to layoutMainWindow, which runs a
 * short-lived Layout unless the window is minimised and then shows or hides the sampler window.
 * The steps of Layout share no results except the geometry they write into the controls, so later
 * steps read back what earlier ones set and their order matters. A window that is too narrow is
 * laid out for the minimum width at once and widened afterwards.
 */
#include "app/Form1Layout.h"

#include "app/maincontrols.h"
#include "core/config.h"
#include "core/utilities.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "playlists/playlisttooltip.h"
#include "core/twipgeometry.h"
#include "core/twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>

namespace sonavi {

namespace {

// One layout pass, used up by a single run(). It keeps a reference to the controls, so they must
// outlive the pass.
class Layout {
public:
    Layout(const MainControls& controls, QTimer* wideLayoutTimer, double W, double H)
        : m_(controls)
        , form_(*controls.frames.window)
        , wideLayoutTimer_(wideLayoutTimer)
        , W(W)
        , H(H)
    {
    }

    void run();

private:
    static TwipControl c(QWidget* control) { return TwipControl(control); }

    void crossfaderGroup();
    void archive();
    void coverAndDecks();
    void volumeGroup();
    void playlists();
    void layoutState();
    void sidePanels();
    void sampler();
    void keyboardHelp();
    void borderStrips();
    void backgrounds();
    void hoverTexts();

    const MainControls& m_;
    QWidget& form_; // the main window
    // May be null; the panels then still appear and disappear with the width, and no timer is
    // touched.
    QTimer* wideLayoutTimer_;
    // Outer width in twips, frame included. run() raises it to the minimum, so the steps after
    // that point must use W and not measure the window.
    double W;
    double H;
};

// Everything here hangs on the centred SFader. With W 15000, an SFader 3000 wide and a Command5
// 500 wide, SFader starts at 6000, Command5 and Label6[0] at 5500, Label6[1] at 6250 and Command6
// at 9000.
void Layout::crossfaderGroup()
{
    TwipControl SFader = c(m_.SFader);
    TwipControl Command5 = c(m_.Command5), Command6 = c(m_.Command6);
    TwipControl Command8 = c(m_.Command8), Command9 = c(m_.Command9);
    TwipControl Label6_0 = c(m_.Label6[0]), Label6_1 = c(m_.Label6[1]);
    SFader.setLeft(W / 2 - SFader.width() / 2);
    Label6_0.setLeft(SFader.left() - Command5.width());
    Label6_1.setLeft(Label6_0.left() + 750);
    Command5.setLeft(SFader.left() - Command5.width());
    Command6.setLeft(SFader.left() + SFader.width());
    Command8.setLeft(Command5.left());
    Command9.setLeft(Command6.left());
    c(m_.Label1).setLeft(Command8.left() + Command8.width());
}

// Must come before coverAndDecks, which takes the right edge of Frame2 from the width set here.
// The width leaves one left margin before the frame and two after it, measured against the outer
// width.
void Layout::archive()
{
    TwipControl Frame4 = c(m_.frames.Frame4);
    TwipControl DataGrid2 = c(m_.DataGrid2);
    Frame4.setWidth(W - 3 * Frame4.left());
    Frame4.setHeight(H - Frame4.top() - 900);
    // With a frame 5000 high and the grid at 600, the grid becomes 3920 high and ends 480 above
    // the frame's lower edge.
    DataGrid2.setHeight(Frame4.height() - 2 * DataGrid2.top() + 120);
    DataGrid2.setWidth(Frame4.width() - DataGrid2.left() - 120);
    c(m_.Image20).setHeight(DataGrid2.height());
}

// The cover is a centred square of 16 % of W, up to a maximum side, and the decks share what is
// left beside it. With W 15000 and the maximum not reached, the cover is 2400 wide and spans 6300
// to 8700; Frame1 ends at 6200 and Frame2 starts at 8800.
void Layout::coverAndDecks()
{
    TwipControl imgV2 = c(m_.imgV2);
    imgV2.setWidth(W * 0.16);
    imgV2.setHeight(imgV2.width());
    // A height can be without a value, so it is tested before it is read.
    if (imgV2.height() && *imgV2.height() > kMaximumCoverSide) {
        imgV2.setHeight(kMaximumCoverSide);
        imgV2.setWidth(kMaximumCoverSide);
    }
    // Centred only after the limit has settled the final width.
    imgV2.setLeft(W / 2 - imgV2.width() / 2);
    TwipControl Frame1 = c(m_.frames.Frame1), Frame2 = c(m_.frames.Frame2), Frame4 = c(m_.frames.Frame4);
    Frame1.setWidth(imgV2.left() - Frame1.left() - 100);
    Frame2.setLeft(imgV2.left() + imgV2.width() + 100);
    Frame2.setWidth(Frame4.width() + Frame4.left() - Frame2.left());
}

// Follows the cover's place and width, so it needs coverAndDecks first. For a cover from 6300 to
// 8700, hscroll1 spans 6460 to 8140 and cmdMikro ends at 8480.
void Layout::volumeGroup()
{
    TwipControl imgV2 = c(m_.imgV2);
    TwipControl Image15 = c(m_.Image15), Image16 = c(m_.Image16);
    TwipControl cmdMikro = c(m_.cmdMikro), Label2 = c(m_.Label2);
    Image15.setLeft(imgV2.left());
    Image15.setWidth(imgV2.width());
    Image16.setLeft(imgV2.left());
    Image16.setWidth(imgV2.width());
    TwipControl hscroll1 = c(m_.hscroll1);
    hscroll1.setLeft(Image15.left() + 160);
    hscroll1.setWidth(Image15.width() - 720);
    cmdMikro.setLeft(Image15.left() + Image15.width() - cmdMikro.width() - 220);
    Label2.setLeft(Image15.left() + Image15.width() / 2 - Label2.width() / 2);
}

// Needs the deck widths from coverAndDecks. The two columns halve the list's width less 350: a
// list of 6350 gives 3000 each. A list that is no item view keeps its columns.
void Layout::playlists()
{
    for (int n = 1; n <= 2; ++n) {
        TwipControl frame = n == 1 ? c(m_.frames.Frame1) : c(m_.frames.Frame2);
        TwipControl list = c(m_.List[n]);
        list.setWidth(frame.width() - list.left() - 100);
        if (auto* view = qobject_cast<QAbstractItemView*>(list.widget())) {
            const Tw title = (list.width() - 350) / 2;
            if (title) {
                setColumnTwips(view, 0, *title);
                setColumnTwips(view, 1, *title);
            }
        }
    }
}

void Layout::layoutState()
{
    const bool wide = W >= kWideLayoutWidth;
    // An active timer is left alone: start() would begin its interval anew, and a steady stream of
    // resizes could keep it from ever firing.
    if (QTimer* timer = wideLayoutTimer_) {
        if (wide && !timer->isActive())
            timer->start();
        else if (!wide)
            timer->stop();
    }
    c(m_.frames.Picture2[1]).setVisible(wide);
    c(m_.frames.Picture2[2]).setVisible(wide);
}

// Brings each panel's right edge level with that of its playlist, so it must follow playlists().
// The labels then take the panel's full width.
void Layout::sidePanels()
{
    for (int n = 1; n <= 2; ++n) {
        TwipControl panel = c(m_.frames.Picture2[n]);
        TwipControl list = c(m_.List[n]);
        panel.setWidth(list.left() + list.width() - panel.left());
    }
    for (int n = 1; n <= 2; ++n) {
        TwipControl panel = c(m_.frames.Picture2[n]);
        for (QWidget* label : m_.panelLabels[n])
            c(label).setWidth(panel.width());
    }
}

void Layout::sampler()
{
    if (!m_.sampler)
        return;
    TwipControl frmSample(m_.sampler);
    TwipControl imgV2 = c(m_.imgV2);
    // Screen coordinates: the cover's place in the main window is used as a place on the screen.
    frmSample.setTop(1430);
    frmSample.setLeft(imgV2.left() + 30);
    frmSample.setWidth(imgV2.width() - 50);
    frmSample.setHeight(imgV2.height() - 20);
    TwipControl frame(m_.samplerFrame);
    // The frame sits inside the sampler window, so it is centred on that window's new width and
    // not on the cover.
    frame.setLeft(frmSample.width() / 2 - frame.width() / 2 + 10);
}

// Lays the panel over the cover with an inset of 25 on each side, hence the 50 taken off both
// dimensions.
void Layout::keyboardHelp()
{
    TwipControl imgV2 = c(m_.imgV2);
    TwipControl panel = c(m_.FrameTastatur);
    panel.setLeft(imgV2.left() + 25);
    panel.setTop(imgV2.top() + 25);
    panel.setWidth(imgV2.width() - 50);
    panel.setHeight(imgV2.height() - 50);
    TwipControl heading = c(m_.Label26);
    heading.setLeft(0);
    heading.setWidth(panel.width());
}

// Fits the strips to the edges of the three frames, so the frames must have their final sizes by
// now.
void Layout::borderStrips()
{
    TwipControl Frame1 = c(m_.frames.Frame1), Frame2 = c(m_.frames.Frame2), Frame4 = c(m_.frames.Frame4);
    auto strip = [this](int i) { return c(m_.Image17[std::size_t(i)]); };
    TwipControl s5 = strip(5), s6 = strip(6), s7 = strip(7), s8 = strip(8);
    s5.setLeft(Frame1.width() - s5.width());
    s6.setLeft(Frame2.width() - s6.width());
    s7.setHeight(Frame4.height());
    s8.setLeft(Frame4.width() - s8.width());
    s8.setHeight(Frame4.height());
    strip(9).setWidth(Frame1.width());
    strip(10).setWidth(Frame2.width());
    TwipControl s11 = strip(11);
    s11.setWidth(Frame4.width());
    s11.setTop(Frame4.height() - s11.height());
    s11.setLeft(0);
    TwipControl Image19 = c(m_.Image19);
    TwipControl s12 = strip(12);
    s12.setTop(0);
    s12.setLeft(Image19.left() + Image19.width());
    // Fills the gap between the right edge of Image19 and strip 8.
    s12.setWidth(Frame4.width() - Image19.width() - Image19.left() - s8.width());
    TwipControl s0 = strip(0), s1 = strip(1), s3 = strip(3), s4 = strip(4);
    TwipControl s13 = strip(13);
    s13.setTop(0);
    s13.setLeft(s0.width() + s3.width());
    s13.setWidth(Frame1.width() - s0.width() - s0.left() - s5.width());
    TwipControl s14 = strip(14);
    s14.setTop(0);
    s14.setLeft(s1.width() + s4.width());
    s14.setWidth(Frame2.width() - s1.width() - s1.left() - s6.width());
}

void Layout::backgrounds()
{
    QWidget* client = m_.frames.client ? m_.frames.client : &form_;
    BildKacheln(steuerElement(QStringLiteral("PicHintergrund")), client);
    if (QLabel* tile = m_.settings ? schemeTile(m_.settings->SkinName) : nullptr) {
        BildKacheln(tile, c(m_.frames.Picture2[1]).widget());
        BildKacheln(tile, c(m_.frames.Picture2[2]).widget());
    }
    // W is passed on because a window about to be widened still measures less than the minimum.
    // The buttons take their size from the panels, so sidePanels must have run.
    PlayerButtonsAnordnen(m_, W);
}

void Layout::hoverTexts()
{
    for (int n = 1; n <= 2; ++n)
        c(m_.txtToolTip[n]).setWidth(c(m_.List[n]).width() - 345);
    // The widths are set before this loop because the wrapping, and with it the height that
    // fitHoverBox finds, depends on them. The standard height comes first and the fitting may
    // replace it.
    for (int n = 1; n <= 2; ++n) {
        TwipControl box = c(m_.txtToolTip[n]);
        box.setLeft(110);
        box.setTop(kHoverBoxTop);
        box.setHeight(kHoverBoxHeight);
        // A text shown with wrapped lines keeps the room it needs at the new width.
        if (auto* text = qobject_cast<QPlainTextEdit*>(m_.txtToolTip[n]))
            fitHoverBox(*text);
    }
}

void Layout::run()
{
    crossfaderGroup();
    archive();
    coverAndDecks();
    volumeGroup();
    playlists();
    // The queued call captures the window alone, since this Layout is gone when it runs. With the
    // window as its context, the call is dropped if the window is destroyed first.
    if (W < kMinimumWindowWidth) {
        // The window is widened once this resize has been handled (a window resized inside its own resize
        // handling keeps its old inside); its controls are laid out for the new width at once.
        QMetaObject::invokeMethod(
            &form_,
            [form = &form_] {
                // The reverse of layoutWidth: resize() takes the inside in pixels, so the frame is
                // taken off. Rounding up matters, as 799.2 cut to 799 would leave the window below
                // the minimum and ask for widening again. The larger of both widths is kept in
                // case the window has grown meanwhile.
                const int inside = int(std::ceil((kMinimumWindowWidth - kDesignFrameWidth) / kTwipsPerPixel));
                form->resize(std::max(form->width(), inside), form->height());
            },
            Qt::QueuedConnection);
        // The inner run goes no deeper, because its width is not below the minimum. The steps
        // below then repeat with the same width and give the same result.
        Layout(m_, wideLayoutTimer_, kMinimumWindowWidth, H).run();
        W = kMinimumWindowWidth;
    }
    layoutState();
    sidePanels();
    sampler();
    keyboardHelp();
    borderStrips();
    backgrounds();
    hoverTexts();
}

// A sampler that is not ticked in the menu is left as it is when the main window is not minimised;
// hiding happens here only on minimising.
void showOrHideSampler(const MainControls& m, bool minimised)
{
    QWidget* window = m.sampler;
    if (!window)
        return;
    if (minimised) {
        window->hide();
        return;
    }
    if (m.SampleAnzeigen && m.SampleAnzeigen->isChecked())
        window->show();
}

} // namespace

double layoutWidth(const QWidget& window) { return pixelsToTwips(window.width()) + kDesignFrameWidth; }

double layoutHeight(const QWidget& window) { return pixelsToTwips(window.height()) + kDesignFrameHeight; }

void layoutMainWindow(const MainControls& controls, double W, double H, bool minimised, QTimer* wideLayoutTimer)
{
    if (!minimised)
        Layout(controls, wideLayoutTimer, W, H).run();
    showOrHideSampler(controls, minimised);
}

void Form1_Resize(const MainControls& controls, QTimer* wideLayoutTimer)
{
    QWidget* form = controls.frames.window;
    layoutMainWindow(controls, layoutWidth(*form), layoutHeight(*form), form->isMinimized(), wideLayoutTimer);
}

void PlayerButtonsAnordnen(const MainControls& controls)
{
    PlayerButtonsAnordnen(controls, layoutWidth(*controls.frames.window));
}

// The large buttons need both the setting and a W above the threshold. Otherwise they are hidden
// and keep their old geometry.
void PlayerButtonsAnordnen(const MainControls& controls, double W)
{
    const bool show = W > kLargeButtonsWidth && controls.settings && controls.settings->bigButtons;
    struct Panel {
        TwipControl panel, play, stop;
    };
    Panel panels[2];
    // The controls are indexed 1 and 2, the local array from 0.
    for (int n = 1; n <= 2; ++n)
        panels[n - 1] = {TwipControl(controls.frames.Picture2[n]), TwipControl(controls.largePlay[n]),
                         TwipControl(controls.largeStop[n])};
    if (show) {
        for (Panel& p : panels)
            p.stop.setTop(0);
        for (Panel& p : panels) {
            p.play.setHeight(p.panel.height() - 70);
            p.stop.setHeight(p.panel.height() - 70);
        }
        // A panel 4000 wide gives two buttons of 1000, with the stop button at 2930, 70 short of
        // the right edge.
        for (Panel& p : panels)
            p.play.setWidth(p.panel.width() / 4);
        for (Panel& p : panels)
            p.stop.setWidth(p.play.width());
        for (Panel& p : panels)
            p.stop.setLeft(p.panel.width() - p.stop.width() - 70);
    }
    for (Panel& p : panels) {
        p.play.setVisible(show);
        p.stop.setVisible(show);
    }
}

} // namespace sonavi
