/*
 * Tests the ticker that shows a playing deck's tags in turn, first as the pure function
 * tickerText, then through Timer10_Timer on a real window. The function turns a count into a
 * caption and a value, or into nothing when the labels should stay. The timer's handler advances
 * TickerCount, which both decks share, and writes the result to each deck's labels.
 */
#include "app/Form1.h"
#include "decks/DeckSet.h"
#include "decks/MeterControls.h"
#include "decks/ticker.h"
#include "support/test_settings.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

TEST(TickerPhases, EachCountShowsItsTag)
{
    const TickerTag tags {"Album A", "Kommentar K", "Rock", "5", "1999"};
    struct Case {
        int count;
        const char* caption; // nullptr: the labels stay
        const char* value;
    };
    // The album is given again at each count up to 49, the other tags only at the count where
    // their phase begins. So 50 gives the comment and 51 nothing, which leaves the comment in
    // place.
    const Case cases[] = {
        {1, "Album:", "Album A"},    {49, "Album:", "Album A"}, {50, "Kommentar:", "Kommentar K"},
        {51, nullptr, nullptr},      {100, "Stil:", "Rock"},    {150, "Bewertung:", "5"},
        {200, "Jahr:", "1999"},      {201, nullptr, nullptr},   {250, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<TickerText> text = tickerText(c.count, true, tags);
        ASSERT_EQ(text.has_value(), c.caption != nullptr) << c.count;
        if (text) {
            EXPECT_EQ(text->caption, c.caption) << c.count;
            EXPECT_EQ(text->value, c.value) << c.count;
        }
    }
    // A deck that does not play gets the placeholder at every count tried, even at 51 and 250,
    // where a playing one gets nothing.
    for (const int count : {1, 51, 250}) {
        const std::optional<TickerText> idle = tickerText(count, false, tags);
        ASSERT_TRUE(idle);
        EXPECT_EQ(idle->caption, "ID3Tag");
        EXPECT_EQ(idle->value, "?");
    }
}

class Ticker : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Timer10->stop(); // the tests tick themselves
        // The ticker alone: a status written here starts no title that would bring its own values.
        for (int deck = 1; deck <= 2; ++deck)
            QObject::disconnect(&player(deck), &Deck::playing, nullptr, nullptr);
        m.TickerTags[1] = {"Album A", "Kommentar K", "Rock", "5", "1999"};
    }

    // A fresh main window: its decks, and the ticker's labels and values in its meter controls.
    Form1 form {testSettings()};
    // The references below are bound in the order of declaration, so form has to stay above them.
    MeterControls& m = *form.meterControls();
    Deck& player(int n) { return form.deckSet().deck(n); }
    std::array<QLabel*, 3>& caption = m.Label24;
    std::array<QLabel*, 3>& value = m.Label25;
    int& TickerCount = m.TickerCount;
    std::array<TickerTag, 3>& TickerTags = m.TickerTags;
};

TEST_F(Ticker, ACycleTakes250TicksAndAStoppedDeckShowsNoTag)
{
    player(1).setState(PlayState::Playing);
    player(2).setState(PlayState::Paused);
    QMap<QString, int> ticksShown;
    for (int tick = 1; tick <= 250; ++tick) {
        Timer10_Timer(m);
        ++ticksShown[caption[1]->text()];
    }
    // The phases fill the cycle: counts 1-49, 50-99, 100-149, 150-199 and 200-250, so 49 + 50 + 50
    // + 50 + 51 = 250 ticks.
    EXPECT_EQ(ticksShown["Album:"], 49);
    EXPECT_EQ(ticksShown["Kommentar:"], 50);
    EXPECT_EQ(ticksShown["Stil:"], 50);
    EXPECT_EQ(ticksShown["Bewertung:"], 50);
    EXPECT_EQ(ticksShown["Jahr:"], 51);
    EXPECT_EQ(value[1]->text(), "1999");
    // Tick 250 still shows the year but sets the count back to 0, so the next tick is count 1.
    EXPECT_EQ(TickerCount, 0);
    EXPECT_EQ(caption[2]->text(), "ID3Tag");
    EXPECT_EQ(value[2]->text(), "?");

    // The next cycle starts at the album and follows a changed value.
    Timer10_Timer(m);
    EXPECT_EQ(caption[1]->text(), "Album:");
    // Count 2 lies in the album's phase, where the text is given anew at each tick, so the change
    // shows at once.
    TickerTags[1].Album = "Neu";
    Timer10_Timer(m);
    EXPECT_EQ(value[1]->text(), "Neu");
    EXPECT_EQ(TickerCount, 2);
}

} // namespace
