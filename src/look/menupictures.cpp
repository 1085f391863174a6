/*
 * Paints the small menu pictures in code instead of loading them. A number is looked up in a fixed
 * table that gives a shape and a colour; the shape is painted on a transparent square and handed
 * back as a pixmap, or put on a menu item as its icon. Nothing but the table is kept, so a second
 * request for the same number paints again. The helpers share one painter and leave behind the
 * pen, brush and font they set, so the order of steps inside a shape matters.
 */
#include "look/menupictures.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace sonavi {

namespace {

// Only the centre point and the text box follow this side length. The other coordinates in draw
// are placed by hand for 13 pixels, so another size needs new points or a scaled painter.
constexpr int kSide = 13;

// Each shape needs its case in draw. The switch there has no default, so a shape without a case
// would leave the picture fully transparent while menuPicture still returns a valid pixmap.
enum class Shape {
    Plus, Cross, ArrowUpLeft, ArrowUpRight, ArrowLeft, ArrowRight, CrossedArrows, UpDown, Disc, DiscCross, Squares,
    TrayDown, Magnifier, Gear, Cart, BoxCross, Printer, WindowFrame, Wrench, Letters, Floppy, Folder, Circle,
    DoubleArrow, ChartLine, Monitor, Speaker, Dot, Question, CircleArrow, Envelope, LetterI, Pen, Headphones, Clip,
    ClipCrossed, BoxArrowUp, Tick, TripleArrow, FolderArrow, FloppyArrow, Clock,
};

struct Drawing {
    Shape shape;
    QColor colour;
};

const QColor green(0, 160, 0), red(210, 0, 0), orange(240, 130, 0), cyan(0, 170, 200), yellow(230, 190, 0),
    blue(30, 80, 220), grey(90, 90, 90);

const QHash<int, Drawing>& drawings()
{
    // Built at the first call and kept from then on. The numbers are hash keys, not positions, so
    // -1 is an ordinary key and gaps are allowed: 31, 32, 46 to 49 and 51 have no entry and yield
    // a null picture.
    static const QHash<int, Drawing> table = {
        {0, {Shape::UpDown, green}},        {1, {Shape::Plus, green}},          {2, {Shape::Cross, red}},
        {3, {Shape::Pen, cyan}},            {4, {Shape::Speaker, orange}},      {5, {Shape::Disc, orange}},
        {6, {Shape::Squares, grey}},        {7, {Shape::TrayDown, green}},      {8, {Shape::Cross, red}},
        {9, {Shape::ArrowUpLeft, orange}},  {10, {Shape::ArrowUpRight, orange}}, {11, {Shape::CrossedArrows, orange}},
        {12, {Shape::Cart, red}},           {13, {Shape::Magnifier, grey}},     {14, {Shape::Gear, red}},
        {15, {Shape::BoxCross, green}},     {16, {Shape::Printer, grey}},       {17, {Shape::WindowFrame, green}},
        {18, {Shape::Wrench, green}},       {19, {Shape::Floppy, blue}},        {20, {Shape::Folder, yellow}},
        {21, {Shape::Circle, green}},       {22, {Shape::DoubleArrow, green}},  {23, {Shape::ChartLine, red}},
        {24, {Shape::Disc, yellow}},        {25, {Shape::DiscCross, yellow}},   {26, {Shape::Monitor, red}},
        {27, {Shape::Speaker, cyan}},       {28, {Shape::Dot, red}},            {29, {Shape::Question, cyan}},
        {30, {Shape::Question, red}},       {33, {Shape::CircleArrow, blue}},   {34, {Shape::Envelope, green}},
        {35, {Shape::LetterI, blue}},       {36, {Shape::ArrowLeft, orange}},   {37, {Shape::ArrowRight, orange}},
        {38, {Shape::CrossedArrows, grey}}, {39, {Shape::BoxArrowUp, red}},     {40, {Shape::Tick, green}},
        {41, {Shape::TripleArrow, red}},    {42, {Shape::Clip, red}},           {43, {Shape::ClipCrossed, red}},
        {44, {Shape::FolderArrow, yellow}}, {45, {Shape::FloppyArrow, blue}},   {50, {Shape::Headphones, green}},
        {52, {Shape::Letters, grey}},       {-1, {Shape::Clock, grey}},
    };
    return table;
}

// Strokes a shaft and two head lines with the pen the painter holds; under Qt::NoPen nothing
// appears. The head lines start at the tip and run back beside the shaft: for (1, 6.5) to (11,
// 6.5) the reversed line has angle 180, so they leave the tip at 145 and 215 degrees and end near
// (7.7, 4.2) and (7.7, 8.8).
void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QLineF line(to, from);
    for (qreal turn : {-35.0, 35.0}) {
        QLineF head = line;
        head.setLength(4);
        head.setAngle(line.angle() + turn);
        p.drawLine(head);
    }
}

void text(QPainter& p, const QString& letters, const QColor& colour)
{
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, letters);
}

