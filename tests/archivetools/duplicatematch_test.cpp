// The file-name matching against a plain "the folded path contains the folded name", over names made to
// meet the index's edges: names shorter than, as long as and longer than the hashed letters, many names
// that share a long beginning, names inside folder parts or twice in one path, and an empty name.
#include "archivetools/duplicatematch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace sonavi::test {
namespace {

std::vector<qint64> DuplicateMatchPlainGroup(const std::vector<DuplicateRecord>& records, size_t r)
{
    const std::u32string name = foldedText(FileNameOnly(records[r].pfad));
    std::vector<qint64> out;
    for (const DuplicateRecord& other : records)
        if (!other.pfad.isNull() && foldedText(other.pfad).find(name) != std::u32string::npos)
            out.push_back(other.nr);
    return out;
}

TEST(DuplicateMatching, FileNamesAsAPlainContainsCheck)
{
    // Pieces whose joins make names that contain each other; Σ/σ and a letter outside the basic plane fold
    // beyond the first 256 characters.
    const QStringList pieces = {"a", "B", "ä", "Ä", "ab", "abcdefg", "abcdefgh", "ABCDEFGHI", "Σσ", "\U00010400", " ", ".mp3", "%_"};
    std::mt19937 random(4711);
    std::vector<DuplicateRecord> records;
    const auto add = [&records](const QString& path) {
        records.push_back({static_cast<qint64>(records.size() + 1), path, {}, {}});
    };
    for (int i = 0; i < 300; ++i) {
        QString name;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < count; ++k)
            name += pieces[static_cast<qsizetype>(random() % pieces.size())];
        // Folders of a shared name, and folders whose name is a file name of another record.
        const QString folder = i % 3 == 0 ? QStringLiteral("/m/x") : QStringLiteral("/m/") + pieces[i % pieces.size()];
        add(folder + u'/' + name);
    }
    // Many names that begin alike, so that they branch into a tree well past the hashed letters.
    for (int i = 0; i < 40; ++i)
        add(QStringLiteral("/v/Various Artists - %1.mp3").arg(i % 20 == 0 ? QString() : QString::number(i * 37)));
    add(QStringLiteral("/m/ab/abab ab.mp3")); // a name twice in one path, once in its folder
    add(QStringLiteral("/m/leer/"));          // an empty name: every path contains it
    add(QStringLiteral("\\w\\ab.mp3"));
    records.push_back({static_cast<qint64>(records.size() + 1), QString(), {}, {}}); // no path

    const DuplicateMatcher matcher(records, DuplicateOption::FileNames);
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r].pfad.isNull()) {
            EXPECT_EQ(matcher.groupOf(static_cast<int>(r)), -1);
            continue;
        }
        std::vector<qint64> got;
        for (int member : matcher.members(matcher.groupOf(static_cast<int>(r))))
            got.push_back(records[static_cast<size_t>(member)].nr);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, DuplicateMatchPlainGroup(records, r)) << records[r].pfad.toStdString();
    }
}

} // namespace
} // namespace sonavi::test
