// The CD state keeps the mode and the stream in the decks' audio CD source, so the decks read no copy.
#include "cd/CdState.h"

#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

TEST(CdStateTest, ModeAndStreamLiveInTheSourceAndEachChangeIsAnnouncedOnce)
{
    AudioCdSource source;
    CdState state(source);
    QList<bool> modes;
    QList<audio::Handle> streams;
    QObject::connect(&state, &CdState::audioCdModeChanged, [&modes](bool on) { modes << on; });
    QObject::connect(&state, &CdState::cdStreamChanged, [&streams](audio::Handle s) { streams << s; });

    state.setAudioCdMode(true);
    state.setAudioCdMode(true);
    state.setCdStream(7);
    state.setCdStream(7);
    EXPECT_TRUE(source.on());
    EXPECT_EQ(source.stream(), 7u);
    EXPECT_EQ(modes, QList<bool> {true});
    EXPECT_EQ(streams, QList<audio::Handle> {7});

    // What the source holds is what the state answers.
    source.setOn(false);
    source.setStream(0);
    EXPECT_FALSE(state.AudioCdMode());
    EXPECT_EQ(state.CdStream(), 0u);
}

} // namespace
} // namespace sonavi::test