// Paints one shape with c as its main colour. Some cases call draw again to lay a red cross over a
// finished shape; the inner call resets pen and brush, so it has to be the last drawing step of
// its case.
void draw(QPainter& p, Shape shape, const QColor& c)
{
    // 6.5, not 6: the middle of a 13 pixel side. The plus, drawn from 2 to 11, is symmetrical
    // about it.
    const qreal m = kSide / 2.0;
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (shape) {
    case Shape::Plus: p.drawLine(QPointF(m, 2), QPointF(m, 11)); p.drawLine(QPointF(2, m), QPointF(11, m)); break;
    case Shape::Cross: p.drawLine(QPointF(3, 3), QPointF(10, 10)); p.drawLine(QPointF(10, 3), QPointF(3, 10)); break;
    case Shape::ArrowUpLeft: arrow(p, {11, 11}, {3, 3}); break;
    case Shape::ArrowUpRight: arrow(p, {2, 11}, {10, 3}); break;
    case Shape::ArrowLeft: arrow(p, {12, m}, {2, m}); break;
    case Shape::ArrowRight: arrow(p, {1, m}, {11, m}); break;
    case Shape::CrossedArrows: arrow(p, {2, 11}, {11, 2}); arrow(p, {2, 2}, {11, 11}); break;
    case Shape::UpDown: arrow(p, {m, m}, {m, 1}); arrow(p, {m, m}, {m, 12}); break;
    case Shape::DoubleArrow: arrow(p, {m, m}, {1, m}); arrow(p, {m, m}, {12, m}); break;
    case Shape::Disc:
    case Shape::DiscCross:
        p.setBrush(c); p.setPen(QPen(c.darker(), 1)); p.drawEllipse(QPointF(m, m), 5.5, 5.5);
        p.setBrush(Qt::white); p.drawEllipse(QPointF(m, m), 1.5, 1.5);
        if (shape == Shape::DiscCross) draw(p, Shape::Cross, red);
        break;
    case Shape::Squares: p.setPen(QPen(c, 1)); p.drawRect(1, 1, 7, 7); p.drawRect(5, 5, 7, 7); break;
    case Shape::TrayDown: arrow(p, {m, 1}, {m, 8}); p.drawPolyline(QPolygonF({{1, 8}, {1, 11}, {12, 11}, {12, 8}})); break;
    case Shape::Magnifier: p.drawEllipse(QPointF(5, 5), 3.5, 3.5); p.drawLine(QPointF(8, 8), QPointF(12, 12)); break;
    case Shape::Gear:
        // The thick dotted ring makes the teeth, the solid ring inside it the body. Radius 4.5
        // plus half the pen width of 3 reaches 6 pixels from the centre, just inside the edge at
        // 6.5.
        p.setPen(QPen(c, 3, Qt::DotLine)); p.drawEllipse(QPointF(m, m), 4.5, 4.5);
        p.setPen(QPen(c, 2)); p.drawEllipse(QPointF(m, m), 2.5, 2.5);
        break;
    case Shape::Cart:
        p.drawPolyline(QPolygonF({{0, 2}, {3, 2}, {4, 8}, {11, 8}, {12, 4}, {3.5, 4}}));
        p.setBrush(c); p.drawEllipse(QPointF(5, 11), 1, 1); p.drawEllipse(QPointF(10, 11), 1, 1);
        break;
    case Shape::BoxCross: p.setBrush(c); p.setPen(Qt::NoPen); p.drawRect(1, 3, 11, 9); draw(p, Shape::Cross, red); break;
    case Shape::Printer:
        p.setPen(QPen(c, 1)); p.setBrush(Qt::white); p.drawRect(3, 1, 7, 4);
        p.setBrush(c); p.drawRect(1, 5, 11, 5); p.setBrush(Qt::white); p.drawRect(3, 8, 7, 4);
        break;
    case Shape::WindowFrame: p.setPen(QPen(c, 1.5)); p.drawRect(QRectF(1.5, 1.5, 10, 10)); p.drawLine(QPointF(1.5, 4), QPointF(11.5, 4)); break;
    case Shape::Wrench:
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap)); p.drawLine(QPointF(3, 10), QPointF(8, 5));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 200 and running 270 degrees leaves the jaw open between 110 and 200 degrees,
        // towards the upper left.
        p.setPen(QPen(c, 2)); p.drawArc(QRectF(6, 1, 6, 6), 200 * 16, 270 * 16);
        break;
    case Shape::Letters: text(p, QStringLiteral("BB"), c); break;
    case Shape::Floppy:
    case Shape::FloppyArrow:
        p.setPen(Qt::NoPen); p.setBrush(c); p.drawRect(1, 1, 11, 11);
        p.setBrush(Qt::white); p.drawRect(3, 1, 7, 4); p.drawRect(3, 8, 7, 4);
        // The pen is still Qt::NoPen from the filled rectangles, so the arrow needs one of its own
        // to be visible.
        if (shape == Shape::FloppyArrow) { p.setPen(QPen(red, 1.5)); arrow(p, {m, 6}, {m, 12}); }
        break;
    case Shape::Folder:
    case Shape::FolderArrow:
        p.setPen(QPen(c.darker(), 1)); p.setBrush(c);
        p.drawPolygon(QPolygonF({{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 11}, {1, 11}}));
        if (shape == Shape::FolderArrow) { p.setPen(QPen(red, 1.5)); arrow(p, {2, 10}, {10, 6}); }
        break;
    case Shape::Circle: p.drawArc(QRectF(2, 2, 9, 9), 30 * 16, 300 * 16); arrow(p, {10, 4}, {11, 2}); break;
    case Shape::ChartLine: p.drawPolyline(QPolygonF({{1, 11}, {4, 6}, {7, 8}, {12, 2}})); break;
    case Shape::Monitor:
        p.setPen(QPen(c, 1)); p.setBrush(c); p.drawRect(1, 1, 11, 8);
        p.drawLine(QPointF(m, 9), QPointF(m, 11)); p.drawLine(QPointF(3, 12), QPointF(10, 12));
        break;
    case Shape::Speaker:
        p.setPen(Qt::NoPen); p.setBrush(c);
        p.drawPolygon(QPolygonF({{1, 4}, {4, 4}, {8, 1}, {8, 12}, {4, 9}, {1, 9}}));
        p.setPen(QPen(c, 1)); p.setBrush(Qt::NoBrush); p.drawArc(QRectF(6, 3, 6, 7), -60 * 16, 120 * 16);
        break;
    case Shape::Dot: p.setPen(Qt::NoPen); p.setBrush(c); p.drawEllipse(QPointF(m, m), 4.5, 4.5); break;
    case Shape::Question: text(p, QStringLiteral("?"), c); break;
    case Shape::LetterI: text(p, QStringLiteral("i"), c); break;
    case Shape::CircleArrow:
        p.setPen(Qt::NoPen); p.setBrush(c); p.drawEllipse(QPointF(m, m), 6, 6);
        p.setPen(QPen(Qt::white, 1.5)); arrow(p, {3, m}, {10, m});
        break;
    case Shape::Envelope:
        p.setPen(QPen(c, 1)); p.setBrush(c.lighter(150)); p.drawRect(1, 3, 11, 8);
        p.drawPolyline(QPolygonF({{1, 3}, {m, 8}, {12, 3}}));
        break;
    case Shape::Pen: p.setPen(QPen(c, 2.5)); p.drawLine(QPointF(2, 11), QPointF(11, 2)); p.setPen(QPen(grey, 1)); p.drawPoint(QPointF(1.5, 11.5)); break;
    case Shape::Headphones:
        p.drawArc(QRectF(2, 2, 9, 10), 0, 180 * 16);
        p.setPen(Qt::NoPen); p.setBrush(c); p.drawRect(1, 7, 3, 5); p.drawRect(9, 7, 3, 5);
        break;
    case Shape::Clip:
    case Shape::ClipCrossed:
        p.setPen(QPen(c, 1.5)); p.drawRoundedRect(QRectF(3.5, 1, 5, 11), 2.5, 2.5); p.drawLine(QPointF(6, 3), QPointF(6, 9));
        if (shape == Shape::ClipCrossed) p.drawLine(QPointF(1, 12), QPointF(12, 1));
        break;
    case Shape::BoxArrowUp:
        p.setPen(QPen(grey, 1)); p.drawPolyline(QPolygonF({{1, 6}, {1, 12}, {12, 12}, {12, 6}}));
        p.setPen(QPen(c, 2)); arrow(p, {m, 11}, {m, 1});
        break;
    case Shape::Tick: p.drawPolyline(QPolygonF({{1.5, 7}, {5, 11}, {11.5, 2}})); break;
    case Shape::TripleArrow:
        p.setPen(Qt::NoPen); p.setBrush(c);
        // The triangles are 4 pixels wide and touch: they cover 1 to 5, 5 to 9 and 9 to 13, the
        // last tip lying on the right edge. 1.0 and 5.0 make the coordinates double, since an int
        // variable may not be narrowed inside braces.
        for (int k = 0; k < 3; ++k) p.drawPolygon(QPolygonF({{1.0 + 4 * k, 2}, {5.0 + 4 * k, m}, {1.0 + 4 * k, 11}}));
        break;
    case Shape::Clock:
        p.setPen(QPen(c, 1.5)); p.setBrush(Qt::white); p.drawEllipse(QPointF(m, m), 5.5, 5.5);
        p.drawLine(QPointF(m, m), QPointF(m, 3)); p.drawLine(QPointF(m, m), QPointF(9, m));
        break;
    }
}

} // namespace

QPixmap menuPicture(int index)
{
    const auto found = drawings().constFind(index);
    if (found == drawings().cend())
        return {};
    QPixmap picture(kSide, kSide);
    // A new pixmap has undefined contents; without this fill the menu would not reliably show
    // through around the shape.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, found->shape, found->colour);
    return picture;
}

void setMenuPicture(QAction* item, int index)
{
    // An index without a picture yields an empty icon, which also removes one the item had before.
    if (item)
        item->setIcon(QIcon(menuPicture(index)));
}

} // namespace sonavi
