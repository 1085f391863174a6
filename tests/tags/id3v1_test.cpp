// The ID3v1 members: fields, genres, version, and that an ID3v1 save leaves the ID3v2 tag alone.
#include "other_formats.h"
#include "tag_files.h"
#include "tags/clsAudioGenie.h"

#include <QImage>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace sonavi {
namespace {

// Takes exactly seven texts in the order title, artist, album, year, comment, track, genre. They
// are pending edits until one of the save members is called.
void setAllId3v1(clsAudioGenie& tags, const QStringList& v)
{
    tags.ID3V1Title(v[0]);
    tags.ID3V1Artist(v[1]);
    tags.ID3V1Album(v[2]);
    tags.ID3V1Year(v[3]);
    tags.ID3V1Comment(v[4]);
    tags.ID3V1Track(v[5]);
    tags.ID3V1Genre(v[6]);
}

// Returns the fields in the order setAllId3v1 takes them, so that the two lists can be compared
// directly. Change the order in both or in neither.
QStringList allId3v1(clsAudioGenie& tags)
{
    return {tags.ID3V1Title(), tags.ID3V1Artist(), tags.ID3V1Album(), tags.ID3V1Year(),
            tags.ID3V1Comment(), tags.ID3V1Track(), tags.ID3V1Genre()};
}

TEST(Id3v1, FieldsAreWrittenInWindows1252AndReadBackIdentically)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // The dashes, quotes, the ellipsis, € and Œ are in Windows-1252 but not in Latin-1, so storing
    // the texts as Latin-1 would lose them.
    const QStringList values{"Grüße — 5 €", "Die Ärzte & Söhne", "Œuvre „Zwei“", "1999", "‘Ja’ … ü", "12", "Rock"};
    const QStringList stored = values;

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V1GetVersion(), QString()) << "no tag yet";
    setAllId3v1(tags, values);
    EXPECT_EQ(allId3v1(tags), stored) << "reads see the pending edits as the file will hold them";
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(allId3v1(fresh), stored);
    // The track number makes this a 1.1 tag; without one the version is 1.0.
    EXPECT_EQ(fresh.ID3V1GetVersion(), QString("1.1"));
    EXPECT_EQ(test::id3v2TagBytes(path), QByteArray()) << "an ID3v1 save writes no ID3v2 tag";
    const QByteArray tag = test::id3v1TagBytes(path);
    ASSERT_EQ(tag.size(), 128);
    // The title starts behind the three bytes "TAG". The literal is split after \xDF because the
    // following e is a hex digit and would be taken into the escape.
    EXPECT_EQ(tag.mid(3, 11), QByteArray("Gr\xFC\xDF" "e \x97 5 \x80")) << "the bytes every other reader expects";
    // The album follows title and artist of 30 bytes each: 3 + 30 + 30 = 63.
    EXPECT_EQ(tag.mid(63, 12), QByteArray("\x8Cuvre \x84Zwei\x93"));
}

// What Windows-1252 cannot hold is not written as "?": the save fails with the cause and writes nothing. Only
// what the field's width keeps counts.
TEST(Id3v1, TextsWindows1252CannotHoldFailTheSaveAndChangeNothing)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // Cyrillic alone, Cyrillic mixed with characters that do fit, a character beyond 16 bits, and
    // a long text whose first Ж lies well inside the 30 bytes, so that cutting it does not help.
    for (const QString& text : {QString("Калинка"), QString("Ёлка — ü"), QString("🎵"), "a" + QString("Ж").repeated(40)}) {
        const QByteArray before = test::fileBytes(path);
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        // The artist could be stored, but it must not be written either: one text that does not
        // fit stops the whole save.
        tags.ID3V1Artist("Band");
        tags.ID3V1Title(text);
        EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 0) << text.toStdString();
        EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("Windows-1252")) << tags.AUDIOGetLastErrorText().toStdString();
        EXPECT_EQ(test::fileBytes(path), before) << text.toStdString();
    }
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    // Here the character that cannot be stored is the 31st and falls outside the field, so the
    // save goes through with the first 30.
    tags.ID3V1Title(QString("a").repeated(30) + "Ж");
    tags.ID3V1Comment(QString("b").repeated(30) + "🎵");
    EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(tags.ID3V1Title(), QString("a").repeated(30));
    EXPECT_EQ(tags.ID3V1Comment(), QString("b").repeated(30)); // no track: the 1.0 comment's 30 bytes
    // A track shortens the comment by two bytes, a zero and the number, from 30 to 28. The 🎵 after
    // 28 letters is therefore cut off; without the track it would lie inside the field and fail
    // the save.
    tags.ID3V1Track("3");
    tags.ID3V1Comment(QString("c").repeated(28) + "🎵");
    EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(tags.ID3V1Comment(), QString("c").repeated(28));
}

