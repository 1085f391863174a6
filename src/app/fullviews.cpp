/*
 * Switches the main window between its standard view, the playlist full view and the archive full
 * view by resizing, showing and hiding controls in place. Each click handler builds a short-lived
 * Steps object over the caller's controls, reads a check mark where it has to choose between going
 * in and coming out, and runs a sequence of steps. The full views derive their heights from the
 * window height H, while the ways out give the decks fixed heights in twips. FullViewButtons
 * supplies the arrows and the minimise button and turns mouse releases on the arrows into signals.
 */
#include "app/fullviews.h"

#include "app/Form1Layout.h"

#include "core/placecontrol.h"
#include "core/twipgeometry.h"
#include "core/twips.h"
#include "look/fonts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>

namespace sonavi {

namespace {

// The steps the handlers share. It keeps references to the caller's controls, not copies, so it
// must not outlive them; the handlers hold it as a local.
class Steps {
public:
    explicit Steps(const FullViewControls& c)
        : c_(c)
        , m(c.main)
        , H(m.frames.window ? layoutHeight(*m.frames.window) : 0)
    {
    }

    static TwipControl n(QWidget* control) { return TwipControl(control); }
    TwipControl strip(int index) const { return n(m.Image17[std::size_t(index)]); }
    void show(std::initializer_list<TwipControl> controls, bool visible) const
    {
        for (const TwipControl& control : controls)
            control.setVisible(visible);
    }
    static void mark(QAction* item, bool on)
    {
        if (item)
            item->setChecked(on);
    }
    // A missing menu item counts as unchecked, so a handler that asks for it takes the way into
    // the view.
    bool checked(QAction* item) const { return item && item->isChecked(); }

    // Both pairs are placed at the same spot of the displays, so one has to go when the other
    // comes.
    void arrows(bool fullView) const
    {
        show({n(m.Image11[1]), n(m.Image11[2])}, !fullView);
        show({n(m.Image12[1]), n(m.Image12[2])}, fullView);
    }
    void crossfaderButtons(bool visible) const
    {
        show({n(m.Command5), n(m.Command6), n(m.Command8), n(m.Command9)}, visible);
    }
    void archiveAtStandardPlace()
    {
        // The frame comes before the grid, whose height is derived from it. With H = 9000 the
        // frame gets 9000 - 4080 - 900 = 4020, and a grid at top 300 then gets 4020 - 600 + 120 =
        // 3540.
        TwipControl frame4 = n(m.frames.Frame4), grid = n(m.DataGrid2);
        frame4.setTop(4080);
        frame4.setHeight(Tw(H) - frame4.top() - 900);
        grid.setHeight(frame4.height() - Tw(2) * grid.top() + 120);
    }
    void deckHeights(double frames, double lists)
    {
        n(m.frames.Frame1).setHeight(frames);
        n(m.frames.Frame2).setHeight(frames);
        n(m.List[1]).setHeight(lists);
        n(m.List[2]).setHeight(lists);
    }

