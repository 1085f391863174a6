// A deck shows only what it holds: a reload whose file does not open again in time plays on as it was or shows
// the failed start, and a start that fails shows nothing of the title before.
#include "clock_fixture.h"

#include "look/pictures.h"
#include "shell/coverpicture.h"
#include "support/stalled_open.h"
#include "tageditor/tagwrite.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>

namespace sonavi::test {
namespace {

class FailedStart : public ClockTest {
protected:
    // Player 1 shows the failed start: it holds no title and shows nothing of one.
    void expectFailedStart() const
    {
        EXPECT_FALSE(player(1).sounds());
        EXPECT_EQ(player(1).Stream(), 0u);
        EXPECT_EQ(player(1).status(), "Fehler!");
        EXPECT_EQ(controls->LArtist[1]->text(), "Datei nicht gefunden");
        EXPECT_EQ(controls->LSong[1]->text(), "");
        EXPECT_EQ(controls->lblFormat[1]->text(), "");
        EXPECT_EQ(controls->lblbitrate[1]->text(), "");
        EXPECT_EQ(clock->LTiempo[1]->text(), "00:00/00:00");
        EXPECT_EQ(clock->lblCount[1]->text(), "00:00");
        EXPECT_EQ(clock->SPos[1]->value(), 0);
    }
};

// The equalizer switch and the tag editor's reload after "Tag schreiben", while the title's share answers its
// look but holds the read past the deadline. Then the share answers again, and Play plays the title.
TEST_F(FailedStart, AReloadWhoseFileDoesNotOpenAgainPlaysOnOrShowsTheFailedStart)
{
    const auto equalizer = [this](const QString& path) { EXPECT_TRUE(reloadForEqualizer(deckSet(), 1, path)); };
    const struct Case {
        const char* name;
        bool stoppedBefore; // Player 1 was stopped (its stream let go) while Player 2 plays
        std::function<void(const QString&)> reload;
        bool playsOn;
    } cases[] = {
        {"the equalizer switch", false, equalizer, true},
        {"the equalizer switch naming a stopped deck", true, equalizer, false},
        {"the tag editor's reload", false,
         [this](const QString& path) { reloadDeck(deckSet(), releaseDeck(deckSet(), 1), path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->stopButton(1);
        tr->stopButton(2);
        deckSet().loader().setOpen(audio::openDecoderToPlay);
        const QStringList paths = fillList(1, 2, 12.0);
        fillList(2, 1, 12.0);
        play(2, 1);
        play(1, 1);
        tick();
        if (c.stoppedBefore)
            tr->stopButton(1);
        const audio::Handle before = player(1).Stream();

        StalledOpen stalled;
        deckSet().loader().setOpen(stalled.open(), stalled.deadline());
        c.reload(paths[0]);
        ASSERT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); })) << "the deadline";
        tick();

        if (c.playsOn) {
            EXPECT_EQ(player(1).Stream(), before);
            EXPECT_TRUE(player(1).sounds());
            EXPECT_EQ(player(1).status(), "play");
            EXPECT_EQ(controls->LSong[1]->text(), "T1");
            EXPECT_EQ(controls->lblFormat[1]->text(), "WAV");
            EXPECT_EQ(clock->LTiempo[1]->text().right(6), "/00:12");
        } else {
            expectFailedStart();
        }
        EXPECT_TRUE(player(2).sounds()) << "the other deck plays on";

        // The share answers again.
        stalled.release();
        deckSet().loader().setOpen(audio::openDecoderToPlay);
        tr->playButton(1);
        settle();
        EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
        EXPECT_TRUE(player(1).sounds());
        EXPECT_EQ(player(1).Path(), paths[0]);
        EXPECT_EQ(controls->LSong[1]->text(), "T1");
        EXPECT_EQ(controls->lblFormat[1]->text(), "WAV");
    }
}

// Continuous play, the next row's share holding its read past the deadline: the deck shows the failed start and
// nothing of the title before, neither its format, bitrate, clock and cover nor the frame caption and play mark
// of its row.
TEST_F(FailedStart, AFailedContinuousStartShowsNothingOfTheTitleBefore)
{
    fillList(1, 3, 12.0);
    const QString withCover = makeTitle("bild.mp3");
    ASSERT_TRUE(editId3v2(withCover, [](TagLib::ID3v2::Tag& tag) {
        const QByteArray jpeg = makeJpeg();
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/jpeg");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(TagLib::ByteVector(jpeg.constData(), static_cast<unsigned int>(jpeg.size())));
        tag.addFrame(picture);
    }));
    lists.rows[1][0].path = withCover;
    continuousPlay(true);
    play(1, 1);
    tick();
    const QImage noCover = defaultCoverPicture().toImage();
    ASSERT_EQ(controls->lblFormat[1]->text(), "MP3");
    ASSERT_NE(controls->lblbitrate[1]->text(), "");
    ASSERT_FALSE(form->coverPicture()->picture().toImage() == noCover);
    ASSERT_EQ(lists.icons(1), QList<int>({RowPlaying, RowUnmarked, RowUnmarked}));

    StalledOpen stalled;
    deckSet().loader().setOpen(stalled.open(), stalled.deadline());
    holdBeforeEnd(1, 40000);
    Timer1_Timer(*clock);
    ASSERT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); })) << "the deadline";

    expectFailedStart();
    EXPECT_TRUE(form->coverPicture()->picture().toImage() == noCover);
    ASSERT_FALSE(lists.rowCaptions.isEmpty());
    EXPECT_EQ(lists.rowCaptions.last(), qMakePair(1, 2)) << "the caption names the row tried";
    EXPECT_EQ(lists.redRows(1), QList<int>({2}));
    EXPECT_EQ(lists.icons(1), QList<int>({RowUnmarked, RowPlaying, RowUnmarked}));
}

} // namespace
} // namespace sonavi::test
