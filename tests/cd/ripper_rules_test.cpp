// The ripper's rules without a window: bitrates, names, lame's arguments, side files and the track rows.
#include "core/filewrites.h"
#include "cd/ripperrules.h"
#include "cd/rippertracks.h"
#include "core/leftovernote.h"
#include "support/events_until.h"
#include "core/valuelist.h"
#include "core/workingfiles.h"
#include "platform/audio/audio.h"
#include "ripper_fixture.h"
#include "support/audio_fixtures.h"
#include "support/data_folder.h"
#include "support/stalled_open.h"
#include "support/test_folders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

// Steps 1 to 8 are worth 32 kbit each, so step 4 is 4 * 32 = 128. Step 9 leaves that pattern: it
// gives 320, not 9 * 32 = 288.
TEST(RipperRulesTest, BitrateStepsEndAt320)
{
    const struct {
        int step, kbit;
        const char* text;
    } cases[] = {{1, 32, "32 kbit"}, {4, 128, "128 kbit"}, {8, 256, "256 kbit"}, {9, 320, "320 kbit"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ripBitrate(c.step), c.kbit) << c.step;
        EXPECT_EQ(ripBitrateText(c.step), c.text) << c.step;
    }
}

TEST(RipperRulesTest, EightCharactersAreForbiddenInNames)
{
    // The character stands between "AC" and "DC", so the check has to look inside the text and not
    // just at its ends.
    for (QChar c : QStringLiteral("?\\/:*<>|"))
        EXPECT_TRUE(hasForbiddenRipCharacter(QStringLiteral("AC") + c + QStringLiteral("DC"))) << c.toLatin1();
    // An empty field passes, and so does a double quote: neither is among the eight.
    for (const char* ok : {"", "Titel 1", "Say \"Hi\"", "Ärger & Öl"})
        EXPECT_FALSE(hasForbiddenRipCharacter(QString::fromUtf8(ok))) << ok;
    EXPECT_EQ(forbiddenRipCharacterMessage("Interpret"),
              QStringLiteral("Sonderzeichen ? \\ / : * < > | dürfen nicht im Feld Interpret vorhanden sein!"));
}

TEST(RipperRulesTest, FileNamesAndLameArguments)
{
    // The WAV's number stays as it is (3 gives TRACK3), while the MP3's is filled up to two
    // digits: "1" becomes "01" and "12" stays "12".
    EXPECT_EQ(ripWavPath("/d", 3), "/d/TRACK3.WAV");
    EXPECT_EQ(ripMp3Path("/m", "1", "Interpret 1", "Titel1"), "/m/01 - Interpret 1 - Titel1.mp3");
    EXPECT_EQ(ripMp3Path("/m", "12", "A", "B"), "/m/12 - A - B.mp3");

    RipTags tags;
    tags.kbit = 320;
    tags.year = 2026;
    // An empty album still takes its own place in the list. Were it left out, lame would take
    // "--tt" as the album's text and everything after it would shift.
    tags.album = "";
    tags.title = "Titel1";
    tags.artist = "Say \"Hi\"";
    tags.nr = "1";
    // The order is a contract with the window's tests: they read the title at index 7, the WAV as
    // the last argument but one and the MP3 at index 17. The quotes in the artist stay unescaped,
    // since the arguments go as a list and through no shell.
    EXPECT_EQ(ripLameArguments(tags, "/d/TRACK1.WAV", "/m/x.mp3"),
              QStringList({"-b", "320", "--ty", "2026", "--tl", "", "--tt", "Titel1", "--ta", "Say \"Hi\"", "--tn",
                           "1", "--tc", "Ripped With Sonavi", "--resample", "44.1", "/d/TRACK1.WAV", "/m/x.mp3"}));
    // An argument ends at a NUL: the tag gets the text around it.
    tags.title = QStringLiteral("Lied") + QChar(0) + " (Live)";
    EXPECT_EQ(ripLameArguments(tags, "/d/TRACK1.WAV", "/m/x.mp3").at(7), "Lied (Live)");
}

// A name as the file system takes it: within 255 bytes, ending in ".mp3", whole UTF-16 without control characters.
void expectSoundMp3Name(const QString& path)
{
    // The limit counts UTF-8 bytes and holds for the last part of the path alone, so the folder is
    // cut off first and the length is taken after the conversion.
    const QString name = QFileInfo(path).fileName();
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".mp3")) << name.toStdString();
    EXPECT_TRUE(name.isValidUtf16());
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    EXPECT_FALSE(std::any_of(name.begin(), name.end(), control)) << name.toStdString();
}