    // E
    void enter()
    {
        show({n(m.frames.Frame1), n(m.frames.Frame2)}, true);
        // The archive returns to its standard place although it is hidden straight afterwards:
        // leave() later makes it visible without setting its top or height.
        archiveAtStandardPlace();
        mark(c_.MAVollansicht, false);
        n(m.frames.Frame4).setVisible(false);
        TwipControl frame1 = n(m.frames.Frame1), frame2 = n(m.frames.Frame2), list1 = n(m.List[1]);
        // With H = 9000 the decks become 7950 high, and a list starting at 1700 gets 7950 - 1700 -
        // 100 = 6150. The frame must have its new height before the list is worked out.
        frame1.setHeight(Tw(H) - 1050);
        frame2.setHeight(Tw(H) - 1050);
        list1.setHeight(frame1.height() - list1.top() - 100);
        n(m.List[2]).setHeight(list1.height());
        mark(c_.WLVollansicht, true);
        TwipControl button = n(m.Command11), cover = n(m.imgV2);
        // Centres the button on the cover: a cover at 5000, 2000 wide, and a button 1200 wide give
        // 5000 + 1000 - 600 = 5400.
        button.setLeft(cover.left() + cover.width() / 2 - button.width() / 2);
        button.setTop(4500);
        button.setVisible(true);
        show({strip(9), strip(10)}, false);
        // Coming from the archive full view, the centre column and the archive's strips come back too.
        show({n(m.cmdMikro), n(m.Label6[0]), n(m.Label6[1]), strip(7), strip(8), strip(11)},
             true);
        // These four strips follow the stretched decks; resetStrips() brings them back to 3975.
        strip(3).setHeight(frame1.height());
        strip(5).setHeight(frame1.height());
        strip(4).setHeight(frame2.height());
        strip(6).setHeight(frame2.height());
    }
    // S
    void resetStrips() const
    {
        show({strip(9), strip(10)}, true);
        for (int k : {3, 5, 4, 6})
            strip(k).setHeight(3975);
    }
    // C
    void closeSampler() const
    {
        if (m.sampler)
            m.sampler->close();
        mark(m.SampleAnzeigen, false);
    }
    // Leaving the playlist full view, with the deck heights of the way out.
    void leave(double frames, double lists)
    {
        n(m.frames.Frame4).setVisible(true);
        deckHeights(frames, lists);
        mark(c_.WLVollansicht, false);
        n(m.Command11).setVisible(false);
    }

    const FullViewControls& c_;
    // Must stay declared before H, whose initialiser reads the window through it.
    const MainControls& m;
    double H;
};

} // namespace

void WLVollansicht_Click(const FullViewControls& c)
{
    // The mark has to show the state before the click here, because it picks the branch; enter()
    // and leave() then set it themselves.
    Steps s(c);
    s.crossfaderButtons(true);
    if (!s.checked(c.WLVollansicht)) {
        s.arrows(true);
        s.enter();
        return;
    }
    s.arrows(false);
    s.closeSampler();
    s.leave(3855, 2055);
    s.resetStrips();
}

void Image11_Click(const FullViewControls& c)
{
    Steps s(c);
    s.arrows(true);
    s.crossfaderButtons(true);
    s.n(s.m.cmdMikro).setVisible(true);
    if (!s.checked(c.WLVollansicht)) {
        s.enter();
        return;
    }
    s.leave(3855, 2055);
    s.resetStrips();
}

void Command11_Click(const FullViewControls& c)
{
    Steps s(c);
    s.arrows(false);
    // Decks and lists are both 120 higher than on the other ways out, so a frame still exceeds its
    // list by 1800: 3975 - 2175 as well as 3855 - 2055.
    s.leave(3975, 2175);
    s.closeSampler();
    s.resetStrips();
}

void Image12_Click(const FullViewControls& c)
{
    Command11_Click(c);
    // The shortened lists still show their selected rows.
    Steps s(c);
    // The cast gives null for a missing control or one that is not an item view, and that list is
    // passed over.
    for (int k = 1; k <= 2; ++k)
        if (auto* list = qobject_cast<QAbstractItemView*>(s.n(s.m.List[k]).widget()))
            list->scrollTo(list->currentIndex());
}

void MAVollansicht_Click(const FullViewControls& c)
{
    Steps s(c);
    TwipControl frame4 = s.n(s.m.frames.Frame4), grid = s.n(s.m.DataGrid2);
    // Taken once, before the branches change the mark; the steps after them rely on this value and
    // not on the mark.
    const bool enter = !s.checked(c.MAVollansicht);
    if (enter) {
        s.closeSampler();
        s.show({s.n(s.m.frames.Frame1), s.n(s.m.frames.Frame2)}, false);
        frame4.setVisible(true);
        // The same sums as at the standard place, but from top 100: with H = 9000 the frame gets
        // 9000 - 100 - 900 = 8000 instead of 4020.
        frame4.setTop(100);
        frame4.setHeight(Tw(s.H) - frame4.top() - 900);
        grid.setHeight(frame4.height() - Tw(2) * grid.top() + 120);
        Steps::mark(c.MAVollansicht, true);
        // The cover, the volume and crossfader groups stay where the layout puts them, which is now over the
        // grid: the archive frame lies above them in this view.
        if (QWidget* archive = frame4.widget())
            archive->raise();
        s.crossfaderButtons(false);
        s.show({s.n(s.m.Command11), s.n(s.m.cmdMikro)}, false);
    } else {
        s.leave(3855, 2055);
        s.show({s.n(s.m.frames.Frame1), s.n(s.m.frames.Frame2)}, true);
        s.archiveAtStandardPlace();
        Steps::mark(c.MAVollansicht, false);
        s.crossfaderButtons(true);
        s.n(s.m.cmdMikro).setVisible(true);
    }
    // Stays behind both branches, since each of them gives the grid a new height that Image20 has
    // to match.
    s.n(s.m.Image20).setHeight(grid.height());
    s.show({s.n(s.m.Label6[0]), s.n(s.m.Label6[1])}, !enter);
    if (enter) {
        s.n(s.m.FrameTastatur).setVisible(false);
        if (s.m.sampler)
            s.m.sampler->close();
    }
    s.show({s.strip(11), s.strip(7), s.strip(8)}, !enter);
}

namespace {

QLabel* arrow(QWidget* display, const QString& name, bool up, const QString& tip)
{
    auto* label = new QLabel(display);
    label->setObjectName(name);
    // Placed before the picture is made, because the pixmap takes its size from the label. At 15
    // twips to the pixel, 180 by 150 becomes 12 by 10.
    placeTwips(label, 3855, 550, 180, 150);
    QPixmap picture(label->size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 200, 0));
    painter.setPen(Qt::NoPen);
    const qreal w = picture.width(), h = picture.height();
    QPolygonF shape;
    if (up)
        shape << QPointF(0, h) << QPointF(w, h) << QPointF(w / 2, 0);
    else
        shape << QPointF(0, 0) << QPointF(w, 0) << QPointF(w / 2, h);
    painter.drawPolygon(shape);
    painter.end();
    label->setPixmap(picture);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(tip);
    return label;
}

} // namespace

