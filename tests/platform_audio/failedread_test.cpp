// A file whose storage fails (EIO) partway, or whose reads find the end before the size the file had at its open (a
// file cut while it is read): every decoder and stream tells that apart from the file's end.
#include "audio_test_support.h"

#include "support/failing_read.h"

#include <QFileInfo>
#include <sndfile.h>

namespace sonavi::test {
namespace {

using namespace sonavi::audio;

class FailedRead : public AudioTest {
protected:
    // Ten seconds that hardly compress, so that every file is read in several blocks after its open.
    QString file(const QString& kind)
    {
        if (kind != "flac")
            return make("bad_" + kind, wobble(10.0), kind);
        const QString path = dir_.filePath("bad.flac");
        EXPECT_TRUE(writeFlac(path, wobble(10.0), false));
        return path;
    }
};

// Both ways a read goes wrong before the file's end.
const struct {
    const char* name;
    FailingRead::How how;
} kFailures[] = {{"EIO", FailingRead::How::Error}, {"early end", FailingRead::How::EarlyEnd}};

// Decoded through to where it stops: the last answer of read() (0 at the end, -1 for a failed read).
int decodeToTheStop(Decoder& decoder, qint64* frames)
{
    std::vector<qint16> block(std::size_t(4096) * std::size_t(decoder.channels()));
    int n = 0;
    while ((n = decoder.read(block.data(), 4096)) > 0)
        *frames += n;
    return n;
}

TEST_F(FailedRead, EveryDecoderSaysSoInsteadOfEnding)
{
    for (const char* kind : {"wav", "flac", "mp3", "ogg"}) {
        const QString path = file(kind);
        const qint64 size = QFileInfo(path).size();
        const std::unique_ptr<Decoder> whole = openDecoder(path);
        ASSERT_NE(whole, nullptr) << kind;
        qint64 wholeFrames = 0;
        ASSERT_EQ(decodeToTheStop(*whole, &wholeFrames), 0) << kind;
        const struct {
            const char* where;
            qint64 at;
        } places[] = {{"start", 0}, {"middle", size / 2}, {"last block", size - 1}};
        for (const auto& failure : kFailures) {
            for (const auto& place : places) {
                SCOPED_TRACE(std::string(kind) + ", " + failure.name + ", " + place.where);
                std::unique_ptr<Decoder> decoder;
                if (place.at == 0) { // the open itself fails
                    const FailingRead bad(path, place.at, failure.how);
                    EXPECT_EQ(openDecoder(path), nullptr);
                    continue;
                }
                decoder = openDecoder(path);
                ASSERT_NE(decoder, nullptr);
                const FailingRead bad(path, place.at, failure.how);
                qint64 frames = 0;
                EXPECT_EQ(decodeToTheStop(*decoder, &frames), -1);
                EXPECT_GT(bad.failures(), 0);
                EXPECT_LT(frames, wholeFrames);
                EXPECT_TRUE(decoder->failed());
                std::vector<qint16> block(2 * 100);
                EXPECT_EQ(decoder->read(block.data(), 100), -1) << "a failed file reads nothing more";
                EXPECT_FALSE(decoder->seek(0));
            }
        }
    }
}

// A decode stream (a tool's reading) answers -1 and still claims more; a playing stream, looped as a deck's is,
// stops where it is without going round.
TEST_F(FailedRead, AStreamStopsWithoutAnEnd)
{
    const QString path = file("flac");
    for (const auto& failure : kFailures) {
        SCOPED_TRACE(failure.name);
        const FailingRead bad(path, QFileInfo(path).size() / 2, failure.how);

        const Handle decoding = StreamCreateFile(false, path, 0, 0, kStreamDecode);
        ASSERT_NE(decoding, 0u);
        const qint64 length = StreamGetLength(decoding);
        std::vector<qint16> block(10000);
        qint32 n = 0;
        while ((n = ChannelGetData(decoding, block.data(), quint32(block.size() * 2))) > 0) {
        }
        EXPECT_EQ(n, -1);
        EXPECT_NE(ChannelIsActive(decoding), kActiveStopped) << "a tool would take the stop for the end";
        EXPECT_EQ(StreamGetLength(decoding), length);

        const Handle playing = StreamCreateFile(false, path, 0, 0, 0);
        ASSERT_NE(playing, 0u);
        ASSERT_TRUE(StreamPlay(playing, false, kLoop));
        render(playing, 2 * 10 * 44100);
        EXPECT_EQ(ChannelIsActive(playing), kActiveStopped);
        EXPECT_EQ(ChannelGetEndCount(playing), 0u);
        EXPECT_LT(ChannelGetPosition(playing), length);
        StreamFree(decoding);
        StreamFree(playing);
    }
}

} // namespace
} // namespace sonavi::test
