/*
 * Turns the press and release of a position slider into one seek. The press stops the timers that
 * the release starts again, so the two handlers must come as a pair; in the audio CD mode the
 * release also positions the CD stream.
 */
#include "decks/seeking.h"

#include "core/rounding.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"

#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace sonavi {

void SPos_MouseDown(DeckClockControls& c, int)
{
    if (c.decks.deck(2).playsAudioCd())
        emit c.switchCdDisplayTimer(false);
    c.Timer1->stop();
}

void SPos_MouseUp(DeckClockControls& c, int deck)
{
    if (c.decks.deck(2).playsAudioCd()) {
        // Only Player 2's slider stands for the CD.
        if (deck == 2) {
            const audio::Handle cd = c.decks.deck(2).cdStream();
            const qint64 length = audio::StreamGetLength(cd);
            // A negative length means that the stream has none to offer, and the seek is skipped.
            // Otherwise the slider's percentage is scaled to it: 25 of a length of 1000000 gives
            // position 250000.
            if (length >= 0)
                audio::ChannelSetPosition(cd, static_cast<quint64>(roundHalfEven(c.SPos[2]->value() / 100.0 * length)));
        }
        emit c.switchCdDisplayTimer(true);
    }
    c.decks.deck(deck).seekPercent(c.SPos[deck]->value());
    // Started after the seek, so that the clock's next tick already finds the new position.
    c.Timer1->start();
    c.transport.Command5->setFocus();
}

} // namespace sonavi
