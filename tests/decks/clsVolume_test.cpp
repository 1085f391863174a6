/*
 * Drives clsVolume against a scripted sound card that records calls as text, and checks which card
 * element each kind of line reaches, how volumes are held to bounds, and what remains when a
 * control or the whole card is absent. A test scripts the elements first, then constructs the
 * mixer, then looks at both sides. That order matters, because the constructor already opens the
 * card and finds elements and bounds. A table of member pointers lets the same checks run over
 * each kind of line.
 */
#include "decks/clsVolume.h"

#include "core/appinfo.h"
#include "platform/mixer/scriptedmixer.h"
#include "support/fake_seams.h"

#include <gtest/gtest.h>

using namespace sonavi;
using platform::ScriptedElement;
using platform::ScriptedMixer;

namespace {

// The members of one kind of line.
struct Line {
    const char* name;
    int (clsVolume::*min)() const;
    int (clsVolume::*max)() const;
    int (clsVolume::*volume)() const;
    void (clsVolume::*setVolume)(int);
    int (clsVolume::*mute)() const;
    void (clsVolume::*setMute)(int);
};

// The names are keys for line(), not element names on the card: "Wave" is expected on "Master" and
// "WaveIn" on "PCM".
const Line lines[] = {
    {"Wave", &clsVolume::MinWaveVolume, &clsVolume::MaxWaveVolume, &clsVolume::WaveVolume, &clsVolume::setWaveVolume,
     &clsVolume::WaveMute, &clsVolume::setWaveMute},
    {"Mic", &clsVolume::MinMicVolume, &clsVolume::MaxMicVolume, &clsVolume::MicroVolume, &clsVolume::setMicroVolume,
     &clsVolume::MicroMute, &clsVolume::setMicroMute},
    {"WaveIn", &clsVolume::MinWavInVolume, &clsVolume::MaxWavInVolume, &clsVolume::WaveInVolume,
     &clsVolume::setWaveInVolume, &clsVolume::WaveInMute, &clsVolume::setWaveInMute},
    {"LineIn", &clsVolume::MinLineInVolume, &clsVolume::MaxLineInVolume, &clsVolume::LineInVolume,
     &clsVolume::setLineInVolume, &clsVolume::LineInMute, &clsVolume::setLineInMute},
    {"CD", &clsVolume::MinCDVolume, &clsVolume::MaxCDVolume, &clsVolume::CD_Volume, &clsVolume::setCD_Volume,
     &clsVolume::CD_Mute, &clsVolume::setCD_Mute},
    {"MIDI", &clsVolume::MinMidVolume, &clsVolume::MaxMidVolume, &clsVolume::MIDIVolume, &clsVolume::setMIDIVolume,
     &clsVolume::MIDIMute, &clsVolume::setMIDIMute},
};

// An unknown name throws, so a misspelt kind in a test table fails that test instead of checking
// the wrong line.
const Line& line(const std::string& name)
{
    for (const Line& l : lines)
        if (name == l.name)
            return l;
    throw std::invalid_argument(name);
}

// rfind with position 0 can match only at the start of the text, so a prefix such as "hasMute CD"
// finds the call whatever follows it.
bool called(const ScriptedMixer& card, const std::string& prefix)
{
    for (const std::string& c : card.calls)
        if (c.rfind(prefix, 0) == 0)
            return true;
    return false;
}

class SystemMixerClass : public ::testing::Test {
protected:
    test::FakeSeams fakes;
    // The test keeps its own reference, so the recorded calls can still be read after the mixer is
    // destroyed.
    std::shared_ptr<ScriptedMixer> card = std::make_shared<ScriptedMixer>();

