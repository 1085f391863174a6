/*
 * Builds the style menu, ticker labels, LED times and timers of both decks in the constructor,
 * then passes the decks' values on to them. Menu choices and timer ticks call free functions that
 * work on this object, so the state they share between ticks lives in its members. Decks are
 * numbered 1 and 2; the arrays per deck have three entries so that the number can serve as the
 * index. The CD spectrum does not wait for a meter tick: it is copied into deck 2's bins and drawn
 * at once.
 */
#include "decks/MeterControls.h"

#include "core/placecontrol.h"
#include "core/twips.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/MeterPicture.h"
#include "decks/meterdrawing.h"
#include "decks/meters.h"
#include "decks/ticker.h"
#include "look/skins.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

namespace sonavi {

namespace {

const QColor kGreen(0, 255, 0);

QLabel* label(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption)
{
    auto* l = placeControl<QLabel>(parent, name, geometry);
    l->setText(caption);
    return l;
}

// A seven-segment face for the remaining times where one is installed.
QFont ledFont()
{
    QFont font;
    const QStringList families = QFontDatabase::families();
    // This exact family wins; otherwise the first family with the DSEG7 prefix is taken, and with
    // none installed the default font stays, at the same size.
    const QString classic = QStringLiteral("DSEG7 Classic");
    if (families.contains(classic)) {
        font.setFamily(classic);
    } else {
        for (const QString& family : families)
            if (family.startsWith(QLatin1String("DSEG7"))) {
                font.setFamily(family);
                break;
            }
    }
    font.setPointSizeF(15.75);
    return font;
}

// Returns the timer stopped. The window owns it, not the MeterControls.
QTimer* timer(QObject* window, const char* name, int intervalMs)
{
    auto* t = new QTimer(window);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(intervalMs);
    return t;
}

} // namespace

MeterControls::MeterControls(const MainFrames& form, DeckControls& display, DeckSet& decks, Config& settings,
                             DeckPlaylist& playlists, QWidget* grid)
    : frames(form)
    , display(display)
    , decks(decks)
    , settings(settings)
    , playlists(playlists)
    , abuff(makeSpectrumBuffer())
    , gph(makeBarGraphic())
    , grid_(grid)
    , context_(std::make_unique<QObject>())
{
    // The menu and timers belong to the window and can outlive this object. Destroying this
    // receiver cuts their connections, so no lambda runs on a dead this.
    QObject* context = context_.get();

    VUMeter = new QMenu(QStringLiteral("VU Meter"), form.window);
    VUMeter->setObjectName(QStringLiteral("VUMeter"));
    const auto& items = meterStyleItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MeterStyleItem& item = items[i];
        // The submenu is created at the first blinker item, which gives it that item's place in
        // the menu.
        if (item.blinker && !BlinkerMenu) {
            BlinkerMenu = VUMeter->addMenu(QStringLiteral("Blinker"));
            BlinkerMenu->setObjectName(QStringLiteral("Blinker"));
        }
        QAction* action = (item.blinker ? BlinkerMenu : VUMeter)->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setCheckable(true);
        const int index = static_cast<int>(i);
        QObject::connect(action, &QAction::triggered, context, [this, index] { ChooseMeterStyle(*this, index); });
        // Same index as in meterStyleItems(), the one the action passes to ChooseMeterStyle; the
        // list must not outgrow the array.
        styleItems[i] = action;
    }

