// State per binding object, edits kept per file, byte arrays checked against their length, the shared
// instance TagAccess.
#include "tag_files.h"
#include "platform/tags/id3v2_frames.h"
#include "platform/tags/tagsession.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

namespace sonavi {
namespace {

// Each test makes a fresh MP3 or Ogg file, has a clsAudioGenie analyse it, edits through the
// setters and saves by path or to the current file. A second instance named check then usually
// reads the file back, so that the result comes from disk and not from the edits held in memory.
// Analysis has to come first, as it returns the format the tests rely on, 1 for MP3 and 6 for Ogg,
// and makes the file current. Edits stay pending under their own file until a save of that file
// takes them. The last tests cover array lengths, the shared instance, and the config values and
// log.
TEST(BindingState, TwoInstancesKeepTheirOwnCurrentFile)
{
    const QString mp3 = test::freshMp3();
    const QString ogg = test::freshOgg();
    ASSERT_FALSE(mp3.isEmpty());
    ASSERT_FALSE(ogg.isEmpty());
    clsAudioGenie editor;
    clsAudioGenie deck;
    ASSERT_EQ(editor.AUDIOAnalyzeFile(mp3), 1);
    ASSERT_EQ(deck.AUDIOAnalyzeFile(ogg), 6);
    // Read after deck has analysed its file, so a current file shared between instances would show
    // up here as the Ogg path.
    EXPECT_EQ(editor.AUDIOGetLastFile(), mp3);
    EXPECT_EQ(editor.AUDIOGetVersion(), QString("MPEG 1.0"));
    EXPECT_EQ(deck.AUDIOGetVersion(), QString("0"));
}

TEST(BindingState, AnAnalysisBetweenEditsAndSaveNeitherLosesNorMovesTheEdits)
{
    const QString edited = test::freshMp3("edited.mp3");
    const QString other = test::freshMp3("other.mp3");
    ASSERT_FALSE(edited.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    // The raw bytes of both tags are kept, since comparing titles alone would miss a tag that was
    // rewritten or added empty.
    const QByteArray otherBefore = test::id3v2TagBytes(other) + test::id3v1TagBytes(other);

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(edited), 1);
    tags.ID3V2Title("Bearbeitet");
    tags.ID3V1Title("Bearbeitet");
    ASSERT_EQ(tags.ID3V2AddComment("ENG", "MusicMatch_Preference", "4"), 1);

    // Another window looks at another file through the same object...
    ASSERT_EQ(tags.AUDIOAnalyzeFile(other), 1);
    EXPECT_EQ(tags.ID3V2Title(), QString());
    // ...and a save of that file writes nothing of the edits made for the first one.
    EXPECT_EQ(tags.ID3V2SaveChangesToFile(other), 1);
    // A save with no pending edits for its file still returns 1; only the byte comparison shows
    // that nothing was written.
    EXPECT_EQ(tags.ID3V1SaveChangesToFile(other), 1);
    EXPECT_EQ(test::id3v2TagBytes(other) + test::id3v1TagBytes(other), otherBefore);

    // The current file is now other, so these saves must find the pending edits by the path they
    // are given.
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(edited), 1);
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(edited), 1);
    clsAudioGenie check;
    ASSERT_EQ(check.AUDIOAnalyzeFile(edited), 1);
    EXPECT_EQ(check.ID3V2Title(), QString("Bearbeitet"));
    EXPECT_EQ(check.ID3V1Title(), QString("Bearbeitet"));
    EXPECT_EQ(check.ID3V2GetComments(), 1);
    ASSERT_EQ(check.AUDIOAnalyzeFile(other), 1);
    EXPECT_EQ(check.ID3V2Title(), QString());
    EXPECT_EQ(check.ID3V1Title(), QString());
}

TEST(BindingState, AnalysingTheEditedFileAgainKeepsItsPendingEdits)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V2Album("Neu");
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1); // a playlist tooltip over the same title
    // Nothing has been saved yet, so this value can only come from the pending edit.
    EXPECT_EQ(tags.ID3V2Album(), QString("Neu"));
    ASSERT_EQ(tags.ID3V2SaveChangesToFile(path), 1);
    clsAudioGenie check;
    ASSERT_EQ(check.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(check.ID3V2Album(), QString("Neu"));
}

