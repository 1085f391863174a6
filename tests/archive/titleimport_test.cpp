// The title import without its window: the merge of the two ID3 tags, the duration text, the
// duplicate test by exact path, and the files that are not taken.
#include "import_fixture.h"
#include "support/tag_fixtures.h"
#include "archive/archivequery.h"
#include "archive/importreader.h"
#include "archive/sqlitefunctions.h"
#include "tags/clsAudioGenie.h"

#include <QSet>
#include <QSqlQuery>
#include <condition_variable>
#include <mutex>
#include <taglib/xiphcomment.h>

using namespace sonavi;
using namespace sonavi::test;

namespace {

struct MergeCase {
    const char* what;
    TagTexts v1;
    TagTexts v2;
    Field field;
    QString expected;
};

// Each record's stored sort keys against the keys the archive's own function makes of its texts now:
// the keys a reader made ahead must be the bytes the insert would have made.
void expectImportKeysAsTheArchiveMakesThem(const QString& archivePath, int records)
{
    SqliteConnection connection(archivePath);
    QSqlQuery keys(connection.database());
    ASSERT_TRUE(keys.exec(QStringLiteral(
        "SELECT Interpret, Titel, quote(OrdnungInterpret), quote(sonavi_sortkey(Interpret)), "
        "quote(OrdnungTitel), quote(sonavi_sortkey(Titel)) FROM Daten ORDER BY Nr")));
    int rows = 0;
    while (keys.next()) {
        SCOPED_TRACE(keys.value(0).toString().toStdString() + " / " + keys.value(1).toString().toStdString());
        EXPECT_EQ(keys.value(2).toString().toStdString(), keys.value(3).toString().toStdString());
        EXPECT_EQ(keys.value(4).toString().toStdString(), keys.value(5).toString().toStdString());
        ++rows;
    }
    EXPECT_EQ(rows, records);
}

} // namespace

TEST_F(ImportTest, SortKeysMadeAheadAreTheBytesTheInsertMakes)
{
    const QString texts[] = {QString(), QStringLiteral(""), QStringLiteral("Die Ärzte"), QStringLiteral("Straße é É e"),
                             QStringLiteral("ABBA abba"), QStringLiteral("東京 €"), QStringLiteral("Emoji \U0001F3B5 ende"),
                             QString(QChar(0xD800)) + QStringLiteral("allein"), QStringLiteral("mit") + QChar(0)
                                 + QStringLiteral("null"),
                             QString(QChar(0x7FF)) + QChar(0x800)};
    int n = 0;
    for (const QString& text : texts) {
        // Made ahead, as a reader does, and left to the insert, as every other writer does.
        for (const bool ahead : {true, false}) {
            ImportedTitle title;
            title.Interpret = text;
            title.Titel = QStringLiteral("Ölberg ") + text;
            title.Pfad = QStringLiteral("/musik/%1.mp3").arg(++n);
            if (ahead) {
                title.OrdnungInterpret = storedSortKey(title.Interpret);
                title.OrdnungTitel = storedSortKey(title.Titel);
            }
            ASSERT_TRUE(TitelInsMusikarchiv(archiveDatabase(), title)) << n;
        }
    }
    expectImportKeysAsTheArchiveMakesThem(settings.ArchivPfad, n);
    // The surrogate texts are left to the insert; the others are keyed ahead.
    EXPECT_FALSE(storedSortKey(texts[6]));
    EXPECT_FALSE(storedSortKey(texts[7]));
    EXPECT_TRUE(storedSortKey(texts[0]));
}

