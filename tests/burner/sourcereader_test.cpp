// The read-ahead worker of a burn: whole sectors in source order with zeros behind each end, and a source that
// is not what the image says ends the reading where it comes.
#include "iso_fixtures.h"
#include "writer/sourcereader.h"

#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace discwright::test {
namespace {

constexpr qint64 kSector = 2048;

class SourceReaderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    BurnSource source(const QString& name, const QByteArray& content)
    {
        const QString path = makeFile(tmp.path() + "/" + name, content);
        return BurnSource {path, content.size(), std::max<qint64>(1, (content.size() + kSector - 1) / kSector)};
    }
    // What each source delivered, joined; the index of a failed source, or -1.
    static QList<QByteArray> readAllBlocks(SourceReader& reader, int sources, int& failedAt)
    {
        QList<QByteArray> out(sources);
        failedAt = -1;
        while (const SourceReader::Block* block = reader.next()) {
            if (block->failed) {
                failedAt = block->source;
                continue;
            }
            EXPECT_EQ(block->data.size() % kSector, 0u);
            out[block->source] += QByteArray(reinterpret_cast<const char*>(block->data.data()),
                                             qsizetype(block->data.size()));
        }
        return out;
    }
};

TEST_F(SourceReaderTest, DeliversEverySourceInWholeSectorsInOrder)
{
    const QList<QByteArray> contents {patternBytes(5000, 1), QByteArray(), patternBytes(4 * kSector, 2),
                                      patternBytes(3 * kSector + 1, 3)};
    QList<BurnSource> sources;
    for (int i = 0; i < contents.size(); ++i)
        sources << source(QString("s%1").arg(i), contents[i]);
    // Buffers of two sectors: the larger sources take several.
    SourceReader reader(sources, 2 * kSector, 2);
    int failedAt = 0;
    const QList<QByteArray> got = readAllBlocks(reader, int(sources.size()), failedAt);
    EXPECT_EQ(failedAt, -1);
    for (int i = 0; i < contents.size(); ++i) {
        const QByteArray padded = contents[i] + QByteArray(sources[i].sectors * kSector - contents[i].size(), '\0');
        EXPECT_EQ(got[i], padded) << i;
    }
}

TEST_F(SourceReaderTest, ASourceThatIsNotAsRecordedEndsTheReadingWhereItComes)
{
    struct Case {
        const char* what;
        std::function<void(BurnSource&)> spoil;
    };
    const Case cases[] = {
        {"missing", [](BurnSource& s) { QFile::remove(s.path); }},
        {"grown", [](BurnSource& s) { makeFile(s.path, patternBytes(s.bytes + 1)); }},
        {"shrunk", [](BurnSource& s) { makeFile(s.path, patternBytes(s.bytes - 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<BurnSource> sources {source("first", patternBytes(9000)), source("second", patternBytes(7000)),
                                   source("third", patternBytes(100))};
        c.spoil(sources[1]);
        SourceReader reader(sources, 2 * kSector, 3);
        int failedAt = -1;
        const QList<QByteArray> got = readAllBlocks(reader, 3, failedAt);
        EXPECT_EQ(failedAt, 1);
        EXPECT_EQ(got[0].size(), 5 * kSector); // what came before is whole
        EXPECT_TRUE(got[2].isEmpty());         // nothing after
    }
}

TEST_F(SourceReaderTest, EndingBeforeTheLastBlockStopsTheWorker)
{
    const QList<BurnSource> sources {source("a", patternBytes(64 * kSector)), source("b", patternBytes(10))};
    SourceReader reader(sources, kSector, 2);
    ASSERT_NE(reader.next(), nullptr);
    // The destructor returns although the worker waits for a free buffer.
}

// A share that holds the read of a source (here a pipe nobody writes yet): the host's events run while the writer
// waits for the block, stopping the wait returns at once, and the reader goes without waiting for its worker.
TEST_F(SourceReaderTest, AHeldReadLeavesTheHostAnsweringAndTheReaderGoesWithoutWaitingForIt)
{
    const QString pipe = tmp.filePath(QStringLiteral("held"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        SourceReader reader({BurnSource {pipe, 0, 1}}, kSector, 2);
        bool answered = false;
        QTimer::singleShot(0, [&] {
            answered = true;
            reader.stopWaiting();
        });
        EXPECT_EQ(reader.next(), nullptr);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(reader.cutShort());
    }
    // The worker still waits in its open; a writer lets it go, and it finds the reading stopped.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

} // namespace
} // namespace discwright::test
