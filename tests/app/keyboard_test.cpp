// The main window's keys: what each key does on press and release, held keys, auto-repeat and text boxes.

#include "decks/virtualkey.h"
#include "app/keyboardcontrol.h"
#include "app/wheelhook.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace sonavi::test {

namespace {

// Writes each action the key functions ask for into calls, in order, so a whole key sequence can
// be compared with one list. typing and talk are the window state those functions query. The two
// talk-over methods update talk themselves, so a later key meets the state an earlier one left
// behind.
class FakeKeyTargets final : public MainKeyTargets {
public:
    bool typing = false;
    bool talk = false;
    QStringList calls;

    bool textBoxFocused() const override { return typing; }
    void stopPadSample() override { calls << QStringLiteral("stopPad"); }
    void playPad(int pad) override { calls << QStringLiteral("pad%1").arg(pad); }
    bool talkOverOn() const override { return talk; }
    void talkOverBegin() override
    {
        talk = true;
        calls << QStringLiteral("talkBegin");
    }
    void talkOverEnd() override
    {
        talk = false;
        calls << QStringLiteral("talkEnd");
    }
    void functionKey(int n) override { calls << QStringLiteral("F%1").arg(n); }
};

// A step: press ('+') or release ('-'), a repeat ('r' press or 'R' release), a text box taking ('T') or
// leaving ('t') the focus.
struct KeyCase {
    const char* what;
    // The number is the key code; the focus steps 'T' and 't' do not use it and carry 0.
    std::vector<std::pair<char, int>> steps;
    QStringList calls;
};

} // namespace

TEST(MainKeys, KeyTableDrivesTheRightActions)
{
    const int M = kVkM;
    // The expected words show which key a code means: 49 plays pad 1, 105 pad 9, and 112 gives F1.
    // In the case with a second and third key, 50 starts pad 2, the presses of 112 and 48 add
    // nothing while it is held, and the release of 50 gives the single stopPad.
    const KeyCase cases[] = {
        {"top-row and pad digits play their pad while held", {{'+', 49}, {'-', 49}, {'+', 105}, {'-', 105}},
         {"pad1", "stopPad", "pad9", "stopPad"}},
        {"0 stops the pad sample, its release does nothing", {{'+', 48}, {'-', 48}, {'+', 96}}, {"stopPad", "stopPad"}},
        {"function keys", {{'+', 112}, {'-', 112}, {'+', 115}, {'-', 115}, {'+', 119}, {'-', 119}},
         {"F1", "F4", "F8"}},
        {"other keys do nothing", {{'+', 65}, {'-', 65}, {'+', 120}, {'-', 120}}, {}},
        {"while a pad is held other presses are ignored", {{'+', 50}, {'+', 112}, {'+', 48}, {'-', 50}},
         {"pad2", "stopPad"}},
        {"a held pad's repeats are ignored on both sides", {{'+', 51}, {'R', 51}, {'r', 51}, {'R', 51}, {'-', 51}},
         {"pad3", "stopPad"}},
        {"talk-over lasts while M is held, through its repeats", {{'+', M}, {'R', M}, {'r', M}, {'-', M}},
         {"talkBegin", "talkEnd"}},
        {"releasing M without a talk-over restores nothing", {{'-', M}}, {}},
        {"typing in a text box reaches no pad, transport or microphone",
         {{'T', 0}, {'+', 49}, {'-', 49}, {'+', M}, {'-', M}, {'+', 112}},
         {}},
        {"a pad begun before the text box took the focus ends on its release", {{'+', 52}, {'T', 0}, {'-', 52}},
         {"pad4", "stopPad"}},
        {"talk-over begun before the text box took the focus ends on the release", {{'+', M}, {'T', 0}, {'-', M}},
         {"talkBegin", "talkEnd"}},
    };
    for (const KeyCase& c : cases) {
        // Targets and key state are new for each case, so a key left held at the end of one case
        // cannot block presses in the next.
        FakeKeyTargets targets;
        MainKeyState state;
        for (const auto& [step, code] : c.steps) {
            // Capital and small letters call the same two functions as the signs do; only the
            // auto-repeat flag in the last argument differs.
            switch (step) {
            case '+': MainKeyDown(targets, state, code, false); break;
            case 'r': MainKeyDown(targets, state, code, true); break;
            case '-': MainKeyUp(targets, state, code, false); break;
            case 'R': MainKeyUp(targets, state, code, true); break;
            case 'T': targets.typing = true; break;
            case 't': targets.typing = false; break;
            }
        }
        // Comparing the complete list also catches an extra call or a wrong order, not just a
        // missing action.
        EXPECT_EQ(targets.calls, c.calls) << c.what;
    }
}

TEST(MainKeys, SecondMWhileTalkingDoesNotBeginAgain)
{
    FakeKeyTargets targets;
    MainKeyState state;
    MainKeyDown(targets, state, kVkM, false);
    // Clearing the mark by hand lets the second M arrive as a new press while talk-over is still
    // on. It must not add another talkBegin, and the one release must still end the talk-over.
    state.keyHeld = false; // another key's release in between
    MainKeyDown(targets, state, kVkM, false);
    MainKeyUp(targets, state, kVkM, false);
    EXPECT_EQ(targets.calls, (QStringList {QStringLiteral("talkBegin"), QStringLiteral("talkEnd")}));
}

TEST(Wheel, StepsAndRows)
{
    // Carries the unused part of a step from call to call, so the checks below depend on their
    // order.
    int rest = 0;
    // One step is 120 units, and the sign turns round: a negative angle counts as steps down the
    // list, so 240 gives -2.
    EXPECT_EQ(wheelSteps(-120, rest), 1);
    EXPECT_EQ(wheelSteps(120, rest), -1);
    EXPECT_EQ(wheelSteps(240, rest), -2);
    EXPECT_EQ(wheelSteps(0, rest), 0);
    // A fine wheel sends parts of a step; they add up.
    EXPECT_EQ(wheelSteps(-60, rest), 0);
    // The 60 units kept from the call before and these 60 make one full step, which leaves nothing
    // in rest.
    EXPECT_EQ(wheelSteps(-60, rest), 1);
    EXPECT_EQ(rest, 0);

    // A number is taken as the row count itself, and the second argument, the rows of a page,
    // matters only for "Ganze Seite". A text that is neither gives no value instead of a default.
    EXPECT_EQ(wheelStepRows(QStringLiteral("3"), 20), 3);
    EXPECT_EQ(wheelStepRows(QStringLiteral("10"), 20), 10);
    EXPECT_EQ(wheelStepRows(QStringLiteral("Ganze Seite"), 17), 17);
    EXPECT_EQ(wheelStepRows(QStringLiteral("viele"), 17), std::nullopt);
}

} // namespace sonavi::test