TEST_F(ImportTest, MergesTheTwoTagsFieldByField)
{
    const QString longTitle(250, u'x');
    const QString longRating(80, u'r');
    const std::vector<MergeCase> cases = {
        {"longer ID3v2 title", {.title = "Sommer"}, {.title = "Sommer (Radio Edit)"}, Field::Titel, "Sommer (Radio Edit)"},
        {"longer ID3v1 title", {.title = "Sommer (Remix)"}, {.title = "Sommer"}, Field::Titel, "Sommer (Remix)"},
        {"equally long titles", {.title = "Abcd"}, {.title = "Wxyz"}, Field::Titel, "Wxyz"},
        {"ID3v2 artist trimmed before the comparison", {.artist = "Bands"}, {.artist = "  Band  "}, Field::Interpret,
         "Bands"},
        {"ID3v2 artist trimmed", {}, {.artist = " Die Ärzte "}, Field::Interpret, "Die Ärzte"},
        {"album", {.album = "Live"}, {.album = "Live in Berlin"}, Field::Album, "Live in Berlin"},
        {"year from ID3v1 when ID3v2 has none", {.year = "1987"}, {}, Field::Jahr, "1987"},
        {"genre", {.genre = "Rock"}, {.genre = "Progressive Rock"}, Field::Stil, "Progressive Rock"},
        {"track 00 takes ID3v1", {.track = "7"}, {.track = "00"}, Field::Extra3, "7"},
        {"empty ID3v2 track taken as it is", {.track = "7"}, {}, Field::Extra3, ""},
        {"ID3v2 track", {.track = "7"}, {.track = "3/12"}, Field::Extra3, "3/12"},
        {"last rating wins",
         {},
         {.comments = {{"MusicMatch_Preference", "gut"},
                       {"sonst", "egal"},
                       {"MusicMatch_Preference", "sehr gut"},
                       {"musicmatch_preference", "falsch geschrieben"}}},
         Field::Bewertung,
         "sehr gut"},
        {"description in other letter case", {}, {.comments = {{"MUSICMATCH_PREFERENCE", "x"}}}, Field::Bewertung, ""},
        {"rating cut to 50", {}, {.comments = {{"MusicMatch_Preference", longRating}}}, Field::Bewertung,
         longRating.left(50)},
        {"comment from ID3v1", {.comment = "Kommentar"}, {.comments = {{"", "v2"}}}, Field::Extra1, "Kommentar"},
        {"BPM from ID3v2", {}, {.bpm = "128"}, Field::Extra4, "128"},
        {"title cut to its field", {}, {.title = longTitle}, Field::Titel, longTitle.left(200)},
    };

    TitleImport run(archiveDatabase(), settings.ArchivPfad, static_cast<int>(cases.size()));
    QStringList paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString path = copyMp3(music + QStringLiteral("fall%1.mp3").arg(i));
        if (!cases[i].v1.isEmpty() || !cases[i].v2.isEmpty())
            ASSERT_TRUE(writeTags(path, cases[i].v1, cases[i].v2)) << cases[i].what;
        EXPECT_EQ(run.importFile(path), ImportOutcome::Added) << cases[i].what << run.lastError().toStdString();
        paths << path;
    }
    run.finish();
    for (size_t i = 0; i < cases.size(); ++i) {
        const ArchiveRecord record = recordOf(paths[static_cast<int>(i)]);
        ASSERT_TRUE(record.isValid()) << cases[i].what;
        EXPECT_EQ(record.value(cases[i].field), cases[i].expected) << cases[i].what;
        EXPECT_TRUE(record.value(Field::Extra2).isEmpty()) << cases[i].what;
    }
    // The keys are made of the texts as they are stored: after the cut.
    expectImportKeysAsTheArchiveMakesThem(settings.ArchivPfad, static_cast<int>(cases.size()));
}

// A count of comment frames beyond 16 bits neither hangs the import nor hides the rating.
TEST_F(ImportTest, TheLastRatingWinsAmongTensOfThousandsOfCommentFrames)
{
    for (const int count : {32767, 32768}) {
        SCOPED_TRACE(count);
        TagTexts v2;
        v2.comments.reserve(count);
        for (int i = 1; i < count; ++i)
            v2.comments.append({QStringLiteral("Füller"), QString()});
        v2.comments.append({QStringLiteral("MusicMatch_Preference"), QStringLiteral("sehr gut")});
        const QString path = copyMp3(music + QStringLiteral("viele%1.mp3").arg(count));
        ASSERT_TRUE(writeTags(path, {}, v2));
        TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
        ASSERT_EQ(run.importFile(path), ImportOutcome::Added);
        run.finish();
        EXPECT_EQ(recordOf(path).value(Field::Bewertung), QStringLiteral("sehr gut"));
    }
}

