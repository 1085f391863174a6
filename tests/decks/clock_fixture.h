#pragma once
// The main window with its deck clock on the "No sound" device. Timer1 stands still: the tests tick the
// clock themselves, after holding a deck's stream at the position they need (the deck still counts as
// playing, so the clock sees it as it would see a title that has got there).

#include "transport_fixture.h"

#include "core/statefiles.h"
#include "decks/DeckClockControls.h"
#include "decks/deckclock.h"
#include "decks/mixpoint.h"
#include "decks/DeckTransport.h"

#include <QCheckBox>
#include <QSlider>
#include <QTimer>

namespace sonavi::test {

class ClockTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        clock = form->deckClockControls();
        ASSERT_NE(clock, nullptr);
        clock->Timer1->stop();
        // The transport fixture records some deck requests; the clock's own answers are wanted here.
        DeckSet& d = deckSet();
        for (int deck = 1; deck <= 2; ++deck) {
            QObject::disconnect(&d.deck(deck), &Deck::clockReset, nullptr, nullptr);
            QObject::connect(&d.deck(deck), &Deck::clockReset, &d,
                             [this](int n, const QString& text) { clock->resetClock(n, text); });
            QObject::connect(&d.deck(deck), &Deck::remainingTimeChanged, &d, [this] { ++remainingTimeChanges; });
        }
        QObject::disconnect(&d.mix(), &Mix::mixPointBlinks, nullptr, nullptr);
        QObject::connect(&d.mix(), &Mix::mixPointBlinks, &d, [this] { startBlink(*clock); });
        testSettings().windowState = WindowState {};
        testSettings().SwitchTime = QStringLiteral("9");
        testSettings().RefillFromArchive = false;
    }
    void TearDown() override
    {
        testSettings().windowState = WindowState {};
        testSettings().SwitchTime.clear();
        testSettings().RefillFromArchive = false;
        TransportTest::TearDown();
    }

    // Deck plays row n of its list, as Play starts it.
    void play(int deck, int n)
    {
        lists.selected[deck] = n;
        tr->playButton(deck);
        settle();
        ASSERT_EQ(player(deck).DeckState(), StreamState::Playing);
    }
    // The deck's stream held at a byte position; the deck goes on counting as playing.
    void holdAtByte(int deck, qint64 bytes)
    {
        const audio::Handle s = player(deck).Stream();
        audio::ChannelPause(s);
        ASSERT_TRUE(audio::ChannelSetPosition(s, static_cast<quint64>(bytes)));
    }
    void holdAt(int deck, float seconds) { holdAtByte(deck, audio::ChannelSeconds2Bytes(player(deck).Stream(), seconds)); }
    void holdBeforeEnd(int deck, qint64 bytes) { holdAtByte(deck, audio::StreamGetLength(player(deck).Stream()) - bytes); }
    void tick()
    {
        Timer1_Timer(*clock);
        settle();
    }

    // The automatic mix switched on (as the loading restores it) in the given mode.
    void automaticMix(const QString& mode)
    {
        testSettings().CrossfadeMode = mode;
        SetMixerAutomatic(*clock, true);
    }
    void continuousPlay(bool on) { SetContinuousPlay(*clock, on); }

    // A record of the archive with a title file of the given length; its path.
    QString addArchiveTitle(const QString& titel, const QString& interpret, const QString& zeit,
                            double seconds = 1.0)
    {
        const QString path = makeWav(titel.trimmed() + QStringLiteral(".wav"), seconds);
        FieldValues values;
        values.set(Field::Titel, titel);
        values.set(Field::Interpret, interpret);
        values.set(Field::Zeit, zeit);
        values.set(Field::Pfad, path);
        EXPECT_TRUE(archiveDatabase().append(values).has_value());
        return path;
    }

    DeckClockControls* clock = nullptr;
    int remainingTimeChanges = 0;
};

} // namespace sonavi::test
