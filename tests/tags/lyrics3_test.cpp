// The Lyrics3 tag before ID3v1, and the ID3v1 members beside the fields.
#include "tag_files.h"
#include "tags/clsAudioGenie.h"
#include "support/file_bytes.h"
#include "other_formats.h"

namespace sonavi {
namespace {

using test::readAll;

bool append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

// An MP3 with bytes appended after the audio and an ID3v1 tag after them.
QString mp3With(const QByteArray& beforeId3v1)
{
    const QString path = test::freshMp3();
    if (path.isEmpty() || !append(path, beforeId3v1)
        || !test::appendRawId3v1(path, "Titel", "K\xfcnstler", "Album", "2001", "Kommentar", 3, 17))
        return {};
    return path;
}

void setAll(clsAudioGenie& tags, const QStringList& v)
{
    tags.LYRICSAlbum(v[0]);
    tags.LYRICSArtist(v[1]);
    tags.LYRICSAuthor(v[2]);
    tags.LYRICSGenre(v[3]);
    tags.LYRICSImageLink(v[4]);
    tags.LYRICSIndication(v[5]);
    tags.LYRICSInformation(v[6]);
    tags.LYRICSLyrics(v[7]);
    tags.LYRICSTitle(v[8]);
}

QStringList all(clsAudioGenie& tags)
{
    return {tags.LYRICSAlbum(), tags.LYRICSArtist(), tags.LYRICSAuthor(), tags.LYRICSGenre(), tags.LYRICSImageLink(),
            tags.LYRICSIndication(), tags.LYRICSInformation(), tags.LYRICSLyrics(), tags.LYRICSTitle()};
}

TEST(Lyrics3, Version2IsWrittenBeforeId3v1AndReadsBack)
{
    const QString path = mp3With({});
    ASSERT_FALSE(path.isEmpty());
    const QByteArray id3v1 = test::id3v1TagBytes(path);
    const QStringList values{"Grüße", "Die Ärzte", "Ölmüller", "Rock", "cover.jpg", "10",
                             "Info", "Erste Zeile\r\nZweite Zeile ß", "Grüße — €"};
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.LYRICSExists(), 0);
    setAll(tags, values);
    EXPECT_EQ(all(tags), values) << "reads see the pending edits";
    ASSERT_EQ(tags.LYRICSSaveChangesToFile(path), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(all(fresh), values);
    EXPECT_EQ(fresh.LYRICSGetVersion(), QString("2.00"));
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(test::id3v1TagBytes(path), id3v1) << "ID3v1 stays whole, after the Lyrics3 tag";
    const qint32 lyricsSize = fresh.LYRICSGetSize();
    EXPECT_EQ(fresh.LYRICSGetStartPosition() + lyricsSize, bytes.size() - 128);
    EXPECT_EQ(bytes.mid(fresh.LYRICSGetStartPosition(), 11), QByteArray("LYRICSBEGIN"));
    EXPECT_EQ(bytes.mid(bytes.size() - 128 - 9, 9), QByteArray("LYRICS200"));
    EXPECT_TRUE(bytes.contains("ETT00009Gr\xFC\xDF" "e \x97 \x80")) << "fields in Windows-1252";
    EXPECT_EQ(fresh.ID3V1Title(), QString("Titel"));

    // An ID3v1 save rewrites only the last 128 bytes.
    fresh.ID3V1Title("Neu");
    ASSERT_EQ(fresh.ID3V1SaveChangesToFile(path), 1);
    clsAudioGenie again;
    ASSERT_EQ(again.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(all(again), values);
    EXPECT_EQ(again.ID3V1Title(), QString("Neu"));

    // Clearing every field and saving removes the tag.
    setAll(again, QStringList(9, QString()));
    ASSERT_EQ(again.LYRICSSaveChanges(), 1);
    EXPECT_EQ(again.LYRICSExists(), 0);
    EXPECT_EQ(readAll(path).size(), bytes.size() - lyricsSize);
}

// Readers find an APE tag right before ID3v1: a Lyrics3 tag goes before it.
TEST(Lyrics3, ATagGoesBeforeAnApeTag)
{
    const QString path = mp3With({});
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.APETitle("Ape-Titel");
    ASSERT_EQ(tags.APESaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    tags.LYRICSLyrics("Grüße");
    ASSERT_EQ(tags.LYRICSSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();

    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.APETitle(), QString("Ape-Titel")) << "the APE tag is still found";
    EXPECT_EQ(fresh.LYRICSLyrics(), QString("Grüße"));
    const QByteArray bytes = readAll(path);
    EXPECT_LT(bytes.indexOf("LYRICS200"), bytes.indexOf("APETAGEX"));
    EXPECT_EQ(fresh.ID3V1Title(), QString("Titel"));

    // The tag is found there again and replaced in its place.
    fresh.LYRICSLyrics("Zweite Fassung");
    ASSERT_EQ(fresh.LYRICSSaveChanges(), 1);
    clsAudioGenie again;
    ASSERT_EQ(again.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(again.LYRICSLyrics(), QString("Zweite Fassung"));
    EXPECT_EQ(readAll(path).count("LYRICSBEGIN"), 1);
    EXPECT_EQ(again.APETitle(), QString("Ape-Titel"));
}

// An APE footer whose size is less than the footer itself, or more than the file (with its header, where TagLib's
// 32-bit sum wraps to a small number), tells no place before the APE tag: a Lyrics3 tag saved behind it would hide
// the APE tag from every reader. Such a save fails.
TEST(Lyrics3, NoTagIsSavedBesideAnApeTagOfImpossibleSize)
{
    const std::pair<quint32, quint32> sizeAndFlags[] {{0, 0}, {16, 0}, {31, 0}, {0xFFFFFFFF, 0x80000000}};
    for (const auto& [apeSize, flags] : sizeAndFlags) {
        const QByteArray footer = "APETAGEX" + test::le32(2000) + test::le32(apeSize) + test::le32(0) + test::le32(flags)
                                  + QByteArray(8, '\0');
        const QString path = mp3With(footer);
        ASSERT_FALSE(path.isEmpty());
        const QByteArray before = readAll(path);
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        const qint16 apeBefore = tags.APEExists();
        tags.LYRICSTitle("Titel");
        EXPECT_EQ(tags.LYRICSSaveChanges(), 0) << apeSize;
        EXPECT_EQ(readAll(path), before) << apeSize << ": a failed save changes nothing";
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.APEExists(), apeBefore) << apeSize;
    }
}

// The bytes right before ID3v1 are the APE tag's when TagLib finds one there, even where its footer's last bytes
// spell a Lyrics3 mark: the Lyrics3 tag is looked for, and saved, before the APE tag.
TEST(Lyrics3, AnApeFooterEndingInALyrics3MarkStaysAnApeTag)
{
    const QByteArray item = test::le32(3) + test::le32(0) + QByteArray("Title\0", 6) + "Ape";
    const QByteArray ape = item + "APETAGEX" + test::le32(2000) + test::le32(quint32(item.size() + 32)) + test::le32(1)
                           + QByteArray("\0\0\0L", 4) + "YRICSEND";
    for (const QByteArray& before : {QByteArray("LYRICSBEGINalte Zeilen"), QByteArray("ohne Anfang")}) {
        const QString path = mp3With(before + ape);
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        ASSERT_EQ(tags.APETitle(), QString("Ape"));
        tags.LYRICSTitle("Neu");
        EXPECT_EQ(tags.LYRICSSaveChanges(), 1) << before.constData() << tags.AUDIOGetLastErrorText().toStdString();
        clsAudioGenie fresh;
        ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(fresh.APETitle(), QString("Ape")) << before.constData();
        EXPECT_EQ(fresh.LYRICSTitle(), QString("Neu")) << before.constData();
    }
}

TEST(Lyrics3, AFieldFoundTwiceIsRemovedWhole)
{
    const QByteArray fields = "IND00002" "10" "ETT00004Eins" "EAR00003Wer" "ETT00004Zwei";
    const QByteArray body = "LYRICSBEGIN" + fields;
    const QString path = mp3With(body + QByteArray::number(body.size()).rightJustified(6, '0') + "LYRICS200");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.LYRICSTitle(), QString("Eins"));
    tags.LYRICSTitle("");
    EXPECT_EQ(tags.LYRICSTitle(), QString());
    ASSERT_EQ(tags.LYRICSSaveChanges(), 1) << tags.AUDIOGetLastErrorText().toStdString();
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.LYRICSTitle(), QString());
    EXPECT_EQ(fresh.LYRICSArtist(), QString("Wer"));
    EXPECT_FALSE(readAll(path).contains("ETT"));
}

TEST(Lyrics3, Version1ReadsAndASaveTurnsItIntoVersion2)
{
    const QString path = mp3With("LYRICSBEGIN[00:01]Hallo Welt\r\nzweite Zeile LYRICSEND");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.LYRICSExists(), 1);
    EXPECT_EQ(tags.LYRICSGetVersion(), QString("1.00"));
    EXPECT_EQ(tags.LYRICSLyrics(), QString("[00:01]Hallo Welt\r\nzweite Zeile "));
    const qint32 start = tags.LYRICSGetStartPosition();
    tags.LYRICSTitle("Titel");
    ASSERT_EQ(tags.LYRICSSaveChanges(), 1);
    EXPECT_EQ(tags.LYRICSGetVersion(), QString("2.00"));
    EXPECT_EQ(tags.LYRICSGetStartPosition(), start) << "the new tag takes the old one's place";
    EXPECT_EQ(tags.LYRICSLyrics(), QString("[00:01]Hallo Welt\r\nzweite Zeile "));
    EXPECT_FALSE(readAll(path).contains("LYRICSEND"));
    EXPECT_EQ(tags.ID3V1Artist(), QString("Künstler"));