TEST_F(ImportTest, AFileWithoutTagsIsTitledByItsPath)
{
    const QString path = copyMp3(music + QStringLiteral("ohne Tags.mp3"));
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    ASSERT_EQ(run.importFile(path), ImportOutcome::Added);
    run.finish();
    const ArchiveRecord record = recordOf(path);
    EXPECT_EQ(record.value(Field::Titel), path);
    EXPECT_EQ(record.value(Field::Pfad), path);
    EXPECT_EQ(record.value(Field::Zeit), QStringLiteral("00:00")); // half a second rounds to the even 0
    for (Field field : {Field::Interpret, Field::Album, Field::Bewertung, Field::Stil, Field::Jahr, Field::Extra1,
                        Field::Extra3, Field::Extra4})
        EXPECT_EQ(record.value(field), QString()) << fieldName(field).toStdString();
}

TEST_F(ImportTest, AnOggFileIsImportedWithItsVorbisComment)
{
    const QString path = music + QStringLiteral("Nacht.ogg");
    ASSERT_TRUE(makeOgg(path, 8000, 1));
    ASSERT_TRUE(editVorbisComment(path, [](TagLib::Ogg::XiphComment& c) {
        c.addField("TITLE", TagLib::String("Nacht"));
        c.addField("ARTIST", TagLib::String(" Jürgen Möller ", TagLib::String::UTF8));
        c.addField("ALBUM", TagLib::String("Träume", TagLib::String::UTF8));
        c.addField("DATE", TagLib::String("1999"));
        c.addField("GENRE", TagLib::String("Ambient"));
        c.addField("TRACKNUMBER", TagLib::String("3/12"));
        c.addField("COMMENT", TagLib::String("ruhig"));
        c.addField("BPM", TagLib::String("96"));
        c.addField("MUSICMATCH_PREFERENCE", TagLib::String("gut"));
    }));
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    ASSERT_EQ(run.importFile(path), ImportOutcome::Added) << run.lastError().toStdString();
    run.finish();

    const ArchiveRecord record = recordOf(path);
    const std::pair<Field, QString> expected[] = {
        {Field::Titel, "Nacht"}, {Field::Interpret, "Jürgen Möller"}, {Field::Album, "Träume"},
        {Field::Jahr, "1999"},   {Field::Stil, "Ambient"},            {Field::Extra3, "3/12"},
        {Field::Extra1, "ruhig"}, {Field::Extra4, "96"},              {Field::Bewertung, "gut"},
        {Field::Zeit, "00:01"}};
    for (const auto& [field, text] : expected)
        EXPECT_EQ(record.value(field), text) << fieldName(field).toStdString();
}

TEST_F(ImportTest, TheDurationBecomesMinutesAndSecondsRoundedHalfToEven)
{
    const struct {
        qint64 samples; // at 8000 Hz
        const char* zeit;
    } lengths[] = {{476000, "01:00"}, {3725 * 8000, "62:05"}, {6000 * 8000, "100:00"}, {468000, "00:58"}};
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 5);
    QStringList paths;
    for (const auto& length : lengths) {
        const QString path = copyMp3(music + QStringLiteral("%1.mp3").arg(length.samples));
        ASSERT_TRUE(setStatedSamples(path, length.samples));
        ASSERT_EQ(run.importFile(path), ImportOutcome::Added);
        paths << path;
    }
    // An Ogg Vorbis file without a single sample.
    const QString silence = music + QStringLiteral("leer.ogg");
    ASSERT_TRUE(makeOgg(silence, 8000, 1, {}, 0.0));
    ASSERT_EQ(run.importFile(silence), ImportOutcome::Added);
    run.finish();

    for (size_t i = 0; i < std::size(lengths); ++i)
        EXPECT_EQ(recordOf(paths[static_cast<int>(i)]).value(Field::Zeit), QLatin1String(lengths[i].zeit));
    EXPECT_EQ(recordOf(silence).value(Field::Zeit), QStringLiteral("00:00"));
    EXPECT_EQ(recordOf(silence).value(Field::Titel), silence);

    EXPECT_EQ(durationText(0), QStringLiteral("00:00"));
    EXPECT_EQ(durationText(58.5), QStringLiteral("00:58"));
    EXPECT_EQ(durationText(59.5), QStringLiteral("01:00"));
    EXPECT_EQ(durationText(150), QStringLiteral("02:30"));
}

