// Titles reach the decks through the loader beside the window: the window goes on while a file is slow
// to open, a file that never opens starts no title at the deadline, a newer start on a deck supersedes an
// older one, and the format fields name every sound the decks play.
#include "scan_fixture.h"

#include "automation/wishlist.h"
#include "decks/titleformat.h"
#include "decks/titleloader.h"
#include "decks/wishstart.h"
#include "platform/audio/decoder.h"
#include "support/events_until.h"
#include "support/hostiletagfiles.h"
#include "support/stalled_open.h"

#include <QTimer>
#include <sndfile.h>
#include <vector>

namespace sonavi::test {
namespace {

class TitleLoading : public ScanTest {
protected:
    // The ways a title reaches a deck, on lists of two rows each: the deck, and the rows tried when none will play.
    struct Way {
        const char* name;
        int deck;
        std::function<void()> start;
        int rowsTried;
    };
    std::vector<Way> waysIntoADeck()
    {
        testSettings().CrossfadeMode = "Fade-CrossOver";
        return {
            {"Play, a double click", 1, [this] { lists.selected[1] = 1; transport().playSelected(1); }, 1},
            {"the next-title button, continuous play", 2, [this] { player(2).askNextTitle(); }, 1},
            {"the automatic mix", 2, [this] { transport().nextSong(1); }, 2},
            {"the wish list", 1,
             [this] { playWishOnPlayer1(*controls, nullptr, WishPlay {"Gast", "A1", "T1", lists.rows[1][0].path}); }, 1},
            {"Titel anspielen", 1, [this] { lists.active = 1; TitelAnspielen_Click(*scan); }, 1},
        };
    }
};

// The worker of a load stands in the stand-in open. A look at the row's file beside the window comes first, and
// its answer reaches the window queued.
bool opened(const StalledOpen& open)
{
    return deliverQueuedCallsUntil([&open] { return open.opens() > 0; }) && open.opens() == 1;
}

TEST_F(TitleLoading, ATitleSlowToOpenPlaysOnceItAnswersWhileTheWindowGoesOn)
{
    StalledOpen slow(audio::kOpenDeadline, kPlaysOnFrames);
    deckSet().loader().setOpen(slow.open(), slow.deadline());
    fillList(1, 1);
    lists.selected[1] = 1;
    transport().playSelected(1);
    EXPECT_EQ(player(1).DeckState(), StreamState::Stopped) << "nothing waits for the file";
    // Only the window's own event loop lets the file answer: a window that waited would not.
    QTimer::singleShot(300, &deckSet(), [&slow] { slow.release(); });
    EXPECT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); }));
    EXPECT_EQ(slow.opens(), 1);
    EXPECT_NE(player(1).Stream(), 0u);
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(controls->LSong[1]->text(), "T1");
}

TEST_F(TitleLoading, ANewerStartOnADeckSupersedesTheOlderOne)
{
    StalledOpen slow(audio::kOpenDeadline);
    deckSet().loader().setOpen(slow.open(), slow.deadline());
    const QStringList paths = fillList(1, 2);
    QStringList started;
    QObject::connect(&player(1), &Deck::titleStarted, &deckSet(), [&started](const StartedTitle& t) { started << t.path; });
    lists.selected[1] = 1;
    transport().playSelected(1);
    ASSERT_TRUE(opened(slow));

    deckSet().loader().setOpen(audio::openDecoder);
    lists.selected[1] = 2;
    transport().playSelected(1);
    // The newer load answers while the older one still stands in its open.
    settle();
    EXPECT_EQ(started, QStringList({paths[1]}));
    slow.release();
    settle();
    EXPECT_TRUE(slow.waitUntilFreed(1)) << "the older load's sound is dropped and freed";
    EXPECT_EQ(started, QStringList({paths[1]}));
    EXPECT_EQ(player(1).Path(), paths[1]);
    EXPECT_EQ(controls->LSong[1]->text(), "T2");
}