TEST(BindingState, ASaveWritesOnlyItsOwnEditsOverWhatIsOnDiskNow)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie editor;
    clsAudioGenie import;
    ASSERT_EQ(editor.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(import.AUDIOAnalyzeFile(path), 1);
    editor.ID3V2Title("Vom Editor");
    import.ID3V2Artist("Vom Import");
    ASSERT_EQ(import.ID3V2SaveChanges(), 1);
    // The editor read the file before the import saved. Writing back the tag as it was then would
    // erase the artist, so the save must apply just the title to the present tag.
    ASSERT_EQ(editor.ID3V2SaveChangesToFile(path), 1);

    clsAudioGenie check;
    ASSERT_EQ(check.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(check.ID3V2Title(), QString("Vom Editor"));
    EXPECT_EQ(check.ID3V2Artist(), QString("Vom Import"));
}

TEST(BindingState, ASaveUsesUpItsEditsAndTheNextSaveWritesNothingAgain)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    ASSERT_EQ(tags.ID3V2AddComment("ENG", "MusicMatch_Preference", "1"), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    // An added comment is appended rather than set, so a second save that replayed the edit would
    // give 2 here.
    EXPECT_EQ(tags.ID3V2GetComments(), 1);
}

TEST(BindingState, Id3v2MembersOnAnOggFileFailWithAnErrorText)
{
    const QString path = test::freshOgg();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 6);
    EXPECT_EQ(tags.ID3V2AddLyric("ENG", "Sonavi_Lyrics", "la la"), 0);
    tags.ID3V1Title("x");
    // The setter returns nothing, so the refusal shows only in the title staying empty and in the
    // save below returning 0.
    EXPECT_EQ(tags.ID3V1Title(), QString());
    EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 0);
    EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    EXPECT_EQ(tags.ID3V2SaveChangesToFile(path), 0);
    EXPECT_EQ(tags.AUDIOAnalyzeFile(path), 6) << "the file is still whole";
}

TEST(BindingState, AByteArrayShorterThanItsStatedLengthIsRefused)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg();
    const auto size = qint32(jpeg.size());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);

    // One byte too many, far too many, and a negative length, which must not pass as smaller than
    // the array.
    for (const qint32 length : {size + 1, size + 100000, qint32(-1)}) {
        EXPECT_EQ(tags.ID3V2AddPictureArray(jpeg, length, "Sonavi", 3), 0) << length;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
    }
    // Here the length matches the array, but a picture without bytes is refused as well.
    EXPECT_EQ(tags.ID3V2AddPictureArray(QByteArray(), 0, "Sonavi", 3), 0);
    EXPECT_EQ(tags.ID3V2GetPictureCount(), 0);
    EXPECT_EQ(tags.ID3V2SaveChanges(), 0) << "the refused adds fail the next save";

    // An array longer than the stated length is accepted, and just the first size bytes count: the
    // picture size below leaves out the 8 bytes of "trailing". The save after it succeeds, so the
    // earlier refusals failed one save and no more.
    ASSERT_EQ(tags.ID3V2AddPictureArray(jpeg + "trailing", size, "Sonavi", 3), 1);
    ASSERT_EQ(tags.ID3V2SaveChanges(), 1);
    EXPECT_EQ(tags.ID3V2GetPictureMime(1), QString("image/jpeg"));
    EXPECT_EQ(tags.ID3V2GetPictureSize(1), size);

    // The library never writes past the array it is given.
    QByteArray small(10, 'x');
    // A new session reads the picture from disk, which is why it had to be saved first.
    platform::tags::TagSession session;
    ASSERT_EQ(session.analyze(path), 1);
    // The stated length fits the picture but not the 10-byte array, so the call returns 0 and
    // leaves every x in place. With length 10 it copies the first 10 bytes and returns that count.
    EXPECT_EQ(platform::tags::ID3V2GetPictureArrayW(session, small, size, 1), 0);
    EXPECT_EQ(small, QByteArray(10, 'x'));
    EXPECT_EQ(platform::tags::ID3V2GetPictureArrayW(session, small, 10, 1), 10);
    EXPECT_EQ(small, jpeg.left(10));
}

TEST(BindingState, TagAccessIsSharedUntilItIsCreatedAnew)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const std::shared_ptr<clsAudioGenie> first = TagAccess();
    EXPECT_EQ(TagAccess(), first);
    ASSERT_EQ(TagAccess()->AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(first->AUDIOGetLastFile(), path);

    // This replaces the instance TagAccess hands out; first stays alive through its own shared_ptr
    // and keeps its analysis.
    const std::shared_ptr<clsAudioGenie> second = NewTagAccess();
    EXPECT_NE(second, first);
    EXPECT_EQ(TagAccess(), second);
    EXPECT_EQ(second->AUDIOGetLastFile(), QString());
    EXPECT_EQ(first->AUDIOGetVersion(), QString("MPEG 1.0")) << "a holder keeps its instance";
}

TEST(BindingState, ConfigValuesAndLogFile)
{
    clsAudioGenie tags;
    // A key that was never set reads as 0.
    EXPECT_EQ(tags.ConfigValue(7), 0);
    tags.ConfigValue(7, -3);
    EXPECT_EQ(tags.ConfigValue(7), -3);
    EXPECT_FALSE(tags.GetAudioGenieVersion().isEmpty());

    const QString log = QDir::homePath() + "/tags.log";
    tags.SetLogFile(log);
    EXPECT_EQ(tags.AUDIOAnalyzeFile(QDir::homePath() + "/missing.mp3"), 0);
    QFile f(log);
    // The log is read while tags still exists, so the error must reach the file without waiting
    // for the destructor.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(tags.AUDIOGetLastErrorText()));
}

} // namespace
} // namespace sonavi
