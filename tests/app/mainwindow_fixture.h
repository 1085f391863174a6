#pragma once
// A main window with the stand-ins of the other parts' controls, in a data folder of the test's private
// HOME that does not exist yet, with the fake seams and recording hooks for the later parts.

#include "app/Form1.h"
#include "app/Form1Load.h"
#include "core/config.h"
#include "core/statefiles.h"
#include "archive/archivestate.h"
#include "archive/archivedatabase.h"
#include "archive/archiveschema.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "decks/clsVolume.h"
#include "decks/deckengine.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/deckstatus.h"
#include "platform/audio/audio.h"
#include "app/wheelhook.h"
#include "support/audio_fixtures.h"
#include "support/fake_seams.h"
#include "support/form1_standins.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace sonavi::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config() = Config {};
        config().DataFolder = QDir::homePath() + QStringLiteral("/Documents/Sonavi");
        form = std::make_unique<Form1>(); // with fresh decks
        addStandInControls(*form);

        const std::pair<void (Form1::*)(), const char*> closingSteps[] = {
            {&Form1::freeSampleStream, "FreeSampleStream"}, {&Form1::freeEffects, "FreeEffects"},
            {&Form1::unloadSampler, "UnloadSampler"},       {&Form1::unlockCdDoor, "UnlockCdDoor"},
            {&Form1::stopCdStream, "StopCdStream"},
        };
        for (const auto& [signal, name] : closingSteps)
            QObject::connect(form.get(), signal, [this, name] { calls << QString::fromLatin1(name); });
        QObject::connect(&form->deckSet(), &DeckSet::showEqualizerTitle, &form->deckSet(), [this](int deck, const QString& path) {
            calls << QStringLiteral("equalizer:%1:%2").arg(deck).arg(path);
        });
    }

    void TearDown() override
    {
        BassFreeAll();
        while (audio::Free()) {
        }
        WheelUnhook();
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

    void load(const QStringList& arguments = {}) { Form1_Load(*form, arguments); }

    PlaylistView* list(int n) { return form->playlistControls()->List[n]; }

    // Rows of both playlists stored in the default playlist database, the lists left empty.
    void storePlaylists(const QList<PlaylistEntry>& one, const QList<PlaylistEntry>& two)
    {
        QDir().mkpath(config().DataFolder + QStringLiteral("/Wiedergabeliste"));
        config().WiedergabelistePfad = defaultPlaylistDatabasePath();
        ASSERT_TRUE(createDatabaseFile(config().WiedergabelistePfad, DatabaseKind::Playlists));
        for (const PlaylistEntry& e : one)
            list(1)->addRow(e);
        for (const PlaylistEntry& e : two)
            list(2)->addRow(e);
        ASSERT_TRUE(form->playlistControls()->ListeSpeichern());
        list(1)->clearRows();
        list(2)->clearRows();
    }

    FakeSeams fakes;
    QTemporaryDir files;
    std::unique_ptr<Form1> form;
    QStringList calls;
};

} // namespace sonavi::test
