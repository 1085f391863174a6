// The length of an MP3 whose first frame tells no frame count: the bit rate of its first frames says little
// of a VBR stream, so its frame headers are walked, on the window's thread no further than a bound.
#include "tag_files.h"
#include "support/audio_fixtures.h"
#include "tags/clsAudioGenie.h"

#include <thread>

namespace sonavi {
namespace {

qint32 durationMillis(const QString& path)
{
    clsAudioGenie tags;
    return tags.AUDIOAnalyzeFile(path) == 1 ? tags.AUDIOGetDurationMillis() : -1;
}

qint32 durationMillisOnAnotherThread(const QString& path)
{
    qint32 ms = -1;
    std::thread([&] { ms = durationMillis(path); }).join();
    return ms;
}

TEST(MpegLength, AVbrStreamWithoutAFrameCountIsAsLongAsItsFrames)
{
    const QString path = QDir::homePath() + QStringLiteral("/vbr.mp3");
    ASSERT_TRUE(test::makeVbrMp3WithoutFrameCount(path));
    // The encoder's delay and padding stay: without its own header the file cannot tell them.
    EXPECT_NEAR(durationMillis(path), 20000, 100);
    EXPECT_NEAR(durationMillisOnAnotherThread(path), 20000, 100);

    // The same stream many times over, longer than the window's thread walks: there the part walked gives
    // the length of the rest; another thread walks it all.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray once = file.readAll();
    ASSERT_FALSE(once.startsWith("ID3"));
    const int copies = int((qint64(48) << 20) / once.size()) + 1;

    // Bytes that break the stream are passed over as a player passes them (the frame they cut is lost), and
    // the tags behind it end it.
    QByteArray id3v1("TAG", 3);
    id3v1 += QByteArray(125, 'x');
    const std::pair<const char*, QByteArray> kept[] = {
        {"junk in the middle", once.left(once.size() / 2) + QByteArray(3000, 'j') + once.mid(once.size() / 2)},
        {"an ID3v1 tag at the end", once + id3v1}};
    for (const auto& [name, bytes] : kept)
        EXPECT_NEAR(durationMillisOnAnotherThread(test::writeFile(QStringLiteral("kept.mp3"), bytes)), 20000, 100)
            << name;

    const QString longPath = test::writeFile(QStringLiteral("long.mp3"), once.repeated(copies));
    ASSERT_FALSE(longPath.isEmpty());
    const qint64 whole = qint64(durationMillisOnAnotherThread(path)) * copies;
    EXPECT_NEAR(durationMillisOnAnotherThread(longPath), whole, copies);
    const qint64 before = test::bytesRead();
    EXPECT_NEAR(durationMillis(longPath), whole, whole / 50);
    EXPECT_LT(test::bytesRead() - before, qint64(once.size()) * copies * 3 / 4) << "the window's thread walked it all";
}

} // namespace
} // namespace sonavi
