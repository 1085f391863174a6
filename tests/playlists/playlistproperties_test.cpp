/*
 * Checks what the program tells about a playlist: the totals in the properties window and the box
 * with a row's details that appears while the mouse is over a list. Both answer in two steps,
 * first with what the list itself holds, then with the file size or tags, which are read on other
 * threads. Several tests therefore hold the read back, check the state in between, let it go and
 * wait with looksAnswered() or readsDone(). Details of List(1) appear in box 2 and those of
 * List(2) in box 1. The files come from the helpers, which write them into settings.DataFolder.
 */
#include "playlist_fixture.h"

#include "core/twipgeometry.h"
#include "core/xMessageBox.h"
#include "core/twips.h"
#include "playlists/playlistproperties.h"
#include "playlists/playlisttooltip.h"
#include "support/hostiletagfiles.h"
#include "support/events_until.h"
#include "support/tag_fixtures.h"
#include "support/textfit.h"
#include "tags/clsAudioGenie.h"
#include "tags/tagreadbeside.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QThread>
#include <atomic>

using namespace sonavi;
using namespace sonavi::test;

namespace {

// Makes the files whose size or tags the tests expect to see. A failure while writing is reported
// by the EXPECT inside the helper, but the path is returned all the same.
class PropertiesTest : public PlaylistTest {
protected:
    QString sizedFile(const QString& name, qint64 bytes)
    {
        const QString path = QDir(settings.DataFolder).filePath(name);
        QFile file(path);
        // resize gives the file its length without any audio in it, which is enough where just the
        // size is asked for.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(bytes));
        return path;
    }

    // An MP3 whose ID3v2 tag holds album, year, genre and ratings, and whose ID3v1 tag holds comment.
    QString taggedMp3(const QString& name, const QString& album, const QStringList& ratings, const QString& comment)
    {
        const QString path = QDir(settings.DataFolder).filePath(name);
        EXPECT_TRUE(makeMp3(path, 44100, 1, {}, 0.2));
        clsAudioGenie writer;
        writer.AUDIOAnalyzeFile(path);
        writer.ID3V2Album(album);
        writer.ID3V2Year(QStringLiteral("1999"));
        writer.ID3V2Genre(QStringLiteral("Pop"));
        // Each rating becomes a comment of its own under the same language and description, so a
        // file can hold several; an empty list writes none.
        for (const QString& rating : ratings)
            writer.ID3V2AddComment(QStringLiteral("eng"), QStringLiteral("MusicMatch_Preference"), rating);
        EXPECT_EQ(writer.ID3V2SaveChangesToFile(path), 1);
        // The ID3v2 save has changed the file on disk, so it is analysed again before the ID3v1
        // tag is added to it.
        writer.AUDIOAnalyzeFile(path);
        writer.ID3V1Comment(comment);
        EXPECT_EQ(writer.ID3V1SaveChangesToFile(path), 1);
        return path;
    }

