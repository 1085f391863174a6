#include "decks/seeking.h"

#include "core/rounding.h"
#include "cd/globals.h"
#include "decks/DeckClockControls.h"
#include "decks/TransportControls.h"
#include "decks/deckengine.h"
#include "decks/deckhooks.h"

#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace sonavi {

void SPos_MouseDown(DeckClockControls& c, int)
{
    if (AudioCdMode == 1)
        callIfSet(SwitchCdDisplayTimer, false);
    c.Timer1->stop();
}

void SPos_MouseUp(DeckClockControls& c, int deck)
{
    if (AudioCdMode == 1) {
        // Only Player 2's slider stands for the CD.
        if (deck == 2) {
            const audio::Handle cd = cdStreamHandle();
            const qint64 length = audio::StreamGetLength(cd);
            if (length >= 0)
                audio::ChannelSetPosition(cd, static_cast<quint64>(roundHalfEven(c.SPos[2]->value() / 100.0 * length)));
        }
        callIfSet(SwitchCdDisplayTimer, true);
    }
    DeckSeekPercent(static_cast<qint16>(deck), static_cast<qint16>(c.SPos[deck]->value()));
    c.Timer1->start();
    c.transport.Command5->setFocus();
}

} // namespace sonavi
