#pragma once
// Player 2's CD mode over a made disc in drive 0 and the offline engine; the answers of the dialogs and
// what the mode asked of the rest of the program are at hand.

#include "cd/AudioCdPlayer.h"
#include "cd/cdarchiv.h"
#include "support/cd_image.h"
#include "platform/cddb/cddbdiscid.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi::test {

class CdPlayerTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        useFreshDataFolder(settings);
        QDir().mkpath(settings.DataFolder + "/CdArchiv");
        ASSERT_TRUE(audio::InitOffline(0));
        drive_ = std::make_shared<FakeCdDrive>(makeCdImage(dir_.path(), {{150}, {75}, {75}}));
        drives_.emplace(state_, audio::CdDriveList {drive_});
        player_ = std::make_unique<AudioCdPlayer>(state_, settings, nullptr, nullptr);
        QObject::connect(player_.get(), &AudioCdPlayer::captions, [this](const QString& a, const QString& s) {
            captions_ << a + "|" + s;
        });
        QObject::connect(player_.get(), &AudioCdPlayer::savePlaylists, [this] { events_ << "save"; });
        QObject::connect(player_.get(), &AudioCdPlayer::restorePlaylist, [this] { events_ << "restore"; });
        QObject::connect(player_.get(), &AudioCdPlayer::startMenuEnabled,
                         [this](bool on) { events_ << (on ? "menu start" : "menu end"); });
        QObject::connect(player_.get(), &AudioCdPlayer::clockChanged, [this](const QString& c) { clock_ = c; });
    }
    void TearDown() override
    {
        player_.reset();
        while (audio::Free()) {
        }
    }
    void enter()
    {
        seams_.dialogs.captions.push_back("Ja");
        player_->AudioCdStarten_Click();
        ASSERT_TRUE(state_.AudioCdMode());
    }
    // The track (from 0) plays once its open has come back beside the window.
    void play(int track)
    {
        player_->PlayCdTrack(track);
        ASSERT_TRUE(processEventsUntil([this] { return state_.CdStream() != 0; }));
    }
    QString discId() const { return cddb::discId(*drive_->toc()); }

    QTemporaryDir dir_;
    FakeSeams seams_;
    std::shared_ptr<FakeCdDrive> drive_;
    std::optional<CdDrivesForTest> drives_;
    AudioCdSource source_;
    CdState state_ {source_};
    std::unique_ptr<AudioCdPlayer> player_;
    QStringList captions_;
    QStringList events_;
    QString clock_;
};

} // namespace sonavi::test
