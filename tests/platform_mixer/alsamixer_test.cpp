/*
 * Checks the ALSA mixer against whatever sound hardware the machine has, and the volume class
 * built on top of it. cardPresent() decides which tests run and which skip themselves, because the
 * expected answers with and without a card are opposite. The last test ties the factory to the
 * ALSA class.
 */
#include "platform/mixer/alsamixer.h"

#include "core/appinfo.h"
#include "decks/clsVolume.h"
#include "platform/mixer/scriptedmixer.h"
#include "support/fake_seams.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace sonavi::platform;

namespace {

bool cardPresent() { return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("controlC*")}).isEmpty(); }

TEST(AlsaMixer, WithoutACardEveryCallAnswersFalse)
{
    if (cardPresent())
        GTEST_SKIP() << "this machine has a sound card";
    AlsaMixer mixer;
    EXPECT_FALSE(mixer.open());
    for (const char* element : {"Master", "Mic", "PCM"}) {
        int32_t min = 7;
        int32_t max = 7;
        // Both bounds start at 7, a value no failed call would write by chance, so the check on
        // min shows that a refused volumeRange() leaves it as it was.
        EXPECT_FALSE(mixer.volumeRange(element, min, max));
        EXPECT_EQ(min, 7);
        EXPECT_FALSE(mixer.hasMute(element));
        EXPECT_FALSE(mixer.volume(element));
        EXPECT_FALSE(mixer.setVolume(element, 1));
        EXPECT_FALSE(mixer.mute(element));
        EXPECT_FALSE(mixer.setMute(element, 1));
    }
    mixer.close();
}

TEST(AlsaMixer, WithoutACardTheSystemMixerClassSaysNoMixer)
{
    if (cardPresent())
        GTEST_SKIP() << "this machine has a sound card";
    // The fakes must stand before clsVolume is built, because its constructor already shows the
    // message.
    sonavi::test::FakeSeams fakes;
    sonavi::clsVolume mixer;
    EXPECT_EQ(fakes.dialogs.texts(), QStringList {QStringLiteral("No mixer found!")});
    mixer.setMicroVolume(100);
    // Without a mixer the 100 just set is not kept, and the volume reads 0.
    EXPECT_EQ(mixer.MicroVolume(), 0);
    EXPECT_EQ(mixer.MaxWaveVolume(), 0);
}

// On a machine with a card: the elements found read back within their bounds, and writing the value read
// leaves the card as it was.
TEST(AlsaMixer, WithACardReadsAndWritesBackTheElementsFound)
{
    if (!cardPresent())
        GTEST_SKIP() << "this machine has no sound card";
    AlsaMixer mixer;
    ASSERT_TRUE(mixer.open());
    EXPECT_FALSE(mixer.hasMute("no such element"));
    for (const char* element : {"Master", "Speaker", "Mic", "PCM", "Line", "Aux", "CD", "Synth", "MIDI"}) {
        SCOPED_TRACE(element);
        int32_t min = 0;
        int32_t max = 0;
        // The names are candidates; a card need not have each of them, and one without a volume
        // range is passed over.
        if (!mixer.volumeRange(element, min, max))
            continue;
        EXPECT_LE(min, max);
        const auto value = mixer.volume(element);
        ASSERT_TRUE(value);
        EXPECT_GE(*value, min);
        EXPECT_LE(*value, max);
        EXPECT_TRUE(mixer.setVolume(element, *value));
        // Compares optionals, so a read that fails after the write differs from the value as well.
        EXPECT_EQ(mixer.volume(element), value);
        if (mixer.hasMute(element)) {
            const auto muted = mixer.mute(element);
            ASSERT_TRUE(muted);
            EXPECT_TRUE(mixer.setMute(element, *muted));
            EXPECT_EQ(mixer.mute(element), muted);
        }
    }
}

TEST(SystemMixer, IsTheAlsaMixer)
{
    EXPECT_NE(std::dynamic_pointer_cast<AlsaMixer>(makeSystemMixer()), nullptr);
}

} // namespace
