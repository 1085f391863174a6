/*
 * Pins down the file format of the scheduled plays, the mapping between records and list cells,
 * the progress figure and the editing rules of the time box. The expected bytes are put together
 * by hand here, so a change in field order or width shows up even if writer and reader change
 * alike. The time box functions keep no state: each takes the text and usually a caret, and
 * returns the new text with its selection, which the next call is given.
 */
#include "automation/terminplayfile.h"
#include "automation/terminplaystream.h"
#include "automation/terminplaytime.h"
#include "support/data_folder.h"
#include "support/record_bytes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sonavi;
using sonavi::test::field;
using sonavi::test::int16;

namespace {

TerminPlayRecord sampleRecord()
{
    TerminPlayRecord r;
    // The slots cover a daily, a weekly, a switched-off and two blank ones, so each kind of mode
    // text passes through the format.
    r.Modus = {kModeDaily, kModeWeekly, kModeOff, QString(), QString()};
    r.Wochentag = {QString(), QStringLiteral("Dienstag"), QString(), QString(), QString()};
    r.Uhrzeit = {QStringLiteral("07:30"), QStringLiteral("23:59"), QString(), QString(), QString()};
    r.Pfad = QStringLiteral("/musik/jingle.mp3");
    r.Aktiv = -1;
    return r;
}

QByteArray sampleBytes(int nr)
{
    // Fields are grouped by kind, not by slot: number, five modes, five weekdays, five times,
    // path, flag. Widths count bytes, so "Wöchentlich" with its two-byte ö fills all 12. Its
    // literal is split because the c after \xB6 would otherwise be read as another hex digit.
    return int16(nr) + field("T\xC3\xA4glich", 12) + field("W\xC3\xB6" "chentlich", 12) + field("Deaktiviert", 12) +
           field("", 12) + field("", 12) + field("", 12) + field("Dienstag", 12) + field("", 12) + field("", 12) +
           field("", 12) + "07:30" + "23:59" + field("", 5) + field("", 5) + field("", 5) +
           field("/musik/jingle.mp3", 150) + int16(-1);
}

// 295 is the sum of the text fields, 60 + 60 + 25 + 150. With the two numbers a record takes 299
// bytes.
QByteArray emptyBytes(int nr) { return int16(nr) + QByteArray(295, ' ') + int16(0); }

} // namespace

TEST(TerminPlayFile, WritesTwentyRecordsByteForByteAndReadsThemBack)
{
    Config settings;
    test::useFreshDataFolder(settings);
    QList<TerminPlayRecord> records(kTerminPlayEntries);
    records[1] = sampleRecord();
    writeTerminPlayFile(settings.DataFolder, records);

    QByteArray expected;
    // Record numbers in the file count from 1, so records[1] is written as number 2. Empty entries
    // are written with their number too.
    for (int i = 1; i <= 20; ++i)
        expected += i == 2 ? sampleBytes(2) : emptyBytes(i);
    ASSERT_EQ(expected.size(), 5980);
    EXPECT_EQ(test::fileBytes(terminPlayPath(settings.DataFolder)), expected);

    const auto read = readTerminPlayFile(settings.DataFolder);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 20);
    EXPECT_EQ(read->at(1).Pfad, QStringLiteral("/musik/jingle.mp3"));
    EXPECT_EQ(read->at(1).Modus[1], kModeWeekly);
    EXPECT_EQ(read->at(1).Wochentag[1], QStringLiteral("Dienstag"));
    EXPECT_EQ(read->at(1).Uhrzeit[1], QStringLiteral("23:59"));
    EXPECT_EQ(read->at(1).Aktiv, -1);
}

TEST(TerminPlayFile, MissingOrShortFileGivesEmptyEntriesAndALongerFileIsCutToTwenty)
{
    Config settings;
    test::useFreshDataFolder(settings);
    QFile::remove(terminPlayPath(settings.DataFolder));
    auto read = readTerminPlayFile(settings.DataFolder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 20);
    EXPECT_EQ(read->at(0).Aktiv, 0);

    // Two records and half a third.
    QFile f(terminPlayPath(settings.DataFolder));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The numbers 7 and 1 are out of order on purpose: the second record is found at index 1, so
    // position decides and not the stored number. The 100 bytes of the third are too few for a
    // record, and its entry stays empty.
    f.write(sampleBytes(7) + sampleBytes(1) + sampleBytes(3).left(100));
    f.close();
    read = readTerminPlayFile(settings.DataFolder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 20);
    EXPECT_EQ(read->at(1).Pfad, QStringLiteral("/musik/jingle.mp3"));
    EXPECT_TRUE(read->at(2).Pfad.isEmpty());

    QList<TerminPlayRecord> many(25, sampleRecord());
    writeTerminPlayFile(settings.DataFolder, many.mid(0, 20));
    // QFileInfo looks at the disk directly, so a write still under way has to finish first.
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    EXPECT_EQ(QFileInfo(terminPlayPath(settings.DataFolder)).size(), 5980);
}