    // Rows count from 1. The point is in viewport coordinates, as showHoverDetails and mouse
    // events expect it.
    QPoint over(int n, int row) { return list(n).rowRect(row).center(); }
    // The hover reads of box n have shown what they read.
    bool readsDone(int n = 2) { return processEventsUntil([&] { return !controls->hoverReads->box[n]->pending(); }); }
};

TEST(PlaylistProperties, PlayLengthsAndTotals)
{
    struct Case {
        const char* text;
        qint64 seconds;
    };
    // One part is seconds, two are minutes and seconds, three start with hours: 1:02:03 is 3600 +
    // 120 + 3 = 3723. The leading part may pass 59, so 75:00 gives 4500, but 3:75 is refused
    // because its seconds do. Whatever is no play length counts as 0.
    for (const Case c : {Case {"03:30", 210}, Case {"4:45", 285}, Case {"75:00", 4500}, Case {"1:02:03", 3723},
                         Case {"215", 215}, Case {"", 0}, Case {"0", 0}, Case {"3:75", 0}, Case {"-1", 0},
                         Case {"3:-5", 0}, Case {"abc", 0}, Case {"1:2:3:4", 0},
                         // Seconds past the largest number stop there; a number past it is none.
                         Case {"9223372036854775807:00", std::numeric_limits<qint64>::max()},
                         Case {"99999999999999999999:00", 0}})
        EXPECT_EQ(playLengthSeconds(QString::fromUtf8(c.text)), c.seconds) << c.text;
    EXPECT_EQ(playingTimeText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(playingTimeText(3723), QStringLiteral("01:02:03"));
    // Hours neither wrap at 24 nor stop at two digits: 360059 seconds are 100 hours and 59
    // seconds.
    EXPECT_EQ(playingTimeText(360000 + 59), QStringLiteral("100:00:59"));
    // The decimal sign comes from the locale handed in: the same 7000000 bytes read 6.7 in the C
    // locale and 6,7 in German.
    EXPECT_EQ(storageText(7000000, QLocale::c()), QStringLiteral("6.7 MB"));
    EXPECT_EQ(storageText(7000000, QLocale(QLocale::German)), QStringLiteral("6,7 MB"));
    EXPECT_EQ(storageText(2000000000, QLocale(QLocale::German)), QStringLiteral("1905,0 MB"));
    EXPECT_EQ(storageText(0, QLocale::c()), QStringLiteral("0.0 MB"));
}

// Play lengths of a damaged list that add up past the largest number: the total stays there.
TEST_F(PropertiesTest, ATotalPastTheLargestNumberStaysThere)
{
    // The first length fits: 84100000000000 minutes are 5046000000000000 seconds. The second
    // already stops at the largest number, so adding the two would overflow a qint64 if the sum
    // were not limited too.
    for (const char* zeit : {"84100000000000:00", "9223372036854775807:00"})
        playlist(2).append(PlaylistEntry {QStringLiteral("T"), QStringLiteral("A"), QString::fromLatin1(zeit), {}, {}, {}});
    EXPECT_EQ(playlistTotals(playlist(2)).seconds, std::numeric_limits<qint64>::max());
}

TEST_F(PropertiesTest, PropertiesShowTitlesPlayingTimeAndSizeOfTheActiveList)
{
    auto entry = [](const QString& zeit, const QString& pfad) {
        return PlaylistEntry {QStringLiteral("T"), QStringLiteral("A"), zeit, {}, {}, pfad};
    };
    playlist(2).append(entry(QStringLiteral("03:30"), sizedFile(QStringLiteral("a.mp3"), 3000000)));
    playlist(2).append(entry(QStringLiteral("04:45"), sizedFile(QStringLiteral("b.mp3"), 4000000)));
    // A file that is not there still counts as a title and adds its playing time, but no bytes.
    // The times give 210 + 285 + 3660 = 4155 seconds, shown as 01:09:15, and the sizes 7000000
    // bytes.
    playlist(2).append(entry(QStringLiteral("61:00"), QStringLiteral("/fehlt/c.mp3")));
    // This row is in the list that is not active; its ten minutes and 9000000 bytes must not show
    // up in the totals.
    playlist(1).append(entry(QStringLiteral("10:00"), sizedFile(QStringLiteral("d.mp3"), 9000000)));
    controls->AktiveListe = 2;
    controls->WiedergabelisteName = QStringLiteral("<b>Party</b>");
    // A share holds the looks at the files: the window comes at once with what is known, the size once they answer.
    HeldLooks share;
    fakes.files.before = share.stand();
    share.hold();
    const QLocale before;
    // The expected size is written with a decimal point, so the default locale is set to C while
    // the window is asked for. It is put back before the looks are let go, that is, before the
    // size arrives.
    QLocale::setDefault(QLocale::c());
    controls->EigenschaftenWiedergabeliste->trigger();
    QLocale::setDefault(before);

    ASSERT_EQ(fakes.dialogs.asked.size(), 1);
    const MessageWindowRequest& window = fakes.dialogs.asked[0].window;
    EXPECT_EQ(window.title, QStringLiteral(" Eigenschaften von Wiedergabeliste: <b>Party</b>"));
    EXPECT_EQ(window.text, QStringLiteral("Anzahl Songs in Wiedergabeliste:        3\n"
                                          "Gesamt Spielzeit der Wiedergabeliste: 01:09:15\n"
                                          "Gesamt Speicherbedarf :                     wird ermittelt ..."));
    EXPECT_EQ(window.captions[1], QStringLiteral("OK"));
    // Of the three buttons just the middle one, with the caption OK, is shown.
    EXPECT_FALSE(window.visible[0]);
    EXPECT_TRUE(window.visible[1]);
    EXPECT_FALSE(window.visible[2]);
    share.letGo();
    ASSERT_TRUE(looksAnswered());
    EXPECT_FALSE(share.askedOnWindowThread());
    // The request shares this object with the code that waits for the files, which puts the
    // finished text into it. The assertion comes first because the next line dereferences it.
    ASSERT_TRUE(window.later);
    EXPECT_EQ(window.later->text(), QStringLiteral("Anzahl Songs in Wiedergabeliste:        3\n"
                                                   "Gesamt Spielzeit der Wiedergabeliste: 01:09:15\n"
                                                   "Gesamt Speicherbedarf :                     6.7 MB"));

    playlist(2).clear();
    controls->EigenschaftenWiedergabeliste->trigger();
    ASSERT_TRUE(looksAnswered());
    // window still refers to the first request, so the second is read from asked[1]. An empty list
    // takes the same way through the later text and ends with zeros.
    EXPECT_EQ(fakes.dialogs.asked[1].window.later->text(),
              QStringLiteral("Anzahl Songs in Wiedergabeliste:        0\n"
                             "Gesamt Spielzeit der Wiedergabeliste: 00:00:00\n"
                             "Gesamt Speicherbedarf :                     0.0 MB"));
}

// The message window follows its later text while it is shown.
TEST(PlaylistProperties, TheMessageWindowShowsTheLaterText)
{
    xMessageBox window;
    MessageWindowRequest request;
    request.text = QStringLiteral("vorher");
    request.later = std::make_shared<LaterText>();
    window.prepare(request);
    // The text is set after prepare() and no events are processed before the check, so the label
    // has to follow the change directly.
    request.later->setText(QStringLiteral("nachher\nzwei Zeilen"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblText"))->text(), QStringLiteral("nachher\nzwei Zeilen"));
}

TEST_F(PropertiesTest, HoverShowsTheRowAndItsTagsAsPlainTextInTheOtherHalf)
{
    // Title, album and comment contain markup, and the box must show it letter for letter. Of the
    // two ratings, 3 and then 5, the box shows 5.
    const QString tagged = taggedMp3(QStringLiteral("a.mp3"), QStringLiteral("<b>Best</b> & more"),
                                     {QStringLiteral("3"), QStringLiteral("5")}, QStringLiteral("<i>gut</i>"));
    playlist(1).append({QStringLiteral("<b>Lied</b>"), QStringLiteral("Band"), {}, {}, {}, tagged});
    form.show();
    QPlainTextEdit* box = controls->txtToolTip[2];

    // The last argument is the state of the movement: 0 has the text made ready but keeps the box
    // hidden, 2 shows it, and 1 hides it while the text stays.
    showHoverDetails(*controls, 1, over(1, 1), 0);
    ASSERT_TRUE(readsDone());
    EXPECT_TRUE(box->isHidden()) << "shown from the second movement on";
    // No wait is needed this time: the tags of this row were read after the call with 0, and the
    // box shows them at once.
    showHoverDetails(*controls, 1, over(1, 1), 2);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Band - <b>Lied</b>\n\nAlbum:          <b>Best</b> & more\n"
                                                 "Jahr:             1999\nStil:               Pop\n"
                                                 "Bewertung:  5\nKommentar:  <i>gut</i>"));
    EXPECT_TRUE(controls->txtToolTip[1]->isHidden());

    showHoverDetails(*controls, 1, over(1, 1), 1);
    EXPECT_TRUE(box->isHidden()) << "left the list";
    EXPECT_FALSE(box->toPlainText().isEmpty()) << "keeps its text";

    // Two pixels above the lower edge of the viewport there is no row, as the list has just one;
    // the box is then emptied.
    showHoverDetails(*controls, 1, QPoint(5, list(1).viewport()->height() - 2), 2);
    EXPECT_EQ(box->toPlainText(), QString()) << "below the last row";
}

// At the size the window layout gives the box (1450 twips high, 345 narrower than the list) its seven lines
// are read whole, down to "Kommentar:".
TEST_F(PropertiesTest, HoverBoxShowsAllItsLinesAtItsLaidOutSize)
{
    form.show();
    for (int n : {1, 2}) {
        QPlainTextEdit* box = controls->txtToolTip[n];
        box->resize(list(n).width() - twipsToPixels(345), twipsToPixels(1450));
        // The text is set directly, without a file, so that just the fit is tested. The values
        // follow the order album, year, genre, rating, comment; with the title line and the blank
        // line that makes seven lines.
        box->setPlainText(hoverText(QStringLiteral("Münchener Freiheit"), QStringLiteral("Ohne Dich"),
                                    {QStringLiteral("Fantasie"), QStringLiteral("1985"), QStringLiteral("Pop"),
                                     QStringLiteral("5"), QStringLiteral("Kommentar")}));
        box->show();
        // Lets Qt carry out the pending layout before the lines are measured. An empty result
        // means that no line is cut off.
        QCoreApplication::processEvents();
        EXPECT_EQ(clippedLines(box), "");
    }
}

// Values that wrap (a 46-character album, a long artist and title) make the box taller: every line down to
// "Kommentar:" shows without a scroll bar, at the smallest and the largest list font, and the box stays inside its
// player's frame. A short text gives it back its laid-out place.
TEST_F(PropertiesTest, HoverBoxGrowsWithItsWrappedLines)
{
    const QString album = QStringLiteral("Die allerschönsten Lieder der Achtziger Jahre 2"); // 46 characters
    const QString longAlbum = taggedMp3(QStringLiteral("album.mp3"), album, {QStringLiteral("5")},
                                        QStringLiteral("Ein Kommentar"));
    const QString shortAlbum = taggedMp3(QStringLiteral("kurz.mp3"), QStringLiteral("Fantasie"), {}, {});
    const QString artist = QStringLiteral("Das Orchester der Stadt mit seinen Freunden");
    const QString title = QStringLiteral("Eine Nacht voller Lieder, die lange nachklingen");
    // Row 1 wraps through its album, row 2 through artist and title, row 3 through all of them;
    // row 4 is the short text that fits.
    playlist(1).append({QStringLiteral("Lied"), QStringLiteral("Band"), {}, {}, {}, longAlbum});
    playlist(1).append({title, artist, {}, {}, {}, shortAlbum});
    playlist(1).append({title, artist, {}, {}, {}, longAlbum});
    playlist(1).append({QStringLiteral("Ohne Dich"), QStringLiteral("Münchener Freiheit"), {}, {}, {}, shortAlbum});
    form.show();
    QPlainTextEdit* box = controls->txtToolTip[2];
    const QWidget* frame = box->parentWidget();
    // Puts the box where the window layout would have it. Its geometry is kept from before the
    // first hover, since the box changes its own size afterwards.
    placeTwips(box, 110, kHoverBoxTop, pixelsToTwips(list(2).width()) - 345, kHoverBoxHeight);
    const QRect laidOut = box->geometry();
    for (int points : {8, 12}) {
        controls->setListFontSize(points);
        for (int row : {1, 2, 3, 4}) {
            // Rows count from 1, so 0 matches none of them and the hover cannot take the row for
            // the one already shown.
            controls->ToolTipZeile[1] = 0;
            showHoverDetails(*controls, 1, over(1, row), 2);
            ASSERT_TRUE(readsDone());
            QCoreApplication::processEvents();
            const std::string where = "row " + std::to_string(row) + ", list font " + std::to_string(points);
            EXPECT_TRUE(box->toPlainText().contains(QStringLiteral("Kommentar:"))) << where;
            EXPECT_EQ(clippedLines(box), "") << where;
            EXPECT_GE(box->y(), 0) << where;
            // QRect::bottom() is the last pixel line inside the rectangle, so for a box that ends
            // flush with the frame it equals height - 1.
            EXPECT_LE(box->geometry().bottom(), frame->height() - 1) << where;
            // Row 4 comes right after row 3, which has made the box taller, so this also shows
            // that the box shrinks back instead of keeping the greater height.
            if (row == 4)
                EXPECT_EQ(box->geometry(), laidOut) << where << ": a text that fits keeps the laid-out place";
            else
                EXPECT_GT(box->height(), laidOut.height()) << where;
        }
    }
}

TEST_F(PropertiesTest, HoverRowIsKeptPerListAndPreListeningShowsTheArchiveTitlesTags)
{
    const QString one = taggedMp3(QStringLiteral("one.mp3"), QStringLiteral("Eins"), {}, {});
    const QString two = taggedMp3(QStringLiteral("two.mp3"), QStringLiteral("Zwei"), {}, {});
    // The archive's title points at two.mp3, while the row appended to List(1) further down points
    // at one.mp3; the album in the box thus tells which file was read.
    openArchive({{QStringLiteral("Probe"), QStringLiteral("X"), QStringLiteral("3:00"), two}});
    playlist(1).append(row(QStringLiteral("Eins"), one));
    playlist(2).append(row(QStringLiteral("Zwei"), two));
    form.show();

    showHoverDetails(*controls, 1, over(1, 1), 2);
    showHoverDetails(*controls, 2, over(2, 1), 2);
    ASSERT_TRUE(readsDone(1) && readsDone(2));
    EXPECT_TRUE(controls->txtToolTip[2]->toPlainText().contains(QStringLiteral("Album:          Eins")));
    EXPECT_TRUE(controls->txtToolTip[1]->toPlainText().contains(QStringLiteral("Album:          Zwei")))
        << "row 1 of the other list is built anew";

    hooks.preListen = true;
    // A new row is hovered over, because the details of row 1 have already been built for this
    // list. The heading still comes from the playlist row, while the album is Zwei, from the
    // archive title's file.
    playlist(1).append(row(QStringLiteral("Noch"), one));
    showHoverDetails(*controls, 1, over(1, 2), 2);
    ASSERT_TRUE(readsDone());
    EXPECT_TRUE(controls->txtToolTip[2]->toPlainText().startsWith(QStringLiteral("Noch Artist - Noch\n")));
    EXPECT_TRUE(controls->txtToolTip[2]->toPlainText().contains(QStringLiteral("Album:          Zwei")));
}

TEST_F(PropertiesTest, HoverBoxHidesWhenThePointerLeavesTheList)
{
    // Mouse movements bring up the details just with this setting on; the other tests call
    // showHoverDetails themselves and do without it.
    settings.TagTooltips = true;
    playlist(1).append(row(QStringLiteral("Eins"), QStringLiteral("/fehlt/eins.mp3")));
    form.show();
    QWidget* viewport = list(1).viewport();
    const QPoint pos = over(1, 1);
    QCursor::setPos(viewport->mapToGlobal(pos));
    // The first movement just makes the details ready and the second shows the box, so one event
    // would not be enough.
    for (int k = 0; k < 2; ++k) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    // The box waits for the read of the tags, so events are processed until it appears. The file
    // does not exist, yet the row is shown.
    ASSERT_TRUE(processEventsUntil([&] { return !controls->txtToolTip[2]->isHidden(); }));

    // The window moves away from under the pointer; only the list's leave event tells.
    form.move(form.x() + 3000, form.y());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls->txtToolTip[2]->isHidden());
}

// The tags are read beside the window: the hover returns while the read is held, the box shows the row's
// details once they come back (never an older row's), and a newer row supersedes a slower older read.
TEST_F(PropertiesTest, HoverReadsTheTagsBesideTheWindowAndTheNewestRowWins)
{
    playlist(1).append(row(QStringLiteral("Langsam"), QStringLiteral("/langsam.mp3")));
    playlist(1).append(row(QStringLiteral("Schnell"), QStringLiteral("/schnell.mp3")));
    form.show();
    QPlainTextEdit* box = controls->txtToolTip[2];
    // slowMayAnswer holds the slow read until the test releases it, and slowAnswered counts the
    // slow reads that have ended.
    QSemaphore slowMayAnswer;
    QSemaphore slowAnswered;
    Qt::HANDLE windowThread = QThread::currentThreadId();
    // Atomic because the reading threads write it and the test reads it.
    std::atomic<bool> readOnWindowThread = false;
    // The reader uses the test's local variables by reference from other threads, so each slow
    // read has to end before the test returns.
    controls->hoverReads->read = [&](const QString& path) {
        readOnWindowThread = readOnWindowThread || QThread::currentThreadId() == windowThread;
        if (path == QLatin1String("/langsam.mp3")) {
            // The limit of 30000 milliseconds lets the read go on when no release comes, so a
            // failing test ends instead of hanging.
            slowMayAnswer.tryAcquire(1, 30000);
            slowAnswered.release();
            return HoverTags {QStringLiteral("Alt")};
        }
        return HoverTags {QStringLiteral("Neu")};
    };

    showHoverDetails(*controls, 1, over(1, 1), 0);
    showHoverDetails(*controls, 1, over(1, 1), 2);
    EXPECT_TRUE(box->isHidden()) << "the box waits for its row's tags";
    EXPECT_TRUE(controls->hoverReads->box[2]->pending());
    slowMayAnswer.release();
    ASSERT_TRUE(readsDone());
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("Langsam Artist - Langsam\n\nAlbum:          Alt")));

    // Row 1 again after row 2: its slow read is superseded by row 2's, which the box keeps.
    showHoverDetails(*controls, 1, over(1, 2), 2);
    showHoverDetails(*controls, 1, over(1, 1), 2);
    showHoverDetails(*controls, 1, over(1, 2), 2);
    // The slow read of row 1 is still held here, yet the box counts as done: just the newest read
    // is waited for.
    ASSERT_TRUE(readsDone());
    slowMayAnswer.release();
    // Takes two answers, that of the first hover and that of the superseded read. The events
    // processed next give a late answer its chance to overwrite the box, which must still show row
    // 2.
    ASSERT_TRUE(slowAnswered.tryAcquire(2, 30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("Schnell Artist - Schnell\n\nAlbum:          Neu")))
        << box->toPlainText().toStdString();
    EXPECT_FALSE(readOnWindowThread);

    // The pointer leaves List(1) while a read runs: the text comes, the box stays hidden.
    showHoverDetails(*controls, 1, over(1, 1), 2);
    showHoverDetails(*controls, 1, over(1, 1), 1);
    slowMayAnswer.release();
    ASSERT_TRUE(readsDone());
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("Langsam Artist")));
}

