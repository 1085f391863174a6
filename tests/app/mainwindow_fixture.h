#pragma once
// A main window with the stand-ins of the other parts' controls, in a data folder of the test's private
// HOME that does not exist yet, with the fake seams and recording hooks for the later parts.

#include "app/Form1.h"
#include "app/Form1Load.h"
#include "support/test_settings.h"
#include "core/statefiles.h"
#include "archive/archivestate.h"
#include "archive/archivedatabase.h"
#include "archive/archiveschema.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "decks/clsVolume.h"
#include "decks/deckengine.h"
#include "decks/DeckTransport.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"
#include "decks/MixerControls.h"
#include "platform/audio/audio.h"
#include "app/wheelhook.h"
#include "support/audio_fixtures.h"
#include "support/fake_seams.h"
#include "support/form1_standins.h"
#include "support/title_loads.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace sonavi::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSettings() = Config {};
        testSettings().DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
        form = std::make_unique<Form1>(testSettings()); // with fresh decks
        addStandInControls(*form);

        const std::pair<void (Form1::*)(), const char*> closingSteps[] = {
            {&Form1::freeSampleStream, "FreeSampleStream"}, {&Form1::freeEffects, "FreeEffects"},
            {&Form1::unloadSampler, "UnloadSampler"},       {&Form1::unlockCdDoor, "UnlockCdDoor"},
            {&Form1::stopCdStream, "StopCdStream"},
        };
        for (const auto& [signal, name] : closingSteps)
            QObject::connect(form.get(), signal, [this, name] { calls << QString::fromLatin1(name); });
        // The equalizer window is built apart: what a start would show in it is recorded.
        DeckSet& decks = form->deckSet();
        for (int n = 1; n <= 2; ++n)
            QObject::connect(&decks.deck(n), &Deck::titleStarted, &decks, [this, &decks](const StartedTitle& t) {
                if (startEffects(decks, t).equalizerTitle)
                    calls << QStringLiteral("equalizer:%1:%2").arg(t.deck).arg(t.path);
            });
    }

    void TearDown() override
    {
        BassFreeAll(form->deckSet());
        while (audio::Free()) {
        }
        WheelUnhook(form.get());
        form.reset();
        archiveDatabase().close();
    }

    // A short title that the deck can play.
    QString makeTitle()
    {
        const QString path = files.path() + QStringLiteral("/Titel Ä.wav");
        EXPECT_TRUE(writeWav(path, sine(30, 440, 0.3, 8000, 1)));
        return path;
    }

    // The loading, with the start of a file named on the command line.
    void load(const QStringList& arguments = {})
    {
        Form1_Load(*form, arguments);
        EXPECT_TRUE(waitForTitleLoads(form->deckSet()));
    }

    PlaylistView* list(int n) { return form->playlistControls()->List[n]; }
    Deck& player(int n) const { return form->deckSet().deck(n); }
    Mix& mix() const { return form->deckSet().mix(); }
    Playlist* playlist(int n) { return form->playlistControls()->playlist(n); }

    // Rows of both playlists stored in the default playlist database, the lists left empty.
    void storePlaylists(const QList<PlaylistEntry>& one, const QList<PlaylistEntry>& two)
    {
        QDir().mkpath(testSettings().DataFolder + QStringLiteral("/Wiedergabeliste"));
        testSettings().WiedergabelistePfad = defaultPlaylistDatabasePath(testSettings());
        ASSERT_TRUE(createDatabaseFile(testSettings().WiedergabelistePfad, DatabaseKind::Playlists));
        for (const PlaylistEntry& e : one)
            playlist(1)->append(e);
        for (const PlaylistEntry& e : two)
            playlist(2)->append(e);
        ASSERT_TRUE(form->playlistControls()->ListeSpeichern());
        playlist(1)->clear();
        playlist(2)->clear();
    }

    // A start that follows a title started by hand (startFirstRowByHand), with the rows of
    // fillForFollowingStarts: continuous play starts B on Player 1, the automatic mix C on Player 2.
    struct FollowingStart {
        const char* how;
        int deck;
        QString path;
        QString line; // artist - title
        std::function<void()> press;
    };
    // A ("Eins") and B ("Eins") on Player 1, C ("Zwei") on Player 2, each a mono title of seconds, and the
    // automatic mix crossfading.
    QList<FollowingStart> fillForFollowingStarts(double seconds)
    {
        QStringList paths;
        for (const char* name : {"a", "b", "c"}) {
            paths << files.path() + QStringLiteral("/%1.wav").arg(QLatin1String(name));
            EXPECT_TRUE(writeWav(paths.last(), sine(seconds, 440, 0.3, 8000, 1)));
        }
        playlist(1)->append({"A", "Eins", "", "", "", paths[0]});
        playlist(1)->append({"B", "Eins", "", "", "", paths[1]});
        playlist(2)->append({"C", "Zwei", "", "", "", paths[2]});
        testSettings().CrossfadeMode = QStringLiteral("Fade-CrossOver");
        DeckTransport* transport = form->deckTransport();
        DeckSet& decks = form->deckSet();
        return {{"continuous play", 1, paths[1], "Eins - B",
                 [this, &decks] {
                     player(1).askNextTitle();
                     EXPECT_TRUE(waitForTitleLoads(decks));
                 }},
                {"automatic mix", 2, paths[2], "Zwei - C", [transport, &decks] {
                     transport->nextSong(1);
                     EXPECT_TRUE(waitForTitleLoads(decks));
                 }}};
    }
    // Both decks stopped, then row 1 of Player 1 started with Play.
    void startFirstRowByHand()
    {
        DeckTransport& transport = *form->deckTransport();
        for (int deck : {1, 2})
            transport.stopButton(deck);
        ASSERT_TRUE(list(1)->selectRow(1));
        transport.playButton(1);
        EXPECT_TRUE(waitForTitleLoads(form->deckSet()));
    }

    FakeSeams fakes;
    QTemporaryDir files;
    std::unique_ptr<Form1> form;
    QStringList calls;
};

} // namespace sonavi::test