// lame's file made for target and written, as the ripper leaves it when lame has ended.
QString ripperPart(const QString& target, const QByteArray& bytes)
{
    // Static, so that one notes folder serves the calls of the whole process. It lies apart from
    // the target's folder, where a test counts the files and a note would spoil the count.
    static const QTemporaryDir notes(test::processTempFolder() + QStringLiteral("/sonavi-notes-XXXXXX"));
    LeftoverNote note(notes.path());
    const QString part = createWorkingFile(target, note);
    QFile f(part);
    // The function returns a value, so ASSERT_TRUE can't be used here. The failure is recorded and
    // the path goes back to the caller all the same; callers that need a usable name check it for
    // being empty.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "no working file for " << target.toStdString();
    return part;
}

// Unusable characters are dropped, not replaced: "Ba" + tab + "nd" becomes "Band", and a line
// break before " (Live)" leaves just the blank that was there. A surrogate goes only when its
// partner is missing; a whole pair is one character and stays.
TEST(RipperRulesTest, CdTextsWithControlCharactersGiveAnMp3NameAndKeepTheUsersFile)
{
    const QString lone = QString(QChar(0xD800));
    const struct {
        const char* what;
        QString artist, title;
        QString name; // made
    } cases[] = {
        {"NUL", "Band", QStringLiteral("Lied") + QChar(0) + " (Live)", "01 - Band - Lied (Live).mp3"},
        {"U+0001", "Band", QStringLiteral("Lied\u0001 (Live)"), "01 - Band - Lied (Live).mp3"},
        {"U+007F", "Band", QStringLiteral("Lied\u007F (Live)"), "01 - Band - Lied (Live).mp3"},
        {"line break and tab", QStringLiteral("Ba\tnd"), QStringLiteral("Lied\r\n (Live)"),
         "01 - Band - Lied (Live).mp3"},
        {"lone high surrogate", "Band", "Lied" + lone + " (Live)", "01 - Band - Lied (Live).mp3"},
        {"lone low surrogate", QString(QChar(0xDC00)) + "Band", "Lied (Live)", "01 - Band - Lied (Live).mp3"},
        {"a whole pair stays", "Band", QString::fromUtf8("Lied \xF0\x9F\x8E\xB5"),
         QString::fromUtf8("01 - Band - Lied \xF0\x9F\x8E\xB5.mp3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = ripMp3Path(dir.path(), "1", c.artist, c.title);
        EXPECT_EQ(target, dir.filePath(c.name));
        expectSoundMp3Name(target);

        // The user's files: where a name cut at the NUL would land, and one of the same name with a blank.
        const QStringList users = {dir.filePath("01 - Band - Lied"), dir.filePath("01 - Band - Lied .mp3")};
        for (const QString& user : users)
            test::ripperWrite(user, "Nutzer");
        const QString part = ripperPart(target, "neu");
        ASSERT_FALSE(part.isEmpty());
        EXPECT_TRUE(finishRipMp3(part, target));
        EXPECT_EQ(test::fileBytes(target), "neu");
        EXPECT_FALSE(QFile::exists(part));
        for (const QString& user : users)
            EXPECT_EQ(test::fileBytes(user), "Nutzer") << user.toStdString();
        // The finished MP3 and the user's two files make three. Hidden files are counted too, so a
        // working file left behind would show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

        // A name the file system would not get as it is (the text as it came) is refused, not thrown at.
        const QString raw = dir.filePath("01 - " + c.artist + " - " + c.title + ".mp3");
        // Three of the seven rows come in here: the NUL and the two lone surrogates. The other
        // control characters are odd, but the file system takes them as they are, so there is
        // nothing to refuse.
        if (raw.contains(QChar(0)) || !raw.isValidUtf16()) {
            // The working file is made for the cleaned target, because the raw name can't carry
            // one. Both ways of placing it must then answer false and leave the working file with
            // its bytes.
            const QString second = ripperPart(target, "zwei");
            EXPECT_FALSE(replaceByWorkingFile(second, raw));
            EXPECT_FALSE(placeWorkingFile(second, raw));
            EXPECT_EQ(test::fileBytes(second), "zwei");
            for (const QString& user : users)
                EXPECT_EQ(test::fileBytes(user), "Nutzer") << user.toStdString();
        }
    }
}

// What may be overwritten is decided by the comment in the ID3v1 tag at the file's end, not by the
// name: a file of the same name without the rip's comment belongs to the user.
TEST(RipperRulesTest, AFinishedRipReplacesOnlyAnEarlierRip)
{
    QTemporaryDir dir;
    const QString target = ripMp3Path(dir.path(), "1", "Band", "Lied");
    // The last row has a well-formed tag with another comment. "Mixed " is as long as "Ripped", so
    // the tag keeps its 97 + 30 + 1 = 128 bytes and differs from a rip's in the comment alone.
    const struct {
        const char* what;
        QByteArray there; // "" for nothing
        bool replaced;
    } cases[] = {{"nothing there", "", true},
                 {"an earlier rip", test::ripperEarlierRip(), true},
                 {"the user's file", "Nutzer", false},
                 {"the user's MP3 with a tag of its own",
                  QByteArray("Nutzer") + test::ripperEarlierRip().mid(3).replace("Ripped", "Mixed "), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before leaves a file at the target, whether replaced or kept, and "nothing
        // there" must really mean no file. For the same reason an empty text writes nothing: an
        // empty file would still be a file.
        QFile::remove(target);
        if (!c.there.isEmpty())
            test::ripperWrite(target, c.there);
        const QString part = ripperPart(target, "neu");
        EXPECT_EQ(finishRipMp3(part, target), c.replaced);
        EXPECT_EQ(test::fileBytes(target), c.replaced ? QByteArray("neu") : c.there);
        // When the target is refused, the working file stays, and removing it is left to the
        // caller.
        EXPECT_EQ(QFile::exists(part), !c.replaced);
        // Placed where nothing stood, it replaces nothing that stands there since.
        if (!c.replaced) {
            EXPECT_FALSE(placeWorkingFile(part, target));
            EXPECT_EQ(test::fileBytes(target), c.there);
        }
        QFile::remove(part);
    }
    // A link at the name is the user's too, and so is the file it leads to.
    const QString other = dir.filePath("anderswo.mp3");
    // The file behind the link carries the rip's own comment. A check that read through the link
    // would take it for an earlier rip, so this shows that the link itself is looked at.
    test::ripperWrite(other, test::ripperEarlierRip());
    QFile::remove(target);
    ASSERT_TRUE(QFile::link(other, target));
    const QString part = ripperPart(target, "neu");
    EXPECT_FALSE(finishRipMp3(part, target));
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_EQ(test::fileBytes(other), test::ripperEarlierRip());
}

// Of the 255 bytes, ".mp3" takes 4 and "01 - Band - " takes 12, which leaves 239 for the title.
// With a long artist just "01 - " stands before it, so 246 bytes of the artist remain and the
// title falls away. A character that doesn't fit whole is dropped: 238 bytes and a two-byte
// character would be 240, so the title ends at 238.
TEST(RipperRulesTest, Mp3NamesStayWithin255Bytes)
{
    // One character each of one, two, three and four UTF-8 bytes, so that the cut can fall inside
    // each width.
    const QString z = "z";
    const QString ae = QString::fromUtf8("\xC3\xA4");
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    const QString note = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    const struct {
        const char* what;
        QString artist, title;
        QString name; // made, before ".mp3"
    } cases[] = {
        {"short", "Band", "Lied", "01 - Band - Lied"},
        {"255 bytes whole", "Band", z.repeated(239), "01 - Band - " + z.repeated(239)},
        {"256 bytes", "Band", z.repeated(240), "01 - Band - " + z.repeated(239)},
        {"artist of 300 bytes", z.repeated(300), "Lied", "01 - " + z.repeated(246)},
        {"title of 300 bytes", "Band", ae.repeated(40) + z.repeated(220),
         "01 - Band - " + ae.repeated(40) + z.repeated(159)},
        {"two-byte character at the cut", "Band", z.repeated(238) + ae.repeated(10), "01 - Band - " + z.repeated(238)},
        {"three-byte character at the cut", "Band", z.repeated(237) + euro.repeated(2),
         "01 - Band - " + z.repeated(237)},
        {"four-byte character at the cut", "Band", z.repeated(236) + note.repeated(3),
         "01 - Band - " + z.repeated(236)},
        {"artist of 300 bytes in two-byte characters", ae.repeated(150), "Lied", "01 - " + ae.repeated(123)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = ripMp3Path(dir.path(), "1", c.artist, c.title);
        EXPECT_EQ(target, dir.filePath(c.name + ".mp3"));
        expectSoundMp3Name(target);
        // The working file needs a name of its own, so a target that already fills the 255 bytes
        // must still get one that the file system takes.
        const QString part = ripperPart(target, "neu");
        ASSERT_FALSE(part.isEmpty());
        EXPECT_TRUE(finishRipMp3(part, target));
        EXPECT_EQ(test::fileBytes(target), "neu");
    }
}

class RipperSideFilesTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        data = test::useFreshDataFolder(settings);
        QFile::remove(data + "/ripordner.dll");
        QFile::remove(data + "/ripbitrate.dll");
    }
    QString data;
    // Handed to load and save as the folder remembered for the run; loading also writes the folder
    // it settled on back into it.
    QString RipFolder;
};

TEST_F(RipperSideFilesTest, MissingFilesGiveMusicFolderAnd128)
{
    const RipSettings s = loadRipSettings(data, RipFolder);
    EXPECT_EQ(s.folder, data + "/Musik");
    EXPECT_EQ(s.bitrateStep, 4);
    EXPECT_EQ(RipFolder, data + "/Musik");
}

TEST_F(RipperSideFilesTest, SavedSettingsComeBackAsOneLineEach)
{
    const QString folder = data + "/Rips";
    QDir().mkpath(folder);
    ASSERT_TRUE(saveRipSettings(data, {folder, 9}, RipFolder));
    EXPECT_EQ(test::fileBytes(data + "/ripordner.dll"), "\"" + folder.toUtf8() + "\"\r\n");
    EXPECT_EQ(test::fileBytes(data + "/ripbitrate.dll"), "9\r\n");
    // Emptied so that the folder can come from the file alone; a remembered folder would let the
    // test pass without it.
    RipFolder.clear();
    const RipSettings s = loadRipSettings(data, RipFolder);
    EXPECT_EQ(s.folder, folder);
    EXPECT_EQ(s.bitrateStep, 9);
}

// The two kinds of bad step end differently: a number past the end, 12, becomes the highest step
// 9, while a text that is no number gives the default 4.
TEST_F(RipperSideFilesTest, GoneFolderAndBadStepFallBack)
{
    ASSERT_TRUE(writeValueListFile(data + "/ripordner.dll", {QStringLiteral("/nowhere/at/all")}));
    ASSERT_TRUE(writeValueListFile(data + "/ripbitrate.dll", {12}));
    RipSettings s = loadRipSettings(data, RipFolder);
    EXPECT_EQ(s.folder, data + "/Musik");
    EXPECT_EQ(s.bitrateStep, 9);

    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait)); // over the file once the program's write is done
    QFile f(data + "/ripbitrate.dll");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"schnell\"\r\n");
    f.close();
    EXPECT_EQ(loadRipSettings(data, RipFolder).bitrateStep, 4);
}