TEST(Id3v1, TagWithoutTrackIsVersion10AndEmptyFieldsReadEmpty)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V1Title("Nur ein Titel");
    ASSERT_EQ(tags.ID3V1SaveChanges(), 1);
    // Analysing again makes the checks below read the saved tag rather than the edits.
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V1GetVersion(), QString("1.0"));
    EXPECT_EQ(tags.ID3V1Track(), QString());
    EXPECT_EQ(tags.ID3V1Year(), QString());
    // A genre that was not set reads as empty and not as entry 0 of the table, which is Blues.
    EXPECT_EQ(tags.ID3V1Genre(), QString());

    // Clearing every field removes the tag.
    setAllId3v1(tags, {"", "", "", "", "", "", ""});
    ASSERT_EQ(tags.ID3V1SaveChanges(), 1);
    EXPECT_EQ(test::id3v1TagBytes(path), QByteArray());
    EXPECT_EQ(tags.ID3V1GetVersion(), QString());
    // With the tag gone the audio is still recognised.
    EXPECT_EQ(tags.AUDIOGetVersion(), QString("MPEG 1.0"));
}

// Every field is Windows-1252 bytes, the 30-byte comment of a 1.0 tag too; bytes that would also be valid
// UTF-8 are no exception.
TEST(Id3v1, FieldsAreReadAsWindows1252)
{
    // Each row holds the raw bytes put into the file and the texts expected from them. Track 0
    // stands for no track. The 1.0 comment runs past 28 bytes into the one that 1.1 keeps zero,
    // and C3 BC in the last row is UTF-8 for ü but has to read as Ã¼.
    const struct {
        const char* form;
        int track;
        QByteArray title, album, comment;
        QString titleText, albumText, commentText;
    } forms[] = {{"1.1", 3, "M\xFCller", "\xD6l \x96 1\x80", "sch\xF6n \x84" "da\x93", "Müller", "Öl – 1€", "schön „da“"},
                 {"1.0", 0, "M\xFCller", "\xD6l \x96 1\x80", "Don\x92t stop \x96 Live \x85 30 Bytes!", "Müller",
                  "Öl – 1€", "Don’t stop – Live … 30 Bytes!"},
                 {"UTF-8 bytes", 0, "M\xC3\xBCller", "Gru\xDF\x93", "\xC3\xA4", "MÃ¼ller", "Gruß“", "Ã¤"}};
    for (const auto& f : forms) {
        const QString path = test::freshMp3();
        ASSERT_FALSE(path.isEmpty());
        // Artist, year and genre are the same in each row; genre 17 is Rock.
        ASSERT_TRUE(test::appendRawId3v1(path, f.title, "Stra\xDF" "e", f.album, "1987", f.comment, f.track, 17));

        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(tags.ID3V1Title(), f.titleText) << f.form;
        EXPECT_EQ(tags.ID3V1Artist(), QString("Straße")) << f.form;
        EXPECT_EQ(tags.ID3V1Album(), f.albumText) << f.form;
        EXPECT_EQ(tags.ID3V1Year(), QString("1987")) << f.form;
        EXPECT_EQ(tags.ID3V1Comment(), f.commentText) << f.form;
        EXPECT_EQ(tags.ID3V1Track(), f.track ? QString::number(f.track) : QString()) << f.form;
        EXPECT_EQ(tags.ID3V1Genre(), QString("Rock")) << f.form;
    }
}

// Some Windows-1252 texts make byte runs that are also valid UTF-8 ("ß“" is DF 93): the save writes them as
// Windows-1252 and takes them as written.
TEST(Id3v1, TextsWhoseWindowsBytesAreValidUtf8AreSaved)
{
    // The first text ends in DF 93, the second begins with C3 A4, and the third holds C2 80 and C3
    // A9. Each pair is a valid UTF-8 sequence, so a reader that guesses the encoding would see
    // other characters than were saved.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {{"Gruß“", "Gru\xDF\x93"}, {"Ã¤rger", "\xC3\xA4rger"}, {"Â€ und Ã©", "\xC2\x80 und \xC3\xA9"}};
    for (const auto& c : cases) {
        const QString path = test::freshMp3();
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        tags.ID3V1Title(c.text);
        tags.ID3V1Comment(c.text);
        EXPECT_EQ(tags.ID3V1SaveChangesToFile(path), 1) << c.text.toStdString() << ": "
                                                        << tags.AUDIOGetLastErrorText().toStdString();
        const QByteArray tag = test::id3v1TagBytes(path);
        ASSERT_EQ(tag.size(), 128) << c.text.toStdString();
        // The raw bytes are checked at the title's offset 3 and the comment's offset 97, which is
        // 3 + 3 * 30 + 4 for the year.
        EXPECT_EQ(tag.mid(3, c.bytes.size()), c.bytes);
        EXPECT_EQ(tag.mid(97, c.bytes.size()), c.bytes);
    }
}

TEST(Id3v1, BlanksAroundAFieldDoNotFailTheSave)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    // The outer blanks do not come back when the title is read. That difference must not be taken
    // for a failed save.
    tags.ID3V1Title(" Titel mit Rand ");
    ASSERT_EQ(tags.ID3V1SaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V1Title(), QString("Titel mit Rand"));
}