TEST_F(ImportTest, PathsAreComparedExactlySoASecondImportAddsNothing)
{
    const QString folder = music + QStringLiteral("It's [Live] #1/");
    QStringList all;
    for (const char* name : {"#.mp3", "1.mp3", "[ab].mp3", "a.mp3", "A.mp3", "Rock 'n' Roll.mp3"})
        all << copyMp3(folder + QLatin1String(name));

    // Paths that the others would match as patterns are in the archive first.
    {
        TitleImport run(archiveDatabase(), settings.ArchivPfad, 2);
        EXPECT_EQ(run.importFile(folder + QStringLiteral("1.mp3")), ImportOutcome::Added);
        EXPECT_EQ(run.importFile(folder + QStringLiteral("a.mp3")), ImportOutcome::Added);
    }
    {
        TitleImport run(archiveDatabase(), settings.ArchivPfad, static_cast<int>(all.size()));
        for (const QString& path : all)
            run.importFile(path);
        run.finish();
        EXPECT_EQ(run.counts().added(), 4);
        EXPECT_EQ(run.counts().present, 2);
        EXPECT_EQ(importSummary(run.counts()), QStringLiteral("6 von 6 Songs hinzugefügt, 2 Titel waren bereits vorhanden"));
    }
    TitleImport again(archiveDatabase(), settings.ArchivPfad, static_cast<int>(all.size()));
    for (const QString& path : all)
        EXPECT_EQ(again.importFile(path), ImportOutcome::Present) << path.toStdString();
    again.finish();
    EXPECT_EQ(recordCount(), 6);
    for (const QString& path : all)
        EXPECT_TRUE(recordOf(path).isValid()) << path.toStdString();
}

// The paths of a run asked about ahead, a few hundred at a time, get the answers of tests one by one:
// across look-ups and commits, for paths listed twice, paths that differ only in case, and a path that
// was not announced.
TEST_F(ImportTest, PathsAskedAboutAheadAnswerAsTestsOneByOne)
{
    const auto pathOf = [](int i) { return QStringLiteral("/Musik/Lied %1.mp3").arg(i); };
    const auto titleOf = [](const QString& path) {
        ImportedTitle title;
        title.Titel = path;
        title.Pfad = path;
        return ReadTitle {title, QString()};
    };
    QSet<QString> have;
    for (int i = 0; i < 600; i += 3) {
        ASSERT_TRUE(TitelInsMusikarchiv(archiveDatabase(), *titleOf(pathOf(i)).title));
        have.insert(pathOf(i));
    }
    std::vector<QString> list;
    for (int i = 0; i < 600; ++i) {
        if (i % 50 == 7)
            list.push_back(QString()); // a row not selected
        else if (i % 11 == 0 && i > 0)
            list.push_back(pathOf(i - 5)); // listed before: added by then, or there already
        else if (i == 301)
            list.push_back(pathOf(300).toUpper()); // another file where letter case counts
        else
            list.push_back(pathOf(i));
    }
    // A small batch: commits fall within the paths asked about at once.
    TitleImport run(archiveDatabase(), settings.ArchivPfad, static_cast<int>(list.size()), 40);
    run.expect(list);
    int present = 0;
    for (const QString& path : list) {
        if (path.isEmpty())
            continue;
        SCOPED_TRACE(path.toStdString());
        const bool isNew = !have.contains(path);
        present += isNew ? 0 : 1;
        ASSERT_EQ(run.testPath(path), isNew);
        if (isNew) {
            ASSERT_EQ(run.addRead(path, titleOf(path)), ImportOutcome::Added);
            have.insert(path);
        }
    }
    EXPECT_FALSE(run.testPath(pathOf(3))); // not announced: tested alone
    EXPECT_TRUE(run.testPath(pathOf(1000)));
    run.finish();
    EXPECT_EQ(run.counts().present, present + 1);
    EXPECT_EQ(run.counts().failed, 0);
    EXPECT_EQ(recordCount(), have.size());
}

