#pragma once
// The main window with its deck and transport controls on the "No sound" device, fake playlists, WAV
// titles made by the tests, and the hooks into parts built apart recorded as lines.

#include "title_fixture.h"

#include "core/config.h"
#include "decks/TransportControls.h"
#include "decks/enginewrappers.h"
#include "decks/deckplaylist.h"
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
        StartTitleAnimation = [this](int deck) { hooks << QString("animation %1").arg(deck); };
        StopTitleAnimation = [this] { hooks << "animation off"; };
        HideMuteMarks = [this] { hooks << "mute marks hidden"; };
        ResetDeckClock = [this](int deck, const QString& clock) { hooks << QString("clock %1 %2").arg(deck).arg(clock); };
        SetCoverCaption = [this](const QString& caption) { hooks << "cover caption " + caption; };
        EndScan = [this] { hooks << "scan ended"; };
        ReleaseArchivePlayButton = [this] { hooks << "archive play button released"; };
        StartMixPointBlink = [this] { hooks << "mix point blinks"; };
        PlayCdTrack = [this](int track) { hooks << QString("cd track %1").arg(track); };
        CurrentCdStream = [this] { return cd; };
    }
    void TearDown() override
    {
        for (auto* hook : {&StopTitleAnimation, &HideMuteMarks, &EndScan, &ReleaseArchivePlayButton,
                           &StartMixPointBlink})
            *hook = nullptr;
        StartTitleAnimation = nullptr;
        ResetDeckClock = nullptr;
        SetCoverCaption = nullptr;
        PlayCdTrack = nullptr;
        CurrentCdStream = nullptr;
        AutoMixOn = nullptr;
        ScheduledTitlePlaying = nullptr;
        ShowKeyHelp = nullptr;
        PlayMode.clear();
        config().RemovePlayed.clear();
        Player1Muted.clear();
        Player2Muted.clear();
        FaderStopsFarDeck = 0;
        FaderMoveCount = 0;
        MixStarted = false;
        deckPlaylists().setActiveList(1);
        TitleStartTest::TearDown();
    }

    // A WAV tone of the given length in DataFolder/Musik.
    QString makeWav(const QString& name, double seconds = 1.0)
    {
        const QString folder = config().DataFolder + QStringLiteral("/Musik");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(writeToneWav(path, seconds, 44100, 2)) << path.toStdString();
        return path;
    }
    // Rows "T1".."Tn" by "A1".."An" on the deck's list, each with a WAV title; none selected.
    QStringList fillList(int deck, int n, double seconds = 1.0)
    {
        QStringList paths;
        lists.rows[deck].clear();
        for (int i = 1; i <= n; ++i) {
            paths << makeWav(QString("d%1_%2.wav").arg(deck).arg(i), seconds);
            lists.rows[deck].append({QString("T%1").arg(i), QString("A%1").arg(i), paths.last()});
        }
        return paths;
    }
    int volume(int deck) const
    {
        int v = -1;
        audio::ChannelGetAttributes(Decks[deck].Stream, nullptr, &v, nullptr);
        return v;
    }
    int active(int deck) const { return audio::ChannelIsActive(Decks[deck].Stream); }
    float positionSeconds(int deck) const
    {
        const audio::Handle s = Decks[deck].Stream;
        return audio::ChannelBytes2Seconds(s, static_cast<quint64>(audio::ChannelGetPosition(s)));
    }

    TransportControls* t = nullptr;
    QStringList hooks;
    audio::Handle cd = 0; // the CD stream that CurrentCdStream answers
};

} // namespace sonavi::test
