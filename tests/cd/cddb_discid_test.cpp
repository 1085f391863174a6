// The disc id of made layouts against libcddb's reference computation, and the drive's table of contents.
#include "support/cd_image.h"
#include "platform/cddb/cddbdiscid.h"

#include <QTemporaryDir>
#include <cddb/cddb.h>
#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// Builds a libcddb disc from the same table of contents and lets the library compute the id, so
// the expected value shares no arithmetic with cddb::discId.
QString referenceDiscId(const audio::CdToc& toc)
{
    cddb_disc_t* disc = cddb_disc_new();
    for (int lba : toc.trackLba) {
        cddb_track_t* track = cddb_track_new();
        // Frame offsets count the two-second lead-in of 150 frames that an LBA leaves out: LBA 0
        // is frame 150.
        cddb_track_set_frame_offset(track, lba + 150);
        // The disc owns the track from here on, so cddb_disc_destroy frees it too.
        cddb_disc_add_track(disc, track);
    }
    // Whole seconds at 75 frames each, the rest dropped: a lead-out at LBA 542 gives 692 / 75 = 9.
    cddb_disc_set_length(disc, (toc.leadoutLba + 150) / 75);
    cddb_disc_calc_discid(disc);
    // Zero padding keeps eight digits when the top byte is below 0x10.
    const QString id = QStringLiteral("%1").arg(cddb_disc_get_discid(disc), 8, 16, QLatin1Char('0'));
    cddb_disc_destroy(disc);
    return id;
}

TEST(CdDiscIdTest, MadeLayoutsGiveLibcddbsId)
{
    const std::vector<std::vector<CdImageTrack>> layouts {
        {{75 * 4}, {75 * 3 + 17}},
        {{1000, false}, {75 * 61}, {333}},  // a data track first, a track over a minute
        {{150}, {151}, {152}, {153}, {154}, {75 * 9 + 1}, {75}, {80}, {90}, {99}, {3000}},
    };
    for (const auto& layout : layouts) {
        QTemporaryDir dir;
        FakeCdDrive drive(makeCdImage(dir.path(), layout));
        const std::optional<audio::CdToc> toc = drive.toc();
        ASSERT_TRUE(toc);
        ASSERT_EQ(toc->trackCount(), int(layout.size()));
        EXPECT_EQ(toc->audio.first(), layout.front().audio);
        const QString id = cddb::discId(*toc);
        EXPECT_TRUE(cddb::isDiscId(id)) << id.toStdString();
        EXPECT_EQ(id, referenceDiscId(*toc));
    }
}

TEST(CdDiscIdTest, OnlyEightLowerHexDigitsNameAFile)
{
    EXPECT_TRUE(cddb::isDiscId(QStringLiteral("0a1b2c3d")));
    // "../etc/x" is eight characters long, so a check of the length alone would let it through.
    for (const char* bad : {"0A1B2C3D", "0a1b2c3", "0a1b2c3d4", "../etc/x", "0a1b2c3d\n", ""})
        EXPECT_FALSE(cddb::isDiscId(QString::fromLatin1(bad))) << bad;
}

TEST(CdDiscIdTest, NoDiscGivesNoTableOfContents)
{
    FakeCdDrive drive(QStringLiteral("/nonexistent/disc.cue"));
    EXPECT_FALSE(drive.toc());
    EXPECT_FALSE(drive.isReady());
}

} // namespace
} // namespace sonavi::test