TEST(TerminPlayFile, CellsAndRecordsMapByColumnRule)
{
    const QStringList cells = terminPlayCells(sampleRecord(), 4);
    // Three leading cells for number, path and active flag, then time, mode and weekday for each
    // of the five slots: 3 + 5 * 3.
    ASSERT_EQ(cells.size(), 18);
    EXPECT_EQ(cells[0], "4");
    EXPECT_EQ(cells[1], "/musik/jingle.mp3");
    EXPECT_EQ(cells[2], "Ja");
    EXPECT_EQ(cells[timeCell(2)], "23:59");
    EXPECT_EQ(cells[modeCell(2)], kModeWeekly);
    EXPECT_EQ(cells[weekdayCell(2)], "Dienstag");
    // Cell 9 is the time of slot 3, the first cell after the three of slot 2.
    EXPECT_EQ(cells[9], "");

    QStringList row = cells;
    // Only the exact text "Ja" makes an entry active. Another case, a trailing space or an empty
    // cell all give 0.
    for (const QString& notYes : {QStringLiteral("ja"), QStringLiteral("Ja "), QStringLiteral("Nein"), QString()}) {
        row[2] = notYes;
        EXPECT_EQ(terminPlayRecordFromCells(row, 4).Aktiv, 0) << notYes.toStdString();
    }
    row[2] = "Ja";
    const TerminPlayRecord back = terminPlayRecordFromCells(row, 4);
    // Comparing the encoded bytes covers every field of the way back at once, including the number
    // 4 handed in.
    EXPECT_EQ(back.encode(), sampleBytes(4));
}

TEST(TerminPlayFile, ProgressNeverOverflowsAndHoldsAnUnknownLengthAtZero)
{
    EXPECT_DOUBLE_EQ(progressPercent(0, 0), 0);
    // A length or position that is zero or negative gives 0 instead of a division by zero or a
    // negative percentage.
    EXPECT_DOUBLE_EQ(progressPercent(500, -1), 0);
    EXPECT_DOUBLE_EQ(progressPercent(-1, 1000), 0);
    // 700 MB of decoded audio, half played.
    EXPECT_DOUBLE_EQ(progressPercent(350'000'000LL, 700'000'000LL), 50);
    // A position past the end would be 125 percent and is held at 100. Both values are also beyond
    // the 32-bit range.
    EXPECT_DOUBLE_EQ(progressPercent(5'000'000'000LL, 4'000'000'000LL), 100);
}

TEST(TerminPlayTime, TypingAndDeletingFollowTheClock)
{
    // Focus on an empty box, then 1, 7, Right arrow, 4, 5.
    TimeBoxEdit e = timeBoxFocusIn("");
    // The three parts are the text, the start of the selection and its length. Here the hours are
    // selected, ready to be typed over.
    EXPECT_EQ(e, (TimeBoxEdit {"00:00", 0, 2}));
    e = timeBoxDigit(e.text, e.selStart, 1);
    // The caret returned by the first digit is handed on, so 10:00 becomes 17:00. It then stands
    // at the colon with nothing selected, and only selectMinutes moves on to the minutes.
    e = timeBoxDigit(e.text, e.selStart, 7);
    EXPECT_EQ(e, (TimeBoxEdit {"17:00", 2, 0}));
    // A third digit at the colon changes nothing.
    EXPECT_EQ(timeBoxDigit(e.text, e.selStart, 3), e);
    e = selectMinutes(e.text);
    e = timeBoxDigit(e.text, e.selStart, 4);
    e = timeBoxDigit(e.text, e.selStart, 5);
    EXPECT_EQ(e, (TimeBoxEdit {"17:45", 5, 0}));
    EXPECT_EQ(timeBoxDigit(e.text, 5, 1), e);

    // Clearing affects just the half that holds the caret and selects it afterwards.
    EXPECT_EQ(timeBoxClear("17:45", 4), (TimeBoxEdit {"17:00", 3, 2}));
    EXPECT_EQ(timeBoxClear("17:45", 1), (TimeBoxEdit {"00:45", 0, 2}));
    // A click at the colon, position 2, still belongs to the hours; the minutes begin at 3.
    EXPECT_EQ(timeBoxClick("17:45", 2), (TimeBoxEdit {"17:45", 0, 2}));
    EXPECT_EQ(timeBoxClick("17:45", 3), (TimeBoxEdit {"17:45", 3, 2}));
}

TEST(TerminPlayTime, DigitRulesKeepAClockTime)
{
    struct Case {
        const char* text;
        // Index into the text from 0: hours at 0 and 1, the colon at 2, minutes at 3 and 4. Only
        // the resulting text is compared here, not the selection.
        int caret;
        int digit;
        const char* expected;
    } cases[] = {
        {"00:00", 0, 9, "00:00"}, // first hour digit above 2 writes 0
        {"00:00", 0, 2, "20:00"},
        {"08:00", 0, 2, "23:00"}, // a 2 in front of 8 would be hour 28
        {"03:00", 0, 2, "23:00"},
        {"20:00", 1, 8, "23:00"}, // after a 2 the second digit is at most 3
        {"10:00", 1, 8, "18:00"},
        {"12:00", 3, 7, "12:00"}, // first minute digit above 5 writes 0
        {"12:00", 3, 5, "12:50"},
        {"12:00", 4, 9, "12:09"},
        {"12:0", 4, 9, "12:0"},   // nothing beyond the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeBoxDigit(c.text, c.caret, c.digit).text, QString::fromLatin1(c.expected))
            << c.text << " " << c.caret << " " << c.digit;
}

TEST(TerminPlayTime, LeavingTheBoxResetsAnythingButAClockTime)
{
    // Covers wrong lengths, a missing or wrong separator, hours and minutes just out of range, and
    // letters in the right shape. The whole time is reset, so 12:60 does not keep its valid hour.
    for (const char* bad : {"", "12:3", "12345", "12.30", "24:00", "29:15", "12:60", "ab:cd"})
        EXPECT_EQ(timeBoxFocusOut(bad), QStringLiteral("00:00")) << bad;
    for (const char* good : {"00:00", "23:59", "09:05"})
        EXPECT_EQ(timeBoxFocusOut(good), QString::fromLatin1(good));
}
