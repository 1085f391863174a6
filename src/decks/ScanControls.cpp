/*
 * Builds the two timers and the two scan marks of the main window and passes the timers' ticks on
 * to handler functions. The timers and marks belong to the window's widgets, while the connections
 * hang on a private context object that goes with this holder. The remaining methods put things
 * back after a scan or pre-listening: the archive's play button, and the deck volumes that follow
 * from the crossfader.
 */
#include "decks/ScanControls.h"

#include "core/placecontrol.h"
#include "core/twips.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/prelisten.h"
#include "decks/scan.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

namespace sonavi {

namespace {

// The fade counts its steps from 1 to 100, so at 10 ms a tick it lasts about one second.
constexpr int kFadeTickMs = 10;

// The scan mark: two forward arrows on a dark round plate.
QPixmap scanMarkPicture(const QSize& size)
{
    QPixmap picture(size);
    // A new pixmap has undefined content; without this fill the corners outside the rounded plate
    // could show garbage.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the one pixel outline on pixel centres and keeps it inside the
    // picture.
    const QRectF plate = QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 60, 0));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(plate, 3, 3);
    const double w = plate.width();
    const double h = plate.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 176, 0));
    // Each arrow is 0.34 of the plate's width: the first runs from 0.18 to 0.52, the second from
    // 0.48 to 0.82, so they overlap slightly and sit centred.
    for (double left : {0.18, 0.48}) {
        QPainterPath arrow;
        arrow.moveTo(plate.left() + w * left, plate.top() + h * 0.25);
        arrow.lineTo(plate.left() + w * (left + 0.34), plate.top() + h * 0.5);
        arrow.lineTo(plate.left() + w * left, plate.top() + h * 0.75);
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
    return picture;
}

} // namespace

ScanControls::ScanControls(const MainFrames& form, TransportControls& transport, DeckSet& decks, Config& settings,
                           ArchivePane* archive, ArchivePlayTimer* playTimer)
    : frames(form)
    , transport(transport)
    , decks(decks)
    , settings(settings)
    , archive(archive)
    , playTimer(playTimer)
    , context_(std::make_unique<QObject>())
{
    QObject* context = context_.get();
    // No interval is set and the timer is not started here; whoever begins a scan has to do both.
    TimerAnspielen = new QTimer(form.window);
    TimerAnspielen->setObjectName(QStringLiteral("TimerAnspielen"));
    Timer7 = new QTimer(form.window);
    Timer7->setObjectName(QStringLiteral("Timer7"));
    Timer7->setInterval(kFadeTickMs);
    Timer7->setTimerType(Qt::PreciseTimer);

    for (int deck = 1; deck <= 2; ++deck) {
        auto* mark = placeControl<QLabel>(form.deckDisplay(deck), deck == 2 ? QStringLiteral("Image10")
                                                                            : QStringLiteral("Image9"),
                                          twipRect(4140, 345, 255, 255));
        mark->setPixmap(scanMarkPicture(mark->size()));
        mark->setToolTip(QStringLiteral("Scan Funktion Aktiv"));
        mark->hide();
        (deck == 2 ? Image10 : Image9) = mark;
    }

    QObject::connect(TimerAnspielen, &QTimer::timeout, context, [this] { TimerAnspielen_Timer(*this); });
    QObject::connect(Timer7, &QTimer::timeout, context, [this] { Timer7_Timer(*this); });
}

ScanControls::~ScanControls()
{
    // The window owns the timers, so they would go on ticking after this object is gone. The
    // window must still exist at this point.
    TimerAnspielen->stop();
    Timer7->stop();
}

void ScanControls::releaseArchivePlayButton()
{
    emit enableArchivePlayButton(true);
    emit showArchivePreListening(false);
}

void ScanControls::restoreCrossfaderVolumes()
{
    // While Timer7 runs, the fade owns the deck volumes; applying the crossfader now would make
    // them jump back in the middle of it.
    if (!Timer7->isActive())
        ApplyCrossfaderLaw(decks, decks.mix().crossfader());
}

} // namespace sonavi
