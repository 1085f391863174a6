/*
 * Draws small pictures of keys and runs a panel that lists the keys for the control that has just
 * taken the focus. The constructor builds the panel hidden, with seven row slots and a one-second
 * timer. showOnFocus() ties a control to its rows; from then on the event filter answers that
 * control's focus-in by calling ShowKeyHelp(), which fills the slots and restarts the countdown.
 * The panel goes away when the countdown ends or when it is clicked.
 */
#include "app/keyhelp.h"

#include "core/config.h"
#include "core/placecontrol.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace sonavi {

namespace {

constexpr int kKeySide = 13;
// Counted in ticks of TimerTastatur, whose interval is 1000 ms, so 20 ticks are about 20 seconds.
constexpr int kHideAfterTicks = 20;

// Draws an arrow pointing right about the middle of the key and lets the painter turn it. Angles
// run clockwise: 90 points down, -90 up, 180 left. The transform is reset at the end so that later
// drawing starts from the corner again.
void keyArrow(QPainter& p, qreal angle)
{
    const qreal m = kKeySide / 2.0;
    p.translate(m, m);
    p.rotate(angle);
    p.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
    p.drawLine(QPointF(3.5, 0), QPointF(1, -2.5));
    p.drawLine(QPointF(3.5, 0), QPointF(1, 2.5));
    p.resetTransform();
}

} // namespace

QPixmap keyPicture(int picture)
{
    // Other numbers leave here with a null pixmap, so the default case of the switch is reached by
    // 0 alone.
    if (picture != 0 && (picture < 51 || picture > 58))
        return {};
    QPixmap image(kKeySide, kKeySide);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(QColor(60, 60, 60));
    // The half-pixel offset puts the one-pixel outline on pixel centres, from 0.5 to 12.5 in a
    // picture 13 wide.
    p.drawRoundedRect(QRectF(0.5, 0.5, kKeySide - 1, kKeySide - 1), 2, 2);
    p.setPen(QPen(Qt::white, 1.3));
    const auto letter = [&p](const QString& text) {
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, kKeySide, kKeySide), Qt::AlignCenter, text);
    };
    switch (picture) {
    case 51: letter(QStringLiteral("0")); break;
    case 52: keyArrow(p, 0); break;
    case 53: keyArrow(p, -90); break;
    case 54: keyArrow(p, 90); break;
    case 55: letter(QStringLiteral("M")); break;
    case 56: keyArrow(p, 180); break;
    case 57: p.drawPolyline(QPolygonF({{9.5, 3}, {9.5, 8}, {3, 8}})); p.drawLine(QPointF(3, 8), QPointF(5, 6)); break;
    case 58: p.drawPolyline(QPolygonF({{2.5, 6}, {2.5, 9}, {10.5, 9}, {10.5, 6}})); break;
    default: letter(QStringLiteral("V")); break;
    }
    return image;
}

QList<KeyHelpRow> archiveGridKeyHelp()
{
    // The panel has seven slots, and ShowKeyHelp() drops rows beyond the seventh.
    return {{52, QStringLiteral("Titel zum Player 2")}, {56, QStringLiteral("Titel zum Player 1")},
            {54, QStringLiteral("Auswahl nach unten")}, {53, QStringLiteral("Auswahl nach oben")},
            {57, QStringLiteral("Titel abspielen")},    {0, QStringLiteral("Titel vorhören")}};
}

QList<KeyHelpRow> playlistKeyHelp()
{
    return {{52, QStringLiteral("Titel nach unten versch.")}, {56, QStringLiteral("Titel nach oben versch.")},
            {54, QStringLiteral("Auswahl nach unten")},       {53, QStringLiteral("Auswahl nach oben")},
            {57, QStringLiteral("Titel abspielen")}};
}

