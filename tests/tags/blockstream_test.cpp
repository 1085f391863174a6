// The block-reading stream answers every read, seek and length as TagLib's own file stream does.
#include "platform/tags/blockstream.h"

#include "platform/tags/tagfile.h"
#include "support/failing_read.h"
#include "support/tag_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <taglib/tfilestream.h>

namespace sonavi::platform::tags {
namespace {

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(7);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// Random seeks and reads of stream and of expected answer alike; each open reads on a budget of its own,
// which these steps would spend, so the stream is opened anew now and then.
void expectSameReads(const std::function<std::unique_ptr<BlockReadStream>()>& open, TagLib::FileStream& expected,
                     qsizetype size)
{
    auto stream = open();
    ASSERT_TRUE(stream->isOpen());
    EXPECT_TRUE(stream->readOnly());
    EXPECT_EQ(stream->length(), expected.length());

    QRandomGenerator random(static_cast<quint32>(size + 1));
    const long block = BlockReadStream::BlockSize;
    for (int step = 0; step < 3000; ++step) {
        if (step % 200 == 199) {
            stream = open();
            stream->seek(expected.tell());
        }
        // Seeks from every end, before the start and past the end; reads that cross blocks, long ones,
        // and reads past the end.
        const long offset = static_cast<long>(random.bounded(-static_cast<int>(block), static_cast<int>(size + block)));
        const auto where = static_cast<TagLib::IOStream::Position>(random.bounded(3));
        const long from = where == TagLib::IOStream::End ? -std::abs(offset) : offset;
        expected.seek(from, where);
        stream->seek(from, where);
        ASSERT_EQ(stream->tell(), expected.tell()) << size << " seek " << from << " from " << where;
        const unsigned long length = random.bounded(4) == 0 ? random.bounded(static_cast<int>(3 * block)) : random.bounded(5000);
        ASSERT_EQ(stream->readBlock(length), expected.readBlock(length)) << size << " read " << length;
        ASSERT_EQ(stream->tell(), expected.tell());
    }
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

TEST(BlockReadStream, ReadsAndSeeksAsTheFileStreamDoes)
{
    QTemporaryDir dir;
    // Shorter than a block, exactly one, and several with a short last one.
    for (const qsizetype size : {qsizetype(0), qsizetype(1000), qsizetype(BlockReadStream::BlockSize),
                                 qsizetype(BlockReadStream::BlockSize * 5 + 123)}) {
        const QByteArray name = QFile::encodeName(writeFile(dir, QStringLiteral("f%1.bin").arg(size), noise(size)));
        TagLib::FileStream expected(name.constData(), true);
        expectSameReads([&name] { return std::make_unique<BlockReadStream>(name); }, expected, size);
    }
}

// A file with a part left out reads as the file without those bytes: at its start, in its middle across
// blocks, and at its end.
TEST(BlockReadStream, APartLeftOutReadsAsTheFileWithoutIt)
{
    QTemporaryDir dir;
    const qsizetype size = BlockReadStream::BlockSize * 5 + 123;
    const QByteArray bytes = noise(size);
    const QByteArray name = QFile::encodeName(writeFile(dir, QStringLiteral("whole.bin"), bytes));
    for (const auto& [from, to] : {std::pair<long, long>(0, 5000), std::pair<long, long>(20000, 50000),
                                   std::pair<long, long>(long(size) - 3000, long(size))}) {
        const QByteArray without = bytes.left(from) + bytes.mid(to);
        const QByteArray expectedName =
            QFile::encodeName(writeFile(dir, QStringLiteral("without%1.bin").arg(from), without));
        TagLib::FileStream expected(expectedName.constData(), true);
        SCOPED_TRACE(from);
        expectSameReads(
            [&name, from, to] {
                auto stream = std::make_unique<BlockReadStream>(name);
                // What was read before is kept no longer.
                stream->seek(from);
                stream->readBlock(100);
                stream->leaveOut(from, to);
                return stream;
            },
            expected, without.size());
    }
}

TEST(BlockReadStream, AMissingFileAndAFolderYieldNothing)
{
    QTemporaryDir dir;
    BlockReadStream missing(QFile::encodeName(dir.filePath(QStringLiteral("fehlt.mp3"))));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.readBlock(10).isEmpty());

    BlockReadStream folder(QFile::encodeName(dir.path()));
    EXPECT_EQ(folder.length(), 0);
    EXPECT_TRUE(folder.readBlock(10).isEmpty());
}

// A read that storage refuses (a failing disk) at the file's start, in its middle or in its last bytes, where the
// ID3v1 tag lies: the file counts as unreadable, never as one with the tags TagLib made of the rest.
TEST(BlockReadStreamFailure, ARefusedReadMakesTheFileUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("titel.mp3");
    ASSERT_TRUE(test::makeMp3(path, 44100, 2, {"--tt", "Titel", "--add-id3v2"}, 5.0));
    const qint64 size = QFileInfo(path).size();
    TagError error = TagError::None;
    ASSERT_NE(TagFile::open(path, TagFile::Mode::Read, &error), nullptr);
    for (const qint64 at : {qint64(0), size / 2, size - 100}) {
        SCOPED_TRACE(at);
        const test::FailingRead bad(path, at);
        error = TagError::None;
        EXPECT_EQ(TagFile::open(path, TagFile::Mode::Read, &error), nullptr);
        EXPECT_EQ(error, TagError::FileUnreadable);
    }
}

} // namespace
} // namespace sonavi::platform::tags