    ASSERT_EQ(tags.LYRICSRemoveTag(), 1);
    EXPECT_EQ(tags.LYRICSExists(), 0);
    EXPECT_FALSE(readAll(path).contains("LYRICSBEGIN"));
    EXPECT_EQ(tags.ID3V1Artist(), QString("Künstler"));
}

TEST(Lyrics3, LyingSizesAreRefusedWithAnErrorText)
{
    const QByteArray cases[] = {
        "LYRICSBEGINLYR00005Hallo999999LYRICS200",          // whole size past the start of the file
        "LYRICSBEGINLYR99999Hallo000024LYRICS200",          // field size past the tag
        "LYRICSBEGINLYR0000xHallo000024LYRICS200",          // size that is no number
        "LYRICSBEGINLYR00005Hallo0000-5LYRICS200",          // negative size
        "LYRICSBEGINLYR00005HalloLYR00000029LYRICS200",     // whole size cuts a field header
        "Hallo LYRICSEND",                                   // version 1 without its start
    };
    for (const QByteArray& bytes : cases) {
        const QString path = mp3With(bytes);
        ASSERT_FALSE(path.isEmpty());
        clsAudioGenie tags;
        ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
        EXPECT_EQ(tags.LYRICSLyrics(), QString()) << bytes.constData();
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << bytes.constData();
        EXPECT_EQ(tags.ID3V1Title(), QString("Titel"));
        // A new tag saved behind the broken one would not be found either.
        const QByteArray before = readAll(path);
        tags.LYRICSTitle("Neu");
        EXPECT_EQ(tags.LYRICSSaveChanges(), 0) << bytes.constData();
        EXPECT_EQ(readAll(path), before) << bytes.constData();
    }
}

// Windows-1252 both ways: the bytes of another program read as that code page (they would also make UTF-8),
// and a text the code page cannot hold makes the save fail, never a "?".
TEST(Lyrics3, FieldsAreWindows1252BothWaysAndATextItCannotHoldIsRefused)
{
    const QString path = mp3With("LYRICSBEGINLYR00005Gru\xDF\x93" "000024LYRICS200");
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.LYRICSLyrics(), QString("Gruß“"));