// A FLAC of two million empty padding blocks, which held a tag reader for seconds: the window's thread gives
// the read away, and the box shows the row with what the file gives once the read ends.
TEST_F(PropertiesTest, AFlacOfMillionsOfPaddingBlocksIsReadBesideTheWindow)
{
    const QString padded = QDir(settings.DataFolder).filePath(QStringLiteral("padded.flac"));
    ASSERT_TRUE(writeFlacWithEmptyPadding(padded, 2000000));
    playlist(1).append({QStringLiteral("Lied"), QStringLiteral("Band"), {}, {}, {}, padded});
    form.show();
    QPlainTextEdit* box = controls->txtToolTip[2];
    // A text of its own shows whether the box is touched before the read has ended.
    box->setPlainText(QStringLiteral("vorher"));

    showHoverDetails(*controls, 1, over(1, 1), 0);
    showHoverDetails(*controls, 1, over(1, 1), 2);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("vorher"));
    EXPECT_TRUE(box->isHidden());
    ASSERT_TRUE(readsDone());
    EXPECT_FALSE(box->isHidden());
    // The file gives no album, so the label stands with nothing behind it; the heading comes from
    // the playlist row.
    EXPECT_TRUE(box->toPlainText().startsWith(QStringLiteral("Band - Lied\n\nAlbum:          \nJahr:")))
        << box->toPlainText().toStdString();
}

} // namespace
