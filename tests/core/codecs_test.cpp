/*
 * Checks how values become stored bytes and come back: rounding, text decoding and cutting,
 * fixed-length records, and comma-separated value lines. The record tests work on real files under
 * the home folder, and the first one needs its file absent or empty, since it counts the records
 * from one. Rewrites run beside the caller, so a result is looked at only after waiting for the
 * writes.
 */
#include "core/filewrites.h"
#include "core/recordfile.h"
#include "core/rounding.h"
#include "core/textcodec.h"
#include "core/valuelist.h"
#include "support/events_until.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace sonavi;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // Only exact halves go to the even side: 2.5 gives 2, while 2.5001 gives 3.
    const std::pair<double, long long> cases[] {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (auto [in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(TextCodec, Utf8WithWindows1252Fallback)
{
    EXPECT_EQ(fromSystemBytes("M\xc3\xbcller"), "Müller");
    // The byte FC cannot occur in UTF-8, so the text is read as Windows-1252, where 80 is the euro
    // sign.
    EXPECT_EQ(fromSystemBytes("M\xfcller \x80"), QStringLiteral("Müller €"));
    EXPECT_EQ(cutToBytes(QStringLiteral("aäb"), 2), QByteArray("a")); // ä takes two bytes and is not split
    EXPECT_EQ(cutToBytes(QStringLiteral("aäb"), 3), QByteArray("a\xc3\xa4"));
}

TEST(RecordFile, RecordsRoundTripAndWindowsFieldsReadRight)
{
    const QString path = QDir::homePath() + "/records";
    RecordFile file(path, 2 + 2 + 10);
    RecordWriter w;
    w.int16(-2);
    w.boolean(true);
    w.text(QStringLiteral("Größe"), 10);
    ASSERT_TRUE(file.append(w.bytes()));
    // Low byte first: -2 is FE FF, and true fills its two bytes with FF.
    ASSERT_EQ(w.bytes().mid(0, 4), QByteArray("\xfe\xff\xff\xff", 4));
    // The text takes 7 bytes in UTF-8, so three spaces fill the field of 10.
    ASSERT_EQ(w.bytes().mid(4), QByteArray("Gr\xc3\xb6\xc3\x9f" "e   "));

    // A record written by the Windows program: its text is Windows-1252.
    ASSERT_TRUE(file.append(QByteArray("\x05\x00\x00\x00Gr\xf6\xdf" "e     ", 14)));
    EXPECT_EQ(file.count(), 2);

    RecordReader first(file.read(1).value());
    EXPECT_EQ(first.int16(), -2);
    EXPECT_TRUE(first.boolean());
    EXPECT_EQ(first.text(10), "Größe");
    RecordReader second(file.read(2).value());
    EXPECT_EQ(second.int16(), 5);
    EXPECT_FALSE(second.boolean());
    EXPECT_EQ(second.text(10), "Größe");
    // Records are numbered from 1; past the last one there is no value.
    EXPECT_FALSE(file.read(3).has_value());
}

// A rewrite that cannot be written whole (here: a file size limit) keeps the old records and says so.
TEST(RecordFile, AFailedRewriteKeepsTheOldFile)
{
    const QString path = QDir::homePath() + "/rewritten";
    RecordFile file(path, 100);
    file.rewrite({QByteArray("alt")});
    ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));

    {
        // Forty records of 100 bytes need 4000 bytes, past the limit of 1024. The wait stays in
        // this block so that the write meets the limit.
        const test::FileSizeLimit limit(1024);
        file.rewrite(QList<QByteArray>(40, QByteArray("neu")));
        ASSERT_TRUE(waitForWritesBeside(test::kGenerousWait));
    }

    const QList<FailedWrite> failed = takeFailedWrites();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].path, path);
    EXPECT_EQ(file.count(), 1);
    EXPECT_TRUE(file.read(1).value().startsWith("alt"));
}

TEST(ValueList, WritesTextsNumbersAndEmptyValues)
{
    // With a decimal comma, 2.5 would fall into two values. The default locale holds for the whole
    // process, so it is set back below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A null value leaves nothing between the commas, an empty text leaves a pair of quotes.
    EXPECT_EQ(formatValueList({40, QStringLiteral("C:\\a"), QVariant(), 2.5, -3, QStringLiteral("")}),
              QByteArray("40,\"C:\\a\",,2.5,-3,\"\"\r\n"));
    QLocale::setDefault(QLocale::c());
}

TEST(ValueList, ReadsValuesInOrder)
{
    const QVariantList v = parseValueList("40, \"x, y\" ,,2.5,\"kontinuierlich\",\r\n");
    // The comma inside the quotes separates nothing, while the last one opens a sixth, empty
    // value.
    ASSERT_EQ(v.size(), 6);
    EXPECT_EQ(v[0].toDouble(), 40);
    EXPECT_EQ(v[1].toString(), "x, y");
    EXPECT_TRUE(isEmptyValue(v[2]));
    EXPECT_EQ(v[3].toDouble(), 2.5);
    EXPECT_EQ(v[4].toString(), "kontinuierlich");
    EXPECT_TRUE(isEmptyValue(v[5]));
    EXPECT_TRUE(isEmptyValue(valueAt(v, 9)));
}

TEST(ValueList, QuotesInsideTextsAreDoubled)
{
    const QVariantList values {1, QStringLiteral("a\"b"), QStringLiteral("\""), 2, QStringLiteral("x")};
    const QByteArray line = formatValueList(values);
    // A text of one quote becomes four: two around it and the quote doubled.
    EXPECT_EQ(line, QByteArray("1,\"a\"\"b\",\"\"\"\",2,\"x\"\r\n"));
    const QVariantList back = parseValueList(line);
    ASSERT_EQ(back.size(), 5);
    EXPECT_EQ(back[1].toString(), "a\"b");
    EXPECT_EQ(back[2].toString(), "\"");
    EXPECT_EQ(back[3].toDouble(), 2);
    EXPECT_EQ(back[4].toString(), "x");
}
