/*
 * Fills a Form1 with whatever controls, timers and actions it still lacks, so that code can find
 * them by object name. addStandInControls goes through the central widget, then the two decks,
 * then the timers and menu actions, and hands each item to a small helper. The helpers look the
 * name up before they make anything, so a second call on the same form adds nothing. New objects
 * get a parent inside the form, and Qt frees them with it.
 */
#include "support/form1_standins.h"

#include "app/Form1.h"
#include "core/twipgeometry.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace sonavi::test {

namespace {

// The search covers the whole window, not just parent, so a name counts as taken wherever it sits.
// The result is null when the widget holding the name is no W, so a caller that goes on to use it
// must test it first.
template <typename W>
W* make(QWidget* parent, const QString& name, double left, double top, double width, double height)
{
    // A control that a part of the program made already stays as it is (it may be of another kind).
    if (QWidget* existing = parent->window()->findChild<QWidget*>(name))
        return qobject_cast<W*>(existing);
    auto* w = new W(parent);
    w->setObjectName(name);
    placeTwips(w, left, top, width, height);
    return w;
}

QSlider* slider(QWidget* parent, const QString& name, double left, double top, double width, double height, int low,
                int high)
{
    auto* s = make<QSlider>(parent, name, left, top, width, height);
    // A fresh QSlider runs from 0 to 99, so a high of 100 shows that it is not set up yet; one
    // that already ends at high keeps its range and orientation.
    if (s && s->maximum() != high) {
        s->setOrientation(Qt::Horizontal);
        s->setRange(low, high);
    }
    return s;
}

// The timer gets its interval but is not started here.
void timer(Form1& form, const QString& name, int interval)
{
    if (form.findChild<QTimer*>(name))
        return;
    auto* t = new QTimer(&form);
    t->setObjectName(name);
    t->setInterval(interval);
}

void action(Form1& form, const QString& name)
{
    if (form.findChild<QAction*>(name))
        return;
    auto* a = new QAction(name, &form);
    a->setObjectName(name);
    a->setCheckable(true);
}

} // namespace

void addStandInControls(Form1& form)
{
    QWidget* client = form.centralWidget();
    slider(client, "SFader", 5425, 3590, 935, 240, -100, 100);
    make<QPushButton>(client, "Command5", 5160, 3580, 255, 255);
    make<QPushButton>(client, "Command6", 6360, 3580, 255, 255);
    make<QLabel>(client, "Label6(0)", 5160, 3840, 735, 185);
    make<QLabel>(client, "Label6(1)", 6000, 3840, 735, 185);
    // Null when something other than a QFrame holds the name; then the label inside is left out
    // too. A panel that was there before is hidden as well.
    if (auto* help = make<QFrame>(client, "FrameTastatur", 8520, 1680, 2415, 2295)) {
        help->hide();
        make<QLabel>(help, "Label26(0)", 240, 0, 1815, 210);
    }

    for (int n = 1; n <= 2; ++n) {
        QFrame* frame = form.deckFrame(n);
        make<QTreeWidget>(frame, QStringLiteral("List(%1)").arg(n), 80, 2000, 4455, 1855);
        make<QPlainTextEdit>(frame, QStringLiteral("txtToolTip(%1)").arg(n), 360, n == 1 ? 2520 : 3120, 615, 285);
        make<QLabel>(frame, n == 1 ? QStringLiteral("Label16") : QStringLiteral("Label17"), 120, 0, 4000, 255);
        QWidget* panel = form.Picture2[n];
        make<QLabel>(panel, n == 1 ? QStringLiteral("Label14") : QStringLiteral("Label15"), 0, 630, 255, 315);
        // Numbered on from the decks: 3 for deck 1, 4 for deck 2.
        make<QPushButton>(panel, QStringLiteral("cmdPlay(%1)").arg(n + 2), 0, 0, 375, 285);
        make<QPushButton>(panel, QStringLiteral("cmdStop(%1)").arg(n + 2), 0, 240, 375, 270);
        QWidget* display = form.deckDisplay(n);
        make<QLabel>(display, QStringLiteral("LArtist(%1)").arg(n), 100, 100, 3000, 255);
        make<QLabel>(display, QStringLiteral("LSong(%1)").arg(n), 100, 400, 3000, 255);
        make<QLabel>(display, QStringLiteral("lblbitrate(%1)").arg(n), 2300, 700, 600, 255);
        make<QLabel>(display, QStringLiteral("lblFormat(%1)").arg(n), 3000, 700, 600, 255);
    }

    timer(form, "Timer6", 1000);
    timer(form, "TimeDJ", 100);
    for (const char* name : {"SampleAnzeigen", "Equalizer", "UGSehrschnell", "UGSchnell", "UGMittel", "UGLangsam",
                             "UGSehrlangsam"})
        action(form, QString::fromLatin1(name));
}

} // namespace sonavi::test