TEST_F(ImportTest, FilesThatAreNotTakenAreCountedApart)
{
    const QString garbage = music + QStringLiteral("kaputt.mp3");
    ASSERT_TRUE(writeBytes(garbage, QByteArray(4000, '\x5a')));
    const QString longPath = copyMp3(music + QString(120, u'o') + u'/' + QString(90, u'l') + QStringLiteral(".mp3"));
    const QString good = copyMp3(music + QStringLiteral("gut.mp3"));

    TitleImport run(archiveDatabase(), settings.ArchivPfad, 3);
    EXPECT_EQ(run.importFile(garbage), ImportOutcome::Failed);
    EXPECT_EQ(run.importFile(longPath), ImportOutcome::Failed);
    EXPECT_EQ(run.importFile(good), ImportOutcome::Added);
    run.finish();
    EXPECT_EQ(run.counts().added(), 1);
    EXPECT_EQ(run.counts().failed, 2);
    EXPECT_EQ(run.counts().present, 0);
    EXPECT_EQ(importSummary(run.counts()),
              QStringLiteral("1 von 3 Songs hinzugefügt, 0 Titel waren bereits vorhanden, 2 Dateien nicht hinzugefügt"));
    EXPECT_EQ(recordCount(), 1);
    EXPECT_TRUE(recordOf(good).isValid());
}

TEST_F(ImportTest, EveryFileNotTakenIsNamedWithItsReason)
{
    const QString garbage = music + QStringLiteral("kaputt.mp3");
    ASSERT_TRUE(writeBytes(garbage, QByteArray(4000, '\x5a')));
    const QString longPath = copyMp3(music + QString(120, u'o') + u'/' + QString(90, u'l') + QStringLiteral(".mp3"));
    const QString good = copyMp3(music + QStringLiteral("gut.mp3"));
    const QString unnamed = music + QStringLiteral("Lied \uFFFD.mp3");

    TitleImport run(archiveDatabase(), settings.ArchivPfad, 4);
    run.importFile(garbage);
    run.importFile(longPath);
    run.importFile(good);
    EXPECT_EQ(run.refuse(unnamed, QStringLiteral("Name")), ImportOutcome::Failed);
    run.finish();
    EXPECT_EQ(importSummary(run.counts()),
              QStringLiteral("1 von 4 Songs hinzugefügt, 0 Titel waren bereits vorhanden, 3 Dateien nicht hinzugefügt"));
    ASSERT_EQ(run.refused().size(), 3u);
    EXPECT_EQ(run.refused()[0].path, garbage);
    EXPECT_EQ(run.refused()[0].reason, QStringLiteral("Unbekanntes oder beschädigtes Dateiformat."));
    EXPECT_EQ(run.refused()[1].path, longPath);
    EXPECT_EQ(run.refused()[1].reason, QStringLiteral("Pfad zu lang für das Musikarchiv"));
    EXPECT_EQ(run.refused()[2].path, unnamed);
    EXPECT_EQ(run.refused()[2].reason, QStringLiteral("Name"));
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(ImportTest, AnArchiveThatCannotBeReadCountsNothingAsPresent)
{
    const QString path = copyMp3(music + QStringLiteral("lied.mp3"));
    archiveDatabase().close();
    settings.ArchivPfad = settings.DataFolder + QStringLiteral("/Musikarchiv/fehlt.mav");
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 1);
    EXPECT_EQ(run.importFile(path), ImportOutcome::Failed);
    EXPECT_EQ(run.counts().present, 0);
    EXPECT_EQ(run.counts().failed, 1);
    EXPECT_FALSE(QFileInfo::exists(settings.ArchivPfad));
}