TEST_F(RipperSideFilesTest, FolderOfTheRunOutlivesTheWindowWithoutFile)
{
    const QString folder = data + "/Zuletzt";
    QDir().mkpath(folder);
    RipFolder = folder;
    EXPECT_EQ(loadRipSettings(data, RipFolder).folder, folder);
}

TEST(RipperTracksTest, AudioTracksOnlyWithTheirDiscNumbers)
{
    audio::CdToc toc;
    // A second has 75 sectors. The last track runs from sector 6112 to the lead-out at 10650,
    // which is 4538 sectors or 60 seconds and 38 sectors. The first track is data and gives no
    // row.
    toc.trackLba = {0, 750, 1500 + 61 * 75 + 37};
    toc.audio = {false, true, true};
    toc.leadoutLba = toc.trackLba[2] + 60 * 75 + 38;
    const QList<RipperTrack> rows = ripperTracksOfToc(toc);
    ASSERT_EQ(rows.size(), 2);
    // The number is the track's place on the disc, not the row's, and the default artist and title
    // are built from it.
    EXPECT_EQ(rows[0].nr, 2);
    EXPECT_EQ(rows[0].artist, "Interpret 2");
    EXPECT_EQ(rows[0].title, "Titel2");
    EXPECT_EQ(rows[1].nr, 3);
    // 61.5 s rounds to the even 62, 60.5 s to 60.
    EXPECT_EQ(ripperTrackTime(176400 * 61 + 88200), "[01:02]");
    EXPECT_EQ(ripperTrackTime(176400 * 60 + 88200), "[01:00]");
    // Half a second is 37.5 sectors, so the 38 left over lie just past the half and the time
    // rounds up to 61 seconds; the exact half above goes down to 60.
    EXPECT_EQ(ripperTrackTime(rows[1].bytes), "[01:01]");
}

} // namespace
} // namespace sonavi