// The settings are held by reference and read at each showing, so a changed option counts from the
// next focus on; they and the side panel must outlive this object.
KeyHelpPanel::KeyHelpPanel(QWidget* client, QWidget* sidePanel, const Config& settings)
    : QObject(client)
    , sidePanel_(sidePanel)
    , settings_(settings)
{
    FrameTastatur = placeControl<QFrame>(client, QStringLiteral("FrameTastatur"), 8520, 1680, 2415, 2295);
    FrameTastatur->setStyleSheet(QStringLiteral("#FrameTastatur { background: black; border: none; }"));
    FrameTastatur->setCursor(Qt::PointingHandCursor);
    FrameTastatur->setToolTip(QStringLiteral("Tastatur-Funktionen ausblenden"));
    FrameTastatur->installEventFilter(this);
    FrameTastatur->hide();
    const auto label = [this](int index, const QString& text, double left, double top, double width,
                              const QString& style) {
        QLabel* l = placeControl<QLabel>(FrameTastatur, indexed("Label26", index), left, top, width, 210);
        l->setText(text);
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(style);
        // Clicks pass through the labels to the frame, whose event filter hides the panel; the row
        // pictures are set up the same way.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        Label26[static_cast<size_t>(index)] = l;
        return l;
    };
    label(0, QStringLiteral("Tastatur-Funktionen"), 0, 0, 2415,
          QStringLiteral("color: white; text-decoration: underline;"))
        ->setAlignment(Qt::AlignCenter);
    // The heads stand over their columns in the rows' font: "Taste" ends where the texts begin.
    const QString head = QStringLiteral("color: cyan; font: 8.25pt \"Liberation Sans\";");
    label(20, QStringLiteral("Taste"), 30, 240, 450, head);
    label(21, QStringLiteral("Funktion"), 480, 240, 1800, head);
    for (int i = 1; i <= 7; ++i) {
        // Row 1 starts at 480, below the heads at 240, and row 7 at 1920; with a height of 240 it
        // ends at 2160, inside the frame's 2295.
        const double top = 240 + 240 * i;
        QLabel* picture =
            placeControl<QLabel>(FrameTastatur, indexed("ImageTastatur", i), 120, top, i == 1 ? 210 : 240, i == 1 ? 210 : 240);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        ImageTastatur[static_cast<size_t>(i)] = picture;
        label(i, QString(), 480, top, 1900, QStringLiteral("color: rgb(0,255,0); font: 8.25pt \"Liberation Sans\";"));
    }
    TimerTastatur = new QTimer(this);
    TimerTastatur->setObjectName(QStringLiteral("TimerTastatur"));
    TimerTastatur->setInterval(1000);
    connect(TimerTastatur, &QTimer::timeout, this, &KeyHelpPanel::TimerTastatur_Timer);
}

void KeyHelpPanel::ShowKeyHelp(const QList<KeyHelpRow>& rows)
{
    // isHidden() asks whether the side panel itself was hidden, so one whose window is merely not
    // on screen yet still counts as present.
    if (!sidePanel_ || sidePanel_->isHidden() || !settings_.KeyHelpEnabled)
        return;
    // Goes through all seven slots, not just the given rows: when five playlist rows follow six
    // archive rows, slot 6 has to be emptied.
    for (int i = 1; i <= 7; ++i) {
        const bool filled = i <= rows.size();
        ImageTastatur[static_cast<size_t>(i)]->setPixmap(filled ? keyPicture(rows[i - 1].picture) : QPixmap());
        ImageTastatur[static_cast<size_t>(i)]->setVisible(filled);
        Label26[static_cast<size_t>(i)]->setText(filled ? rows[i - 1].text : QString());
    }
    FrameTastatur->show();
    FrameTastatur->raise();
    // A click hides the panel without touching the count, so it is zeroed here; start() also
    // restarts a running timer, which gives the new rows their full time.
    KeyHelpTicks = 0;
    TimerTastatur->start();
}

void KeyHelpPanel::TimerTastatur_Timer()
{
    if (++KeyHelpTicks >= kHideAfterTicks) {
        FrameTastatur->hide();
        KeyHelpTicks = 0;
    }
}

void KeyHelpPanel::showOnFocus(QWidget* control, const QList<KeyHelpRow>& rows)
{
    if (!control)
        return;
    // Registering a control again replaces its rows.
    focusRows_.insert(control, rows);
    control->installEventFilter(this);
    // The pointer serves only as a key. Without the removal, a new object at the same address
    // could be taken for the old control.
    connect(control, &QObject::destroyed, this, [this, control] { focusRows_.remove(control); });
}

// Serves both the registered controls and the panel's own frame. It does not swallow the events,
// so a control still handles its focus change as usual.
bool KeyHelpPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto rows = focusRows_.constFind(watched);
        if (rows != focusRows_.cend())
            ShowKeyHelp(*rows);
    }
    if (watched == FrameTastatur && event->type() == QEvent::MouseButtonRelease)
        FrameTastatur->hide();
    return QObject::eventFilter(watched, event);
}

} // namespace sonavi