TEST_F(ImportTest, ARunStaysWithTheArchiveItOpened)
{
    const QString first = copyMp3(music + QStringLiteral("eins.mp3"));
    const QString second = copyMp3(music + QStringLiteral("zwei.mp3"));
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 2);
    EXPECT_EQ(run.importFile(first), ImportOutcome::Added);
    // Another archive chosen meanwhile takes effect with the next run only.
    const QString opened = settings.ArchivPfad;
    settings.ArchivPfad = settings.DataFolder + QStringLiteral("/Musikarchiv/fehlt.mav");
    EXPECT_EQ(run.importFile(second), ImportOutcome::Added) << run.lastError().toStdString();
    run.finish();
    EXPECT_EQ(archiveDatabase().path(), opened);
    EXPECT_EQ(recordCount(), 2);
}

TEST_F(ImportTest, EveryRecordReachesTheFileAcrossTransactions)
{
    const int batch = 200;
    const int files = 2 * batch + 10;
    {
        TitleImport run(archiveDatabase(), settings.ArchivPfad, files, batch);
        for (int i = 0; i < files; ++i)
            ASSERT_EQ(run.importFile(copyMp3(music + QStringLiteral("%1.mp3").arg(i))), ImportOutcome::Added);
    } // the end of the run commits the rest
    archiveDatabase().close();
    ASSERT_TRUE(archiveDatabase().open(settings.ArchivPfad));
    EXPECT_EQ(recordCount(), files);
}

// The log a batch wrote is copied into the archive file while the archive stays open: a long import
// never leaves all its records in an ever longer log.
TEST_F(ImportTest, ABatchReachesTheArchiveFileItselfBeforeTheClose)
{
    // A second connection keeps the close from copying the log itself.
    ArchiveDatabase other;
    ASSERT_TRUE(other.openReader(settings.ArchivPfad));
    ASSERT_TRUE(other.selectIds(ArchiveQuery::defaultQuery()));
    {
        TitleImport run(archiveDatabase(), settings.ArchivPfad, 3, 2); // two batches
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(run.importFile(copyMp3(music + QStringLiteral("%1.mp3").arg(i))), ImportOutcome::Added);
    }
    archiveDatabase().close(); // waits for the copy
    const QString alone = music + QStringLiteral("ohne Log.mav");
    ASSERT_TRUE(QFile::copy(settings.ArchivPfad, alone));
    SqliteConnection copy(alone);
    QSqlQuery count(copy.database());
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM Daten")) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 3);
}

// The readers on their threads hand out what one binding reading the files one after the other gives,
// in the order of the list, however far ahead of the writer they are.
TEST_F(ImportTest, ReadersOnThreadsGiveWhatOneBindingReadsInTurn)
{
    std::vector<QString> paths;
    for (int i = 0; i < 40; ++i) {
        if (i % 13 == 5) {
            paths.push_back(music + QStringLiteral("fehlt %1.mp3").arg(i)); // missing: refused with a reason
            continue;
        }
        if (i % 9 == 4) {
            paths.push_back(QString()); // not to be read
            continue;
        }
        const QString path = copyMp3(music + QStringLiteral("Lied %1.mp3").arg(i));
        ASSERT_TRUE(writeTags(path, {.title = QStringLiteral("Titel %1").arg(i)},
                              {.artist = QStringLiteral("Interpret %1").arg(i % 7)}));
        paths.push_back(path);
    }
    clsAudioGenie alone;
    std::vector<ReadTitle> expected;
    for (const QString& path : paths)
        expected.push_back(path.isEmpty() ? ReadTitle() : readTitle(alone, path));

    const auto check = [&](const ReadTitle& got, size_t i) {
        SCOPED_TRACE(paths[i].toStdString());
        ASSERT_EQ(got.title.has_value(), expected[i].title.has_value());
        EXPECT_EQ(got.error, expected[i].error);
        if (got.title) {
            EXPECT_EQ(got.title->Titel, expected[i].title->Titel);
            EXPECT_EQ(got.title->Interpret, expected[i].title->Interpret);
            EXPECT_EQ(got.title->Zeit, expected[i].title->Zeit);
        }
    };
    ImportReader reader(paths, 3);
    for (size_t i = 0; i < paths.size(); ++i)
        check(reader.take(i), i);
    // A window far shorter than the list, which the writer passes over in steps longer than the window
    // (files already in the archive): the titles it takes are still the right ones.
    for (const size_t step : {size_t(1), size_t(3), size_t(7)}) {
        ImportReader leaping(paths, 4, 5);
        for (size_t i = 0; i < paths.size(); i += step)
            check(leaping.take(i), i);
    }
    // A reader left with files not taken ends without waiting for them.
    ImportReader abandoned(paths, 2);
    EXPECT_TRUE(abandoned.take(1).title.has_value());
}

