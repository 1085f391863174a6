// ID3v2 chapters and tables of contents with their sub-frames.
#include "platform/tags/frameid.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/tableofcontentsframe.h>

namespace sonavi {
namespace {

using platform::tags::frameId;

// Drives chapter and table-of-contents frames through clsAudioGenie, with a new MP3 for each test.
// The first test builds and saves with one object, then reads with a second, so the checked values
// come from the file; that second object then deletes and saves again. The second test stays in
// memory and tries links that must be refused. The third writes a loop directly with TagLib,
// because ID3V2AddChildElement refuses to make one. Each test calls AUDIOAnalyzeFile before it
// uses an object, and child and sub-frame indexes count from 1.
TEST(Id3v2Chapters, ChaptersAndTableOfContentsRoundTripWithSubFrames)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg();
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetPossibleCHAPID(), QString("chp1"));
    ASSERT_EQ(tags.ID3V2AddChapter("chp1", "Anfang", "Der Beginn – ü", 0, 400), 1);
    ASSERT_EQ(tags.ID3V2AddChapter("chp2", "Ende", "", 400, 900), 1);
    // The suggested id follows the chapters already added, even unsaved ones: with chp1 and chp2
    // present it moves on to chp3.
    EXPECT_EQ(tags.ID3V2GetPossibleCHAPID(), QString("chp3"));
    ASSERT_EQ(tags.ID3V2AddTableOfContent("toc1", "Inhalt", "", 1), 1);
    ASSERT_EQ(tags.ID3V2AddChildElement("toc1", "chp1"), 1);
    ASSERT_EQ(tags.ID3V2AddChildElement("toc1", "chp2"), 1);
    ASSERT_EQ(tags.ID3V2SetURLSubFrame("chp1", frameId("WXXX"), "https://example.org/kapitel", "Link"), 1);
    ASSERT_EQ(tags.ID3V2SetImageSubFrame(jpeg, qint32(jpeg.size()), "chp2", "Bild", 3), 1);
    ASSERT_EQ(tags.ID3V2SetTextSubFrame("chp2", frameId("TPE1"), "Sprecherin", ""), 1);
    // Replaces the 400 to 900 given when chp2 was added, so the 450 and 1000 read back later show
    // that the new times were saved.
    ASSERT_EQ(tags.ID3V2SetChapterTimes("chp2", 450, 1000), 1);
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V2GetTOCRootID(), QString("toc1"));
    EXPECT_TRUE(fresh.ID3V2GetTOCIsOrdered("toc1"));
    // Type 2 marks a table of contents and 1 a chapter; an unknown id gives 0, as the check after
    // the deletion shows.
    EXPECT_EQ(fresh.ID3V2GetAddendumType("toc1"), 2);
    EXPECT_EQ(fresh.ID3V2GetAddendumType("chp1"), 1);
    EXPECT_EQ(fresh.ID3V2GetAddendumTitle("toc1"), QString("Inhalt"));
    ASSERT_EQ(fresh.ID3V2GetChildElements("toc1"), 2);
    EXPECT_EQ(fresh.ID3V2GetChildElementID("toc1", 1), QString("chp1"));
    EXPECT_EQ(fresh.ID3V2GetChildElementID("toc1", 2), QString("chp2"));
    EXPECT_EQ(fresh.ID3V2GetChapterStartTime("chp2"), 450);
    EXPECT_EQ(fresh.ID3V2GetChapterEndTime("chp2"), 1000);
    EXPECT_EQ(fresh.ID3V2GetAddendumTitle("chp1"), QString("Anfang"));
    EXPECT_EQ(fresh.ID3V2GetAddendumDescription("chp1"), QString("Der Beginn – ü"));

    // Title and description count as sub-frames: chp1 has those two plus the link, which was added
    // last and so sits at index 3.
    ASSERT_EQ(fresh.ID3V2GetSubFrames("chp1"), 3);
    EXPECT_EQ(fresh.ID3V2GetSubFrameID("chp1", 3), frameId("WXXX"));
    EXPECT_EQ(fresh.ID3V2GetSubFrameType("chp1", 3), 2);
    EXPECT_EQ(fresh.ID3V2GetSubFrameText("chp1", 3), QString("https://example.org/kapitel"));
    EXPECT_EQ(fresh.ID3V2GetSubFrameDescription("chp1", 3), QString("Link"));
    const qint16 chp2Frames = fresh.ID3V2GetSubFrames("chp2");
    // An empty description adds no sub-frame, so chp2 has three: its title, the picture and the
    // TPE1 text.
    ASSERT_EQ(chp2Frames, 3);
    // Indexes start at 1, so 0 can stand for "not found". The picture is looked up by type 3
    // rather than by a fixed position.
    qint16 picture = 0;
    for (qint16 i = 1; i <= chp2Frames; ++i)
        if (fresh.ID3V2GetSubFrameType("chp2", i) == 3)
            picture = i;
    ASSERT_GT(picture, 0);
    EXPECT_EQ(fresh.ID3V2GetSubFrameImageType("chp2", picture), 3);
    // The call fills a buffer the caller has already sized and returns the number of bytes
    // written.
    QByteArray arr(jpeg.size(), '\0');
    EXPECT_EQ(fresh.ID3V2GetSubFrameImage(arr, qint32(arr.size()), "chp2", picture), jpeg.size());
    EXPECT_EQ(arr, jpeg);

    // Deleting a chapter takes it out of the table of contents too.
    ASSERT_EQ(fresh.ID3V2DeleteSubFrame("chp2", picture), 1);
    ASSERT_EQ(fresh.ID3V2DeleteAddendum("chp1"), 1);
    ASSERT_EQ(fresh.ID3V2SaveChanges(), 1);
    EXPECT_EQ(fresh.ID3V2GetSubFrames("chp2"), 2);
    EXPECT_EQ(fresh.ID3V2GetAddendumType("chp1"), 0);
    // The remaining child moves up: chp2 was at index 2 and is now at index 1.
    ASSERT_EQ(fresh.ID3V2GetChildElements("toc1"), 1);
    EXPECT_EQ(fresh.ID3V2GetChildElementID("toc1", 1), QString("chp2"));
}