    for (int deck = 1; deck <= 2; ++deck) {
        // Null when the display's widget is no MeterPicture; that deck then gets no click handler,
        // and later uses check for it.
        analyzer[deck] = qobject_cast<MeterPicture*>(display.analyzer[deck]);
        if (analyzer[deck])
            analyzer[deck]->clicked = [this](const QPoint& pos) { VUMeter->popup(pos); };

        QWidget* strip = form.Picture2[deck];
        Label24[deck] = label(strip, indexed("Label24", deck), twipRect(0, 0, 255, 255), QStringLiteral("+"));
        Label25[deck] = label(strip, indexed("Label25", deck), twipRect(0, 240, 255, 375), QStringLiteral("+"));
        QFont tickerFont(QStringLiteral("MS Sans Serif"));
        tickerFont.setPointSizeF(8.25);
        tickerFont.setUnderline(true);
        Label24[deck]->setFont(tickerFont);
        for (QLabel* ticker : {Label24[deck], Label25[deck]}) {
            ticker->setToolTip(QStringLiteral("ID3 Tag"));
            ticker->setTextFormat(Qt::PlainText); // tag texts come from files
            setTextColour(ticker, kGreen);
        }
    }
    Label10 = label(form.Picture2[1], QStringLiteral("Label10"), twipRect(0, 720, 255, 495), QStringLiteral("00:00"));
    Label12 = label(form.Picture2[2], QStringLiteral("Label12"), twipRect(0, 720, 255, 495), QStringLiteral("00:00"));
    for (QLabel* led : {Label10, Label12}) {
        led->setFont(ledFont());
        led->setAlignment(Qt::AlignCenter);
        led->setToolTip(QStringLiteral("Restspielzeit"));
        setTextColour(led, kGreen);
    }
    Label4 = label(form.Picture3, QStringLiteral("Label4"), twipRect(600, 900, 420, 255), QStringLiteral("kbps"));
    Label3 = label(form.Picture4, QStringLiteral("Label3"), twipRect(600, 900, 420, 255), QStringLiteral("kbps"));

    Timer2 = timer(form.window, "Timer2", 20);
    Timer10 = timer(form.window, "Timer10", 100);
    TimerAnim = timer(form.window, "TimerAnim", 100);
    QObject::connect(Timer2, &QTimer::timeout, context, [this] { Timer2_Timer(*this); });
    QObject::connect(Timer10, &QTimer::timeout, context, [this] { Timer10_Timer(*this); });
    QObject::connect(TimerAnim, &QTimer::timeout, context, [this] { TimerAnim_Timer(titleAnimation()); });
    // TimerAnim is left stopped here; the animation code receives it through titleAnimation().
    Timer2->start();
    Timer10->start();
}

MeterControls::~MeterControls()
{
    // The click handlers capture this, and the pictures are not owned here. The pictures must
    // still exist at this point, as the pointers are plain ones.
    for (MeterPicture* picture : analyzer)
        if (picture)
            picture->clicked = nullptr;
}

QAction* MeterControls::styleItem(const QString& name) const
{
    for (QAction* item : styleItems)
        if (item && item->objectName() == name)
            return item;
    return nullptr;
}

TitleAnimationControls MeterControls::titleAnimation()
{
    // Built anew for each call, but it points at the state kept here, so progress carries over
    // from tick to tick.
    return {TimerAnim, display.LSong, &display.titles, &titleAnimationState, &playlists};
}

void MeterControls::showRemainingTime(int deck, const QString& text)
{
    // Without this check ledLabel would take any number other than 2 for deck 1, and a stray 0
    // would overwrite Player 1's time.
    if (deck == 1 || deck == 2)
        ledLabel(deck)->setText(text);
}

void MeterControls::takeTickerValues(const StartedTitle& title)
{
    if (title.deck == 1 || title.deck == 2)
        TickerTags[static_cast<std::size_t>(title.deck)] = tickerTagOf(title);
}

void MeterControls::showCdSpectrum(const QVector<float>& values)
{
    auto& bins = decks.deck(2).Spectrum();
    // At most 256 values are taken. A shorter list leaves the later bins as they were: 100 values
    // replace bins 0 to 99 only.
    std::copy_n(values.constBegin(), std::min<qsizetype>(values.size(), 256), bins.begin());
    if (auto* meter = qobject_cast<MeterPicture*>(display.analyzer[2])) {
        drawSpectrum(meter->surface(), abuff, gph, bins);
        // The drawing so far is only in the stored image; this schedules the repaint that brings
        // it to the screen.
        meter->update();
    }
}

} // namespace sonavi
