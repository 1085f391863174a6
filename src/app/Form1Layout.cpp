#include "app/Form1Layout.h"

#include "core/config.h"
#include "core/mainframes.h"
#include "core/placecontrol.h"
#include "core/utilities.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "core/twipgeometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace sonavi {

namespace {

class Layout {
public:
    Layout(const MainFrames& frames, QWidget* sampler, QTimer* wideLayoutTimer, double W, double H)
        : frames_(frames)
        , form_(*frames.window)
        , sampler_(sampler)
        , wideLayoutTimer_(wideLayoutTimer)
        , W(W)
        , H(H)
    {
    }

    void run();

private:
    TwipControl c(const char* name) const
    {
        return TwipControl(form_.findChild<QWidget*>(QString::fromLatin1(name)));
    }
    TwipControl indexed(const char* name, int index) const
    {
        return TwipControl(form_.findChild<QWidget*>(sonavi::indexed(name, index)));
    }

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

    const MainFrames& frames_;
    QWidget& form_; // the main window: controls are found in all of it
    QWidget* sampler_;
    QTimer* wideLayoutTimer_;
    double W;
    double H;
};

void Layout::crossfaderGroup()
{
    TwipControl SFader = c("SFader");
    TwipControl Command5 = c("Command5"), Command6 = c("Command6");
    TwipControl Command8 = c("Command8"), Command9 = c("Command9");
    TwipControl Label6_0 = indexed("Label6", 0), Label6_1 = indexed("Label6", 1);
    SFader.setLeft(W / 2 - SFader.width() / 2);
    Label6_0.setLeft(SFader.left() - Command5.width());
    Label6_1.setLeft(Label6_0.left() + 750);
    Command5.setLeft(SFader.left() - Command5.width());
    Command6.setLeft(SFader.left() + SFader.width());
    Command8.setLeft(Command5.left());
    Command9.setLeft(Command6.left());
    c("Label1").setLeft(Command8.left() + Command8.width());
}

void Layout::archive()
{
    TwipControl Frame4 = c("Frame4");
    TwipControl DataGrid2 = c("DataGrid2");
    Frame4.setWidth(W - 3 * Frame4.left());
    Frame4.setHeight(H - Frame4.top() - 900);
    DataGrid2.setHeight(Frame4.height() - 2 * DataGrid2.top() + 120);
    DataGrid2.setWidth(Frame4.width() - DataGrid2.left() - 120);
    c("Image20").setHeight(DataGrid2.height());
}

void Layout::coverAndDecks()
{
    TwipControl imgV2 = c("imgV2");
    imgV2.setWidth(W * 0.16);
    imgV2.setHeight(imgV2.width());
    if (imgV2.height() && *imgV2.height() > kMaximumCoverSide) {
        imgV2.setHeight(kMaximumCoverSide);
        imgV2.setWidth(kMaximumCoverSide);
    }
    imgV2.setLeft(W / 2 - imgV2.width() / 2);
    TwipControl Frame1 = c("Frame1"), Frame2 = c("Frame2"), Frame4 = c("Frame4");
    Frame1.setWidth(imgV2.left() - Frame1.left() - 100);
    Frame2.setLeft(imgV2.left() + imgV2.width() + 100);
    Frame2.setWidth(Frame4.width() + Frame4.left() - Frame2.left());
}

void Layout::volumeGroup()
{
    TwipControl imgV2 = c("imgV2");
    TwipControl Image15 = c("Image15"), Image16 = c("Image16");
    TwipControl cmdMikro = c("cmdMikro"), Label2 = c("Label2");
    Image15.setLeft(imgV2.left());
    Image15.setWidth(imgV2.width());
    Image16.setLeft(imgV2.left());
    Image16.setWidth(imgV2.width());
    TwipControl hscroll1 = c("hscroll1");
    hscroll1.setLeft(Image15.left() + 160);
    hscroll1.setWidth(Image15.width() - 720);
    cmdMikro.setLeft(Image15.left() + Image15.width() - cmdMikro.width() - 220);
    Label2.setLeft(Image15.left() + Image15.width() / 2 - Label2.width() / 2);
}

void Layout::playlists()
{
    for (int n = 1; n <= 2; ++n) {
        TwipControl frame = n == 1 ? c("Frame1") : c("Frame2");
        TwipControl list = indexed("List", n);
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
    if (QTimer* timer = wideLayoutTimer_) {
        if (wide && !timer->isActive())
            timer->start();
        else if (!wide)
            timer->stop();
    }
    indexed("Picture2", 1).setVisible(wide);
    indexed("Picture2", 2).setVisible(wide);
}

void Layout::sidePanels()
{
    static const char* const labels[3][4] = {
        {},
        {"Label10", "Label14", "Label24(1)", "Label25(1)"},
        {"Label12", "Label15", "Label24(2)", "Label25(2)"},
    };
    for (int n = 1; n <= 2; ++n) {
        TwipControl panel = indexed("Picture2", n);
        TwipControl list = indexed("List", n);
        panel.setWidth(list.left() + list.width() - panel.left());
    }
    for (int n = 1; n <= 2; ++n) {
        TwipControl panel = indexed("Picture2", n);
        for (const char* label : labels[n])
            c(label).setWidth(panel.width());
    }
}

void Layout::sampler()
{
    QWidget* window = sampler_;
    if (!window)
        return;
    TwipControl frmSample(window);
    TwipControl imgV2 = c("imgV2");
    // Screen coordinates: the cover's place in the main window is used as a place on the screen.
    frmSample.setTop(1430);
    frmSample.setLeft(imgV2.left() + 30);
    frmSample.setWidth(imgV2.width() - 50);
    frmSample.setHeight(imgV2.height() - 20);
    TwipControl frame(window->findChild<QWidget*>(QStringLiteral("Frame1")));
    frame.setLeft(frmSample.width() / 2 - frame.width() / 2 + 10);
}

void Layout::keyboardHelp()
{
    TwipControl imgV2 = c("imgV2");
    TwipControl panel = c("FrameTastatur");
    panel.setLeft(imgV2.left() + 25);
    panel.setTop(imgV2.top() + 25);
    panel.setWidth(imgV2.width() - 50);
    panel.setHeight(imgV2.height() - 50);
    TwipControl heading = indexed("Label26", 0);
    heading.setLeft(0);
    heading.setWidth(panel.width());
}

void Layout::borderStrips()
{
    TwipControl Frame1 = c("Frame1"), Frame2 = c("Frame2"), Frame4 = c("Frame4");
    auto strip = [this](int i) { return indexed("Image17", i); };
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
    TwipControl Image19 = c("Image19");
    TwipControl s12 = strip(12);
    s12.setTop(0);
    s12.setLeft(Image19.left() + Image19.width());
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
    QWidget* client = frames_.client ? frames_.client : &form_;
    BildKacheln(steuerElement(QStringLiteral("PicHintergrund")), client);
    if (QLabel* tile = schemeTile(config().SkinName)) {
        BildKacheln(tile, indexed("Picture2", 1).widget());
        BildKacheln(tile, indexed("Picture2", 2).widget());
    }
    PlayerButtonsAnordnen(frames_, W);
}

void Layout::hoverTexts()
{
    for (int n = 1; n <= 2; ++n)
        indexed("txtToolTip", n).setWidth(indexed("List", n).width() - 345);
    for (int n = 1; n <= 2; ++n) {
        TwipControl box = indexed("txtToolTip", n);
        box.setLeft(110);
        box.setTop(2000);
        box.setHeight(1450);
    }
}

void Layout::run()
{
    crossfaderGroup();
    archive();
    coverAndDecks();
    volumeGroup();
    playlists();
    if (W < kMinimumWindowWidth) {
        // The window is widened once this resize has been handled (a window resized inside its own resize
        // handling keeps its old inside); its controls are laid out for the new width at once.
        QMetaObject::invokeMethod(
            &form_, [form = &form_] { setTwips(form, TwipEdge::Width, kMinimumWindowWidth); }, Qt::QueuedConnection);
        Layout(frames_, sampler_, wideLayoutTimer_, kMinimumWindowWidth, H).run();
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

void showOrHideSampler(QWidget& form, QWidget* window, bool minimised)
{
    if (!window)
        return;
    if (minimised) {
        window->hide();
        return;
    }
    auto* item = form.findChild<QAction*>(QStringLiteral("SampleAnzeigen"));
    if (item && item->isChecked())
        window->show();
}

} // namespace

void layoutMainWindow(const MainFrames& frames, double W, double H, bool minimised, QWidget* sampler,
                      QTimer* wideLayoutTimer)
{
    if (!minimised)
        Layout(frames, sampler, wideLayoutTimer, W, H).run();
    showOrHideSampler(*frames.window, sampler, minimised);
}

void Form1_Resize(const MainFrames& frames, QWidget* sampler, QTimer* wideLayoutTimer)
{
    QWidget* form = frames.window;
    layoutMainWindow(frames, twips(form, TwipEdge::Width), twips(form, TwipEdge::Height), form->isMinimized(), sampler,
                     wideLayoutTimer);
}

void PlayerButtonsAnordnen(const MainFrames& frames)
{
    PlayerButtonsAnordnen(frames, twips(frames.window, TwipEdge::Width));
}

void PlayerButtonsAnordnen(const MainFrames& frames, double W)
{
    QWidget& form = *frames.window;
    const auto find = [&form](const char* name) {
        return TwipControl(form.findChild<QWidget*>(QString::fromLatin1(name)));
    };
    const bool show = W > kLargeButtonsWidth && config().ButtonSize == QLatin1String("gross");
    struct Panel {
        TwipControl panel, play, stop;
    };
    Panel panels[2] = {{find("Picture2(1)"), find("cmdPlay(3)"), find("cmdStop(3)")},
                       {find("Picture2(2)"), find("cmdPlay(4)"), find("cmdStop(4)")}};
    if (show) {
        for (Panel& p : panels)
            p.stop.setTop(0);
        for (Panel& p : panels) {
            p.play.setHeight(p.panel.height() - 70);
            p.stop.setHeight(p.panel.height() - 70);
        }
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