    const QByteArray before = readAll(path);
    tags.LYRICSTitle("Калинка");
    tags.LYRICSArtist("Band");
    EXPECT_EQ(tags.LYRICSSaveChangesToFile(path), 0);
    EXPECT_TRUE(tags.AUDIOGetLastErrorText().contains("Lyrics3-Tag (Windows-1252)"))
        << tags.AUDIOGetLastErrorText().toStdString();
    EXPECT_EQ(readAll(path), before);
}

// A file too short for its tag to be found again: the save reports failure and changes nothing, or its
// fields read back.
TEST(Lyrics3, ASaveThatDoesNotReadBackIsNoSuccess)
{
    const QString path = test::writeFile("short.mp3", QByteArray::fromHex(
        "ffe318c4000af006d5b9410002ff4770db60060f83e0fbd408020720f83e7f1383e0fa2081c441f07df820ebbfc31c06fd218e5dfce7"
        "4fbba5ad4d2aab87f692ad2d2fd2c66b46a9ffe318c40f10b0daa8019948002c76a6e532"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = readAll(path);
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    tags.LYRICSTitle("Titel");
    tags.LYRICSLyrics("Zeile");
    if (tags.LYRICSSaveChangesToFile(path) == 0) {
        EXPECT_TRUE(readAll(path) == before) << "a failed save changes nothing";
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty());
        return;
    }
    clsAudioGenie back;
    ASSERT_EQ(back.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(back.LYRICSTitle(), QString("Titel"));
    EXPECT_EQ(back.LYRICSLyrics(), QString("Zeile"));
}

TEST(Id3v1More, GenreNumbersExistenceAndRemoval)
{
    const QString path = mp3With({});
    ASSERT_FALSE(path.isEmpty());
    clsAudioGenie tags;
    ASSERT_EQ(tags.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(tags.ID3V1Exists(), 1);
    EXPECT_EQ(tags.ID3V1GenreID(), 17);
    EXPECT_EQ(tags.ID3V1Genre(), tags.ID3V1GetGenreItem(17));

    for (qint16 bad : {qint16(-1), tags.ID3V1GetGenres(), qint16(254)}) {
        EXPECT_EQ(tags.ID3V1GetGenreItem(bad), QString()) << bad;
        EXPECT_FALSE(tags.AUDIOGetLastErrorText().isEmpty()) << bad;
        tags.ID3V1GenreID(bad);
        EXPECT_EQ(tags.ID3V1GenreID(), 17) << "refused: " << bad;
    }
    tags.ID3V1GenreID(8);
    ASSERT_EQ(tags.ID3V1SaveChanges(), 1);
    clsAudioGenie fresh;
    ASSERT_EQ(fresh.AUDIOAnalyzeFile(path), 1);
    EXPECT_EQ(fresh.ID3V1GenreID(), 8);
    EXPECT_EQ(fresh.ID3V1Genre(), fresh.ID3V1GetGenreItem(8));

    const qint64 size = readAll(path).size();
    ASSERT_EQ(fresh.ID3V1RemoveTagFromFile(path), 1);
    EXPECT_EQ(fresh.ID3V1Exists(), 0);
    EXPECT_EQ(fresh.ID3V1Title(), QString());
    EXPECT_EQ(readAll(path).size(), size - 128);
}

} // namespace
} // namespace sonavi