FullViewButtons::FullViewButtons(QWidget* client, QWidget* display1, QWidget* display2)
    : QObject(client)
{
    QWidget* displays[3] = {nullptr, display1, display2};
    for (int k = 1; k <= 2; ++k) {
        // Without a display both arrow pointers stay null, which eventFilter() never matches.
        // Index 0 is unused so that k equals the deck number.
        if (!displays[k])
            continue;
        Image11[k] = arrow(displays[k], indexed("Image11", k), false, QStringLiteral("Vollansicht Wiedergabeliste"));
        Image12[k] = arrow(displays[k], indexed("Image12", k), true, QStringLiteral("Wiedegabeliste minimieren"));
        Image12[k]->hide();
        Image11[k]->installEventFilter(this);
        Image12[k]->installEventFilter(this);
    }
    // Only a starting position: enter() centres the button on the cover and moves it to top 4500
    // before showing it.
    Command11 = placeControl<QPushButton>(client, QStringLiteral("Command11"), 5280, 2400, 1215, 330);
    Command11->setText(QStringLiteral("WL Minimieren"));
    Command11->setFont(designSansFont());
    Command11->setToolTip(QStringLiteral(" Zurück zur Standard-Ansicht"));
    Command11->hide();
}

bool FullViewButtons::eventFilter(QObject* watched, QEvent* event)
{
    // Which mouse button was released is not looked at. The event is passed on to the base class,
    // so the label still receives it.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 1; k <= 2; ++k) {
            if (watched == Image11[k])
                emit image11Clicked();
            else if (watched == Image12[k])
                emit image12Clicked();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sonavi