TEST(Id3v2Chapters, ATableOfContentsThatWouldContainItselfIsRefused)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddTableOfContent("toc1", "", "", 0), 1);
    ASSERT_EQ(tags.ID3V2AddTableOfContent("toc2", "", "", 0), 1);
    ASSERT_EQ(tags.ID3V2AddChildElement("toc1", "toc2"), 1);
    struct Case {
        const char *toc, *child, *why;
    };
    // toc1 already holds toc2, so adding toc1 to toc2 would close the ring toc1, toc2, toc1. The
    // third case repeats an existing link, and toc9 was never added.
    for (const Case& c : {Case{"toc1", "toc1", "itself"}, Case{"toc2", "toc1", "through a child"},
                          Case{"toc1", "toc2", "twice"}, Case{"toc9", "chp1", "no such table"}}) {
        EXPECT_EQ(tags.ID3V2AddChildElement(c.toc, c.child), 0) << c.why;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << c.why;
    }
    EXPECT_EQ(tags.ID3V2AddTableOfContent("toc1", "", "", 0), 0) << "an id that is taken";
    EXPECT_EQ(tags.ID3V2AddChapter("chp1", "", "", 500, 100), 0) << "an end before the start";
    // The refused calls must leave the lists as they were: toc2 still has no child and toc1 only
    // one, so its index 2 gives an empty string.
    EXPECT_EQ(tags.ID3V2GetChildElements("toc2"), 0);
    EXPECT_EQ(tags.ID3V2GetChildElementID("toc1", 2), QString());
    EXPECT_EQ(tags.ID3V2GetSubFrameText("toc1", -1), QString());
    EXPECT_EQ(tags.ID3V2DeleteSubFrame("toc1", -1), 0);
}

TEST(Id3v2Chapters, ALoopWrittenByAnotherProgramIsDetectedOnRead)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
        auto* a = new TagLib::ID3v2::TableOfContentsFrame("a");
        // Only "a" is top level, so the root can still be found although the children form a ring.
        a->setIsTopLevel(true);
        a->addChildElement("b");
        auto* b = new TagLib::ID3v2::TableOfContentsFrame("b");
        b->addChildElement("a");
        // The second entry adds a duplicate child on top of the loop.
        b->addChildElement("a");
        // The tag takes ownership of both frames, so they must be created with new and not deleted
        // here.
        tag.addFrame(a);
        tag.addFrame(b);
    }));
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V2GetTOCRootID(), QString("a"));
    // The loop is noticed from whichever table the reading starts; the result is no children at
    // all plus an error text, not a partial list.
    for (const char* id : {"a", "b"}) {
        EXPECT_EQ(tags.ID3V2GetChildElements(id), 0) << id;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << id;
    }
}

} // namespace
} // namespace sonavi