TEST(Id3v1, LongTextsAreCutToTheFieldWidth)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    // The width counts Windows-1252 bytes, where € is one byte: 30 of the 40 stay. Counted in
    // UTF-8, at three bytes each, only 10 would.
    const QString euro40 = QString("€").repeated(40);
    // The leading a makes a cut by UTF-8 bytes visible: 1 + 14 * 2 = 29, so byte 30 would split
    // the fifteenth ö. In Windows-1252 the field holds the a and 29 ö.
    const QString mixed = "a" + QString("ö").repeated(40);

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.ID3V1Title(euro40);
    tags.ID3V1Artist(mixed);
    tags.ID3V1Comment(mixed);
    tags.ID3V1Track("5");
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1);

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V1Title(), QString("€").repeated(30));
    EXPECT_EQ(fresh.ID3V1Artist(), "a" + QString("ö").repeated(29));
    EXPECT_EQ(fresh.ID3V1Comment(), "a" + QString("ö").repeated(27)); // the track takes the last two bytes
    EXPECT_EQ(fresh.ID3V1Track(), QString("5"));
}

// The genre table needs no file to be analysed. Valid indexes run from 0 to count - 1, and the
// ones just outside give an empty text, so a caller can fill a list by counting up.
TEST(Id3v1, GenreTableFillsTheGenreLists)
{
    clsAudioGenie tags;
    const qint16 count = tags.ID3V1GetGenres();
    ASSERT_GE(count, 148);
    EXPECT_EQ(tags.ID3V1GetGenreItem(0), QString("Blues"));
    EXPECT_EQ(tags.ID3V1GetGenreItem(17), QString("Rock"));
    EXPECT_FALSE(tags.ID3V1GetGenreItem(count - 1).isEmpty());
    EXPECT_EQ(tags.ID3V1GetGenreItem(count), QString());
    EXPECT_EQ(tags.ID3V1GetGenreItem(-1), QString());
}

TEST(Id3v1, SaveLeavesTheId3v2TagWholeWithCoverLyricsAndComments)
{
    const QString path = test::freshMp3();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = test::makeJpeg();
    // Builds the ID3v2 tag with TagLib directly, so that its contents do not depend on the class
    // under test.
    ASSERT_TRUE(test::editId3v2(path, [&](TagLib::ID3v2::Tag& t) {
        // Cyrillic cannot be stored in Windows-1252, but that limit concerns the ID3v1 fields
        // alone: this title must not hinder the save below.
        t.setTitle(test::tl("Ода к радости"));
        // The tag takes ownership of each frame passed to addFrame, so the frames made with new
        // here are not deleted.
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
        comment->setLanguage("ENG");
        comment->setDescription("MusicMatch_Preference");
        comment->setText("4");
        t.addFrame(comment);
        auto* lyric = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF16);
        lyric->setLanguage("ENG");
        lyric->setText(test::tl("Freude, schöner Götterfunken"));
        t.addFrame(lyric);
        auto* cover = new TagLib::ID3v2::AttachedPictureFrame;
        cover->setMimeType("image/jpeg");
        cover->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        cover->setPicture(TagLib::ByteVector(jpeg.constData(), unsigned(jpeg.size())));
        t.addFrame(cover);
    }));
    // The raw bytes are compared, not the fields: even a rewrite with the same contents but other
    // padding or frame order would be noticed.
    const QByteArray id3v2Before = test::id3v2TagBytes(path);
    ASSERT_FALSE(id3v2Before.isEmpty());

    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    setAllId3v1(tags, {"Titel", "Künstler", "Album", "2001", "Kommentar", "1", "Pop"});
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1);
    EXPECT_EQ(test::id3v2TagBytes(path), id3v2Before);
    EXPECT_EQ(test::id3v1TagBytes(path).size(), 128);

    // And a second ID3v1 save replaces the ID3v1 tag rather than adding one.
    const qint64 size = QFileInfo(path).size();
    tags.ID3V1Title("Anderer Titel");
    ASSERT_EQ(tags.ID3V1SaveChangesToFile(path), 1);
    // Adding a second tag would make the file 128 bytes longer. QFileInfo caches what it has read,
    // so the size is asked of a new object.
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(test::id3v2TagBytes(path), id3v2Before);

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V1Title(), QString("Anderer Titel"));
    EXPECT_EQ(fresh.ID3V2Title(), QString("Ода к радости"));
    EXPECT_EQ(fresh.ID3V2GetComment(1), QString("4"));
    EXPECT_EQ(fresh.ID3V2GetLyric(1), QString("Freude, schöner Götterfunken"));
    EXPECT_EQ(fresh.ID3V2GetPictureArray(1).left(jpeg.size()), jpeg);
    // The audio between the two tags is still found whole. MP3 audio comes in frames of fixed
    // length, so the second is met only within a tolerance.
    EXPECT_NEAR(fresh.AUDIOGetDuration(), 1.0, 0.08);
}

} // namespace
} // namespace sonavi