// Every way a title reaches a deck loads it beside the window: the deck starts only once the load answers.
TEST_F(TitleLoading, EveryWayIntoADeckGoesThroughTheLoader)
{
    for (const Way& way : waysIntoADeck()) {
        SCOPED_TRACE(way.name);
        fillList(1, 2);
        fillList(2, 2);
        lists.red[2] = QList<bool>(2, false);
        StalledOpen slow(audio::kOpenDeadline, kPlaysOnFrames);
        deckSet().loader().setOpen(slow.open(), slow.deadline());
        player(way.deck).freeStream();
        player(way.deck).setDeckState(StreamState::Stopped);
        way.start();
        ASSERT_TRUE(opened(slow));
        EXPECT_TRUE(deckSet().loader().loading(way.deck));
        EXPECT_NE(player(way.deck).DeckState(), StreamState::Playing);
        slow.release();
        settle();
        EXPECT_EQ(player(way.deck).DeckState(), StreamState::Playing);
        StopScan(*scan);
    }
}

// A file that answers its look but then stands still in its open past the read's deadline (a share that stops
// between the two) starts no title, whichever way it came: the deck lets the title before go, shows none of this
// one and announces nothing (no charts count, no cover); the automatic mix passes on to the next row.
TEST_F(TitleLoading, NoWayTakesAReadPastItsDeadlineForAStartedTitle)
{
    for (const Way& way : waysIntoADeck()) {
        SCOPED_TRACE(way.name);
        fillList(1, 2);
        fillList(2, 2);
        lists.red[2] = QList<bool>(2, false);
        lists.selected[1] = 2;
        transport().playSelected(1);
        lists.selected[2] = 2;
        transport().playSelected(2);
        settle();
        QStringList started;
        const QMetaObject::Connection announced = QObject::connect(
            &player(way.deck), &Deck::titleStarted, &deckSet(), [&started](const StartedTitle& t) { started << t.title; });
        StalledOpen stalled;
        deckSet().loader().setOpen(stalled.open(), stalled.deadline());
        way.start();
        EXPECT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); })) << "the deadline";
        // A busy machine may reach an open only after its deadline ran out: wait for the opens themselves.
        EXPECT_TRUE(stalled.waitUntilOpened(way.rowsTried));
        EXPECT_EQ(stalled.opens(), way.rowsTried);
        EXPECT_TRUE(started.isEmpty()) << started.join(' ').toStdString();
        EXPECT_EQ(player(way.deck).Stream(), 0u) << "the title before is let go";
        EXPECT_FALSE(player(way.deck).sounds());
        EXPECT_EQ(controls->LSong[way.deck]->text(), "");
        EXPECT_EQ(controls->LArtist[way.deck]->text(), "Datei nicht gefunden");
        EXPECT_EQ(controls->lblFormat[way.deck]->text(), "") << "nothing of the title before";
        EXPECT_EQ(controls->lblbitrate[way.deck]->text(), "");
        QObject::disconnect(announced);
        StopScan(*scan);
        stalled.release();
    }
}

// A playable MP3 followed by a gigabyte of zeros (preallocated, half downloaded) plays its three seconds and
// shows its bitrate: its load answers with what the file holds, not at the deadline.
TEST_F(TitleLoading, AnMp3FollowedByAGigabyteOfZerosPlaysItsSeconds)
{
    const QString path = testSettings().DataFolder + QStringLiteral("/nullen.mp3");
    ASSERT_TRUE(writeMp3WithZeroTail(path, qint64(1) << 30));
    lists.rows[1] = {{"Titel", "Band", path}};
    lists.selected[1] = 1;
    transport().playSelected(1);
    EXPECT_TRUE(processEventsUntil([this] { return !deckSet().loader().busy(); }));
    EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
    EXPECT_EQ(controls->lblFormat[1]->text(), "MP3");
    EXPECT_EQ(controls->lblbitrate[1]->text(), "128");
    // The length counted beside the deck replaces the estimate, on a busy machine after the load has answered.
    EXPECT_TRUE(processEventsUntil([this] { return player(1).lengthSeconds() == 3; })) << player(1).lengthSeconds();
}