// A file whose read never ends holds up neither the files before it nor those after it.
TEST(ImportReaderBound, AStuckFileIsPassedOverAndTheRestIsRead)
{
    std::vector<QString> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(QString("datei%1.mp3").arg(i));
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    const auto read = [&](clsAudioGenie&, const QString& path) {
        if (path == "datei3.mp3") {
            std::unique_lock lock(gate);
            opened.wait(lock, [&] { return open; });
        }
        ImportedTitle title;
        title.Titel = path;
        return ReadTitle {title, QString()};
    };
    {
        // The bound is the only wait of the test (once, for the stuck file); it is long enough that a busy
        // machine still reads every other file within it.
        ImportReader reader(paths, 1, ImportReader::DefaultWindow, std::chrono::seconds(2), read);
        for (size_t i = 0; i < paths.size(); ++i) {
            const ReadTitle title = reader.take(i);
            EXPECT_EQ(title.title.has_value(), i != 3) << i;
            if (title.title)
                EXPECT_EQ(title.title->Titel, paths[i]);
            else
                EXPECT_FALSE(title.error.isEmpty());
        }
        {
            const std::lock_guard lock(gate);
            open = true;
        }
        opened.notify_all();
    }
}

// However slowly the files come, what was added a second ago has reached the file: a crash loses at most
// the last second, and a re-import gets past the point it reached.
TEST_F(ImportTest, ASlowRunCommitsAtLeastOnceASecond)
{
    const auto committed = [this] {
        const SqliteConnection other(settings.ArchivPfad);
        QSqlQuery query(other.database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM Daten")) && query.next() ? query.value(0).toInt() : -1;
    };
    TitleImport run(archiveDatabase(), settings.ArchivPfad, 4);
    ASSERT_EQ(run.importFile(copyMp3(music + QStringLiteral("1.mp3"))), ImportOutcome::Added);
    // The second is time that passes: a clock set back an hour or put forward a day meanwhile changes nothing.
    fakes.clock.current = fakes.clock.current.addSecs(-3600);
    fakes.clock.pass(400);
    ASSERT_EQ(run.importFile(copyMp3(music + QStringLiteral("2.mp3"))), ImportOutcome::Added);
    EXPECT_EQ(committed(), 0); // well within the second: one transaction
    fakes.clock.pass(600);
    ASSERT_EQ(run.importFile(copyMp3(music + QStringLiteral("3.mp3"))), ImportOutcome::Added);
    EXPECT_EQ(committed(), 2); // the second was up: the first two went before the third began a new one
    // A file that is not added (present already, or refused) commits a due transaction as well.
    fakes.clock.current = fakes.clock.current.addDays(1);
    run.refuse(music + QStringLiteral("5.mp3"), QStringLiteral("kaputt"));
    EXPECT_EQ(committed(), 2);
    fakes.clock.pass(1000);
    run.refuse(music + QStringLiteral("6.mp3"), QStringLiteral("kaputt"));
    EXPECT_EQ(committed(), 3);
}