namespace sonavi {
namespace {

TEST(RipperRulesTest, AnMp3IsCompleteWhenItDecodesToTheWholeTrack)
{
    ASSERT_TRUE(audio::InitOffline(0));
    QTemporaryDir dir;
    const QString wav = dir.filePath("track.wav");
    const test::Pcm pcm = test::sine(2.0, 440);
    ASSERT_TRUE(test::writeWav(wav, pcm));
    // Completeness is measured in decoded length. Dropping 5 % of two seconds loses about a tenth
    // of a second and must already be noticed, while the extra samples that stay in at 32 kbit
    // must not count against the file.
    const struct {
        const char* kbit;
        double keep; // of the file's bytes
        bool complete;
    } cases[] = {
        {"128", 1.0, true},
        {"32", 1.0, true}, // frames too small for lame's length note: delay and padding stay in
        {"320", 1.0, true},
        {"128", 0.5, false},
        {"320", 0.95, false},
        {"128", 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kbit) + " kbit, " + std::to_string(c.keep));
        // Rows of the same bitrate share a file name and write over each other. The 32 kbit file
        // has one row and is never cut, so the check after the loop can rely on its being whole.
        const QString mp3 = dir.filePath(QStringLiteral("track%1.mp3").arg(c.kbit));
        ASSERT_TRUE(test::runTool("lame", {"--quiet", "-b", c.kbit, "--resample", "44.1", wav, mp3}));
        QFile file(mp3);
        // Cutting the end off stands for a lame that stopped midway. With 0.0 the file is still
        // there but empty.
        ASSERT_TRUE(file.resize(qint64(double(file.size()) * c.keep)));
        EXPECT_EQ(ripMp3Complete(mp3, pcm.bytes()), c.complete);
    }
    // A whole MP3 whose open does not answer in time counts as not complete, and the check goes on.
    {
        test::StalledOpen stalled;
        EXPECT_FALSE(ripMp3Complete(dir.filePath("track32.mp3"), pcm.bytes(), stalled.open(), stalled.deadline()));
        // Shows that the open was really begun, so the false above comes from the deadline and not
        // from a check that never tried.
        EXPECT_TRUE(stalled.waitUntilOpened(1));
    }
    // Free is called until it answers false, so that no start of the engine is left over for the
    // next test.
    while (audio::Free()) {
    }
}

TEST(RipperRulesTest, CdTextGivesDiscArtistAndAlbum)
{
    int number = 0;
    QString text;
    // Entries end at a NUL and an empty entry ends the block. TITLE9 lies behind that end: were it
    // read, it would fail as a track beyond the two. The length is given because the text has NULs
    // inside. Number 0 means the disc itself, key names may be in small letters, and an unknown
    // key such as GENRE is passed over.
    const QByteArray block("TITLE0=Album\0performer0=Band\0TITLE1=Eins\0GENRE=Pop\0\0TITLE9=danach\0", 66);
    const auto names = parseCdText(block, 2, &number, &text);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->album, "Album");
    EXPECT_EQ(names->artist, "Band");

    // A track number beyond the disc's two gives error 9, and a title without any number gives 13.
    // The result is empty in both cases, and the code comes back through the pointer.
    const struct {
        QByteArray block;
        int number;
    } bad[] = {{QByteArray("TITLE3=zu weit\0\0", 16), 9}, {QByteArray("TITLE=ohne\0\0", 12), 13}};
    for (const auto& b : bad) {
        EXPECT_FALSE(parseCdText(b.block, 2, &number, &text));
        EXPECT_EQ(number, b.number);
    }
    EXPECT_EQ(ripperErrorMessage("frmCDRipper", "LoadTrackListFromCDText", 9, "Subscript out of range"),
              "Error in routine : LoadTrackListFromCDTextin module : frmCDRipper\r\nError #9\r\nSubscript out of range");
}

} // namespace
} // namespace sonavi