// A sound file of libsndfile's kinds, of a second.
bool writeSound(const QString& path, int format, int rate, int channels)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!out)
        return false;
    std::vector<short> samples(std::size_t(rate * channels), 1000);
    const bool written = sf_write_short(out, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    return sf_close(out) == 0 && written;
}

// The sounds the tag library does not read show their own name and the bitrate they have, or none.
TEST_F(TitleLoading, EverySoundThatPlaysShowsItsOwnFormatAndBitrate)
{
    const QString folder = testSettings().DataFolder;
    const struct Case {
        const char* file;
        int format; // 0: a tracker module
        int rate;
        int channels;
        const char* caption;
        std::optional<int> kbps;
    } cases[] = {
        {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, "AIFF", 1411},
        {"a.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 1, "AIFF", 529},
        {"a.8svx", SF_FORMAT_SVX | SF_FORMAT_PCM_S8, 8000, 1, "8SVX", 64},
        {"a.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, "OPUS", std::nullopt},
        {"a.mod", 0, 0, 0, "MOD", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.file);
        ASSERT_TRUE(c.format ? writeSound(path, c.format, c.rate, c.channels) : writeModule(path, 64));
        lists.rows[1] = {{"Titel", "Band", path}};
        lists.selected[1] = 1;
        transport().playSelected(1);
        settle();
        EXPECT_EQ(player(1).DeckState(), StreamState::Playing);
        EXPECT_EQ(controls->lblFormat[1]->text(), c.caption);
        if (c.format == (SF_FORMAT_OGG | SF_FORMAT_OPUS))
            EXPECT_GT(controls->lblbitrate[1]->text().toInt(), 0) << "what the file averages";
        else
            EXPECT_EQ(controls->lblbitrate[1]->text(), c.kbps ? QString::number(*c.kbps) : QString());
    }
}

// The bytes of a literal, its zeros included.
template <std::size_t N>
QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

TEST(TitleFormat, TheContainerNamesItsSound)
{
    const auto at = [](qsizetype offset, QByteArrayView magic) {
        QByteArray head(1084, '\0');
        head.replace(offset, magic.size(), magic.toByteArray());
        return head;
    };
    const struct Case {
        QByteArray head;
        const char* name;
    } cases[] = {
        {at(0, raw("RIFF\0\0\0\0WAVE")), "WAV"},
        {at(0, raw("RF64\0\0\0\0WAVE")), "WAV"},
        {at(0, raw("FORM\0\0\0\0AIFC")), "AIFF"},
        {at(0, raw("FORM\0\0\0\0" "16SV")), "16SV"},
        {at(0, raw("FORM\0\0\0\0ILBM")), ""},
        {at(0, "fLaC"), "FLAC"},
        {at(0, QByteArray("OggS", 4) + QByteArray(22, '\0') + QByteArray("\x01\x13OpusHead", 10)), "OPUS"},
        {at(0, QByteArray("OggS", 4) + QByteArray(22, '\0') + QByteArray("\x01\x33\x7F" "FLAC", 7)), "FLAC"},
        {at(0, QByteArray("OggS", 4) + QByteArray(22, '\0') + QByteArray("\x01\x1E\x01vorbis", 9)), "OGG"},
        {at(0, "Extended Module: Lied"), "XM"},
        {at(0, "IMPMLied"), "IT"},
        {at(44, "SCRM"), "S3M"},
        {at(1080, "M.K."), "MOD"},
        {at(1080, "8CHN"), "MOD"},
        {at(1080, "16CH"), "MOD"},
        {at(0, "\xFF\xFB\x90\x00"), "MP3"},
        {at(0, "Einkaufsliste"), ""},
        {QByteArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(containerName(c.head), QLatin1String(c.name)) << c.head.left(16).toHex().toStdString();
    EXPECT_EQ(averageKbps(176400 + 44, 44100, 44100), 1411);
    EXPECT_EQ(averageKbps(1000, 0, 44100), std::nullopt);
}

} // namespace
} // namespace sonavi::test