    // Replaces the whole element, so a volume or mute set earlier is lost. Call it before
    // constructing the mixer that should see these bounds.
    void micBounds(int32_t min, int32_t max) { card->elements["Mic"] = ScriptedElement {true, min, max}; }
};

TEST_F(SystemMixerClass, EachKindAddressesItsOwnElement)
{
    const std::pair<const char*, const char*> map[] = {{"Wave", "Master"}, {"Mic", "Mic"},   {"WaveIn", "PCM"},
                                                       {"LineIn", "Line"}, {"CD", "CD"},     {"MIDI", "Synth"}};
    int32_t n = 0;
    for (const auto& [kind, element] : map) {
        ++n;
        // Each element gets bounds of its own, for example 3..3000 for "PCM", so a getter wired to
        // another element returns a different number. The 500 set below lies within all of them.
        card->elements[element] = ScriptedElement {true, n, 1000 * n, 0};
    }
    clsVolume mixer(card);
    EXPECT_TRUE(fakes.dialogs.asked.isEmpty());

    n = 0;
    for (const auto& [kind, element] : map) {
        SCOPED_TRACE(kind);
        ++n;
        const Line& l = line(kind);
        EXPECT_EQ((mixer.*l.min)(), n);
        EXPECT_EQ((mixer.*l.max)(), 1000 * n);
        // Drops what was recorded so far; the exact comparison then also proves that the two
        // setters make no further calls.
        card->calls.clear();
        (mixer.*l.setVolume)(500);
        (mixer.*l.setMute)(1);
        EXPECT_EQ(card->calls, (std::vector<std::string> {std::string("setVolume ") + element + " 500",
                                                          std::string("setMute ") + element + " 1"}));
        EXPECT_EQ((mixer.*l.volume)(), 500);
        EXPECT_EQ((mixer.*l.mute)(), 1);
        card->elements[element].volume = 321; // changed by someone else: read from the card each time
        EXPECT_EQ((mixer.*l.volume)(), 321);
    }
}

// The case with both "Line" and "Aux" settles the preference: "Line" wins when it is there. The
// others offer only the substitute.
TEST_F(SystemMixerClass, SecondChoiceElementsStandInForMissingOnes)
{
    struct Case {
        std::vector<std::string> onCard;
        const char* kind;
        const char* expected;
    };
    const Case cases[] = {
        {{"Speaker"}, "Wave", "Speaker"},
        {{"Aux"}, "LineIn", "Aux"},
        {{"Line", "Aux"}, "LineIn", "Line"},
        {{"MIDI"}, "MIDI", "MIDI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The card outlives the pass, so an element left from the previous case would still be a
        // candidate.
        card->elements.clear();
        for (const std::string& e : c.onCard)
            card->elements[e] = ScriptedElement {true, 0, 100};
        clsVolume mixer(card);
        const Line& l = line(c.kind);
        (mixer.*l.setVolume)(42);
        (mixer.*l.setMute)(1);
        EXPECT_EQ(card->elements[c.expected].volume, 42);
        EXPECT_EQ(card->elements[c.expected].mute, 1);
        EXPECT_EQ((mixer.*l.max)(), 100);
    }
}

// The choice depends on having a volume. "Line" has only a mute, so "Aux" is taken for the whole
// line, and its mute is used although "Line" has one too.
TEST_F(SystemMixerClass, LineWithoutVolumeGivesWayToAuxIncludingItsMute)
{
    card->elements["Line"] = ScriptedElement {false, 0, 0, 0, true, 0};
    card->elements["Aux"] = ScriptedElement {true, 0, 31, 5, true, 0};
    clsVolume mixer(card);
    EXPECT_EQ(mixer.MaxLineInVolume(), 31);
    EXPECT_EQ(mixer.LineInVolume(), 5);
    mixer.setLineInMute(1);
    EXPECT_EQ(card->elements["Aux"].mute, 1);
    EXPECT_EQ(card->elements["Line"].mute, 0);
}

TEST_F(SystemMixerClass, VolumeIsHeldToTheBounds)
{
    struct Case {
        int32_t min, max, set, expected;
    };
    // In the last case the bounds are reversed: 7 is raised to 10, then lowered to 5. The order of
    // the two steps decides the result, and std::clamp could not replace them, as it is undefined
    // when the minimum exceeds the maximum.
    const Case cases[] = {
        {0, 65535, 52000, 52000}, {0, 32767, 52000, 32767}, {0, 65535, -5, 0},  {100, 65535, 0, 100},
        {0, 65535, 65535, 65535}, {-6400, 0, -7000, -6400}, {-6400, 0, 3, 0},
        {10, 5, 7, 5}, // minimum first, then maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        micBounds(c.min, c.max);
        // A new mixer for each case, since bounds are taken at construction.
        clsVolume mixer(card);
        mixer.setMicroVolume(c.set);
        EXPECT_EQ(card->elements["Mic"].volume, c.expected);
        EXPECT_EQ(mixer.MicroVolume(), c.expected);
    }
}

// The mute is a full int, not a flag: 5 must not become 1, and -1 must arrive with all 32 bits
// set.
TEST_F(SystemMixerClass, MuteGoesToTheCardUnchanged)
{
    micBounds(0, 100);
    clsVolume mixer(card);
    mixer.setMicroMute(-1);
    EXPECT_EQ(static_cast<uint32_t>(card->elements["Mic"].mute), 0xFFFFFFFFU);
    EXPECT_EQ(mixer.MicroMute(), -1);
    mixer.setMicroMute(5);
    EXPECT_EQ(card->elements["Mic"].mute, 5);
    mixer.setMicroMute(0);
    EXPECT_EQ(mixer.MicroMute(), 0);
}

TEST_F(SystemMixerClass, MissingControlsAreLeftAlone)
{
    card->elements["Mic"] = ScriptedElement {true, 0, 100, 7, false, 0}; // volume, no mute
    card->elements["CD"] = ScriptedElement {false, 0, 0, 0, true, 0};    // mute, no volume: not a line
    clsVolume mixer(card);
    // The search gives up on "CD" once it finds no volume, so its mute is not even asked for.
    EXPECT_FALSE(called(*card, "hasMute CD"));

    card->calls.clear();
    mixer.setMicroMute(1);
    mixer.setCD_Mute(1);
    mixer.setCD_Volume(50);
    mixer.setWaveVolume(50); // not on the card at all
    EXPECT_EQ(mixer.MicroMute(), 0);
    EXPECT_EQ(mixer.CD_Mute(), 0);
    EXPECT_EQ(mixer.CD_Volume(), 0);
    EXPECT_EQ(mixer.MaxCDVolume(), 0);
    // The streamed part is evaluated only on failure, so front() is not reached on an empty list.
    EXPECT_TRUE(card->calls.empty()) << card->calls.front();
    EXPECT_EQ(card->elements["CD"].mute, 0);
    // Stays after the check for no calls, because this volume exists and is read from the card.
    EXPECT_EQ(mixer.MicroVolume(), 7);
}

TEST_F(SystemMixerClass, BoundsAreFoundOnceAndFailingReadsAnswerZero)
{
    micBounds(0, 100);
    card->elements["Mic"].volume = 60;
    clsVolume mixer(card);
    // Lowered behind the mixer's back: it keeps the 100 found at construction, so 80 still passes
    // instead of being cut to 50.
    card->elements["Mic"].max = 50;
    EXPECT_EQ(mixer.MaxMicVolume(), 100);
    mixer.setMicroVolume(80);
    EXPECT_EQ(card->elements["Mic"].volume, 80);

    card->elements.erase("Mic"); // the element went away
    EXPECT_EQ(mixer.MicroVolume(), 0);
    EXPECT_EQ(mixer.MicroMute(), 0);
    // Nothing to compare here; setting a vanished element just has to return.
    mixer.setMicroVolume(10);
}

TEST_F(SystemMixerClass, WithoutACardSaysSoOnceAndEveryCallAnswersZero)
{
    card->cardPresent = false;
    // With "Mic" scripted, the zeros below come from the absent card and not from an absent
    // element.
    micBounds(0, 100);
    {
        clsVolume mixer(card);
        // ASSERT rather than EXPECT, as the next lines index the first entry.
        ASSERT_EQ(fakes.dialogs.asked.size(), 1);
        EXPECT_EQ(fakes.dialogs.asked[0].kind, "messageBox");
        EXPECT_EQ(fakes.dialogs.asked[0].text, "No mixer found!");
        EXPECT_EQ(fakes.dialogs.asked[0].title, programName());
        EXPECT_EQ(card->calls, std::vector<std::string> {"open"});

        for (const Line& l : lines) {
            SCOPED_TRACE(l.name);
            (mixer.*l.setVolume)(10);
            (mixer.*l.setMute)(1);
            EXPECT_EQ((mixer.*l.min)(), 0);
            EXPECT_EQ((mixer.*l.max)(), 0);
            EXPECT_EQ((mixer.*l.volume)(), 0);
            EXPECT_EQ((mixer.*l.mute)(), 0);
        }
        EXPECT_EQ(card->calls, std::vector<std::string> {"open"});
    }
    // The mixer's scope has ended: its destructor closes the card even though opening it failed.
    EXPECT_EQ(card->calls.back(), "close");
    EXPECT_EQ(fakes.dialogs.asked.size(), 1);
}

TEST_F(SystemMixerClass, TheProgramsMixerClosesTheCardWhenReleased)
{
    micBounds(0, 100);
    auto SystemMixer = std::make_unique<clsVolume>(card); // as the mixer controls own it
    SystemMixer->setMicroVolume(52000);
    EXPECT_EQ(card->elements["Mic"].volume, 100);
    SystemMixer.reset();
    EXPECT_EQ(card->calls.back(), "close");
}

} // namespace
