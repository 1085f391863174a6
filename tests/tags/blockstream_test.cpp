// The block-reading stream answers every read, seek and length as TagLib's own file stream does.
#include "platform/tags/blockstream.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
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

TEST(BlockReadStream, ReadsAndSeeksAsTheFileStreamDoes)
{
    QTemporaryDir dir;
    // Shorter than a block, exactly one, and several with a short last one.
    for (const qsizetype size : {qsizetype(0), qsizetype(1000), qsizetype(BlockReadStream::BlockSize),
                                 qsizetype(BlockReadStream::BlockSize * 5 + 123)}) {
        const QString path = dir.filePath(QStringLiteral("f%1.bin").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise(size));
        file.close();
        const QByteArray name = QFile::encodeName(path);
        TagLib::FileStream expected(name.constData(), true);
        auto stream = std::make_unique<BlockReadStream>(name);
        ASSERT_TRUE(stream->isOpen());
        EXPECT_TRUE(stream->readOnly());
        EXPECT_EQ(stream->length(), expected.length());

        QRandomGenerator random(static_cast<quint32>(size + 1));
        const long block = BlockReadStream::BlockSize;
        for (int step = 0; step < 3000; ++step) {
            // Each open reads on a budget of its own, which these steps would spend.
            if (step % 200 == 199) {
                stream = std::make_unique<BlockReadStream>(name);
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

} // namespace
} // namespace sonavi::platform::tags
