// The writing beside the caller: every byte handed over lands in its order, across the thread's chunks, and a
// write that fails is told to the caller and stops the rest.
#include "core/writebehind.h"
#include "support/filesizelimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <vector>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Hands over total bytes of a counting pattern in pieces of the given sizes, taken in turn; false at the first
// refusal.
bool handOver(WriteBehind& behind, qint64 total, QByteArray& handed, const std::vector<qint64>& pieces)
{
    for (size_t turn = 0; handed.size() < total; ++turn) {
        const qint64 size = std::min(pieces[turn % pieces.size()], total - handed.size());
        char* room = behind.room(size + 7); // more room than is used, as a decode that gives less
        for (qint64 i = 0; i < size; ++i)
            room[i] = char((handed.size() + i) * 31 / 7);
        handed.append(room, size);
        if (!behind.add(size))
            return false;
    }
    return true;
}

} // namespace

TEST(WriteBehind, EveryByteLandsInItsOrderBehindWhatTheFileHeld)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("out"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(file.write("head"), 4);
    QByteArray handed;
    {
        WriteBehind behind(file);
        // 20 MB: many chunks, more than the thread may be behind; sizes that never meet a chunk's edge evenly.
        ASSERT_TRUE(handOver(behind, 20'000'003, handed, {20000, 1, 65537, 0, 1 << 20}));
        EXPECT_EQ(behind.finish(), 0);
        EXPECT_EQ(behind.finish(), 0) << "a second finish only answers again";
    }
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written.size(), 4 + handed.size());
    EXPECT_TRUE(written == "head" + handed);
}

TEST(WriteBehind, AFailedWriteIsToldAndStopsTheRest)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("out"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QByteArray handed;
    {
        const test::FileSizeLimit limit(3 << 20);
        WriteBehind behind(file);
        // A refusal comes at a later piece, or at the latest from finish().
        handOver(behind, 40 << 20, handed, {20000});
        EXPECT_LT(handed.size(), 40 << 20) << "the caller heard of the failure before it handed over everything";
        EXPECT_EQ(behind.finish(), EFBIG);
    }
    EXPECT_LE(file.size(), 3 << 20);
}

TEST(WriteBehind, LettingItGoUnfinishedDropsWhatIsQueued)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("out"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QByteArray handed;
    {
        WriteBehind behind(file);
        ASSERT_TRUE(handOver(behind, 6 << 20, handed, {1 << 20}));
    }
    EXPECT_LE(file.size(), handed.size());
    EXPECT_EQ(file.write("x"), 1) << "the file is the caller's again";
}
