/*
 * Flips one deck between silence and its crossfader volume. One routine serves both players: the
 * mix's mute flag decides the direction, then volume, flag, mark and deck state are set together
 * so that they agree. A deck with an empty list is left alone.
 */
#include "decks/mute.h"

#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/MixerControls.h"
#include "decks/TransportControls.h"
#include "decks/crossfader.h"
#include "decks/deckplaylist.h"

#include <QLabel>
#include <QSlider>

namespace sonavi {

namespace {

void toggleMute(MixerControls& c, int deck)
{
    if (c.transport.deckTransport.playlists().rowCount(deck) <= 0)
        return;
    Mix& mix = c.decks.mix();
    const bool muting = !mix.isMuted(deck);
    int volume = 0;
    // No earlier volume is remembered; computing it anew lets a crossfader move made while muted
    // take effect.
    if (!muting) {
        const CrossfaderVolumes law = crossfaderVolumes(mix.crossfader());
        volume = deck == 2 ? law.player2 : law.player1;
    }
    if (deck == 2 && c.decks.deck(2).playsAudioCd())
        audio::ChannelSetAttributes(c.decks.deck(2).cdStream(), audio::kLeaveRate, volume, audio::kLeavePan);
    else
        c.decks.deck(deck).setVolume(volume);
    mix.setMuted(deck, muting);
    c.muteMark(deck)->setVisible(muting);
    c.decks.deck(deck).setState(muting ? PlayState::Muted : PlayState::Playing);
}

} // namespace

void MutePlayer1(MixerControls& c) { toggleMute(c, 1); }
void MutePlayer2(MixerControls& c) { toggleMute(c, 2); }

} // namespace sonavi
