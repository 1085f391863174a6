/*
 * Gives each test the window's transport with the answers of its neighbours replaced by a record.
 * SetUp() first cuts chosen signals of decks, mix and transport off from their receivers, then
 * connects lambdas that append a line to hooks, so one list shows the order across the three kinds
 * of sender. Signals that are not cut keep their receivers. The helpers write WAV files, fill the
 * fake lists and ask the audio engine directly for volume, activity and position.
 */
#pragma once
// The main window with its deck and transport controls on the "No sound" device, fake playlists, WAV
// titles made by the tests, and the hooks into parts built apart recorded as lines.

#include "title_fixture.h"

#include "support/test_settings.h"
#include "decks/TransportControls.h"
#include "decks/enginewrappers.h"
#include "support/tag_fixtures.h"

#include <QPushButton>
#include <QSlider>

namespace sonavi::test {

class TransportTest : public TitleStartTest {
protected:
    void SetUp() override
    {
        TitleStartTest::SetUp();
        t = form->transportControls();
        tr = form->deckTransport();
        // The requests to parts built apart are recorded in place of their answers.
        DeckSet& d = deckSet();
        Mix& m = d.mix();
        // A null receiver removes every connection of the signal, so the recorders below have to
        // be connected afterwards or they would go too.
        for (int deck = 1; deck <= 2; ++deck)
            QObject::disconnect(&d.deck(deck), &Deck::clockReset, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::startTitleAnimation, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::stopTitleAnimation, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::endScan, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::releaseArchivePlayButton, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::playCdTrack, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::pauseCdTrack, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::stopCdTrack, nullptr, nullptr);
        QObject::disconnect(&m, &Mix::muteMarksHidden, nullptr, nullptr);
        QObject::disconnect(&m, &Mix::mixPointBlinks, nullptr, nullptr);
        QObject::connect(tr, &DeckTransport::startTitleAnimation, &d, [this](int deck) { hooks << QString("animation %1").arg(deck); });
        QObject::connect(tr, &DeckTransport::stopTitleAnimation, &d, [this] { hooks << "animation off"; });
        QObject::connect(&m, &Mix::muteMarksHidden, &d, [this] { hooks << "mute marks hidden"; });
        for (int deck = 1; deck <= 2; ++deck)
            QObject::connect(&d.deck(deck), &Deck::clockReset, &d, [this](int n, const QString& clock) {
                hooks << QString("clock %1 %2").arg(n).arg(clock);
            });
        // titleStarted was not cut above: its other receivers still handle the start, and this one
        // only adds the cover caption worked out by startEffects().
        for (int deck = 1; deck <= 2; ++deck)
            QObject::connect(&d.deck(deck), &Deck::titleStarted, &d, [this, &d](const StartedTitle& title) {
                hooks << "cover caption " + startEffects(d, title).coverCaption;
            });
        QObject::connect(tr, &DeckTransport::endScan, &d, [this] { hooks << "scan ended"; });
        QObject::connect(tr, &DeckTransport::releaseArchivePlayButton, &d, [this] { hooks << "archive play button released"; });
        QObject::connect(&m, &Mix::mixPointBlinks, &d, [this] { hooks << "mix point blinks"; });
        QObject::connect(tr, &DeckTransport::playCdTrack, &d, [this](int track) { hooks << QString("cd track %1").arg(track); });
        QObject::connect(tr, &DeckTransport::pauseCdTrack, &d, [this] { hooks << "cd pause"; });
        QObject::connect(tr, &DeckTransport::stopCdTrack, &d, [this] { hooks << "cd stop"; });
    }
    void TearDown() override
    {
        // Put back before the base class tears down, so a test that changed the flag leaves
        // nothing behind for the next one.
        testSettings().RemovePlayed = KeptFlag();
        TitleStartTest::TearDown();
    }

    // Player 2's audio CD stream (0: none).
    void setCdStream(audio::Handle stream) { deckSet().audioCd().setStream(stream); }

    // A WAV tone of the given length in DataFolder/Musik.
    QString makeWav(const QString& name, double seconds = 1.0)
    {
        const QString folder = testSettings().DataFolder + QStringLiteral("/Musik");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        // EXPECT and not ASSERT: an ASSERT needs a function returning void, and this one returns
        // the path.
        EXPECT_TRUE(writeToneWav(path, seconds, 44100, 2)) << path.toStdString();
        return path;
    }
    // Rows "T1".."Tn" by "A1".."An" on the deck's list, each with a WAV title; none selected.
    QStringList fillList(int deck, int n, double seconds = 1.0)
    {
        QStringList paths;
        // Only the rows are replaced; selection, marks and colours stay as the test left them.
        // File names follow deck and row, such as d1_2.wav for T2 on deck 1, so a second call
        // writes damaged or deleted files anew. The returned list counts from 0: paths[0] belongs
        // to row 1.
        lists.rows[deck].clear();
        for (int i = 1; i <= n; ++i) {
            paths << makeWav(QString("d%1_%2.wav").arg(deck).arg(i), seconds);
            lists.rows[deck].append({QString("T%1").arg(i), QString("A%1").arg(i), paths.last()});
        }
        return paths;
    }
    int volume(int deck) const
    {
        // Stays -1 if the engine writes no volume.
        int v = -1;
        audio::ChannelGetAttributes(player(deck).Stream(), nullptr, &v, nullptr);
        return v;
    }
    int active(int deck) const { return audio::ChannelIsActive(player(deck).Stream()); }
    float positionSeconds(int deck) const
    {
        const audio::Handle s = player(deck).Stream();
        return audio::ChannelBytes2Seconds(s, static_cast<quint64>(audio::ChannelGetPosition(s)));
    }

    TransportControls* t = nullptr;
    DeckTransport* tr = nullptr;
    QStringList hooks;
    // TearDown() here does not free it; the test that makes it has to.
    audio::Handle cd = 0; // a CD stream made by a test
};

} // namespace sonavi::test
