// A title whose storage fails (EIO), or whose reads find the end before the size the file had at its open (a file cut
// while it is read, a share that answers short), at its start, in its middle or in its last block, under each tool
// that reads a file block by block and under a deck: none reports success or suggests anything from what it read,
// and an earlier file stays byte for byte.
#include "decks/clock_fixture.h"

#include "cd/CdRipper.h"
#include "core/leftovernote.h"
#include "core/workerloop.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/wavwriter.h"
#include "support/events_until.h"
#include "support/failing_read.h"
#include "support/file_bytes.h"
#include "tageditor/bpmdetection.h"

#include <QFileInfo>
#include <QPointer>
#include <QSlider>
#include <future>

namespace sonavi::test {
namespace {

class ReadFailure : public ClockTest {
protected:
    // A FLAC that hardly compresses, so that it is read in several blocks after its open, and loud enough for a
    // gain step of +1 of its own.
    QString makeTitle(const QString& name, double seconds)
    {
        Pcm pcm = wobble(seconds);
        for (qint16& s : pcm.samples)
            s = qint16(std::clamp(int(s) * 8 / 5, -32767, 32767));
        const QString path = testSettings().DataFolder + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFlac(path, pcm, false));
        return path;
    }

    // A WAV of the same sound, for an encoder.
    QString makeWav(const QString& name, double seconds)
    {
        const QString path = testSettings().DataFolder + QLatin1Char('/') + name;
        EXPECT_TRUE(writeWav(path, wobble(seconds)));
        return path;
    }

    // A case whose file never failed shows nothing.
    static QStringList metTheFailure(const FailingRead& bad)
    {
        return bad.failures() > 0 ? QStringList() : QStringList {"the file never failed"};
    }

    // The export to out/x.wav over an earlier file (or none): what went wrong.
    QStringList exportFaults(const QString& title, qint64 at, bool earlier, FailingRead::How how)
    {
        QTemporaryDir out;
        const QString target = out.filePath("x.wav");
        const QByteArray earlierBytes = "RIFF, an earlier whole export";
        if (earlier) {
            QFile file(target);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlierBytes) == earlierBytes.size());
        }
        const FailingRead bad(title, at, how);
        fakes.dialogs.asked.clear();
        QPointer<frmWriteWave> window = frmWriteWave::create(nullptr);
        std::optional<bool> converted;
        QObject::connect(window, &frmWriteWave::KonvertierungFertig, [&] { converted = window->converted(); });
        window->start(title, target);
        window->Timer1_Timer();
        EXPECT_TRUE(processEventsUntil([&] { return converted.has_value(); }));
        QStringList faults = metTheFailure(bad);
        if (converted.value_or(false))
            faults << "the export reports success";
        if (fakes.dialogs.asked.isEmpty())
            faults << "the export says nothing";
        const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        if (left != (earlier ? QStringList {"x.wav"} : QStringList {}))
            faults << "the export left " + left.join(' ');
        if (earlier && fileBytes(target) != earlierBytes)
            faults << "the earlier x.wav was replaced";
        return faults;
    }

    QStringList loudnessFaults(const QString& title, qint64 at, FailingRead::How how)
    {
        const FailingRead bad(title, at, how);
        fakes.dialogs.asked.clear();
        frmGain window(nullptr, QStringLiteral("/usr/bin/mp3gain"));
        window.setPath(title);
        window.Timer3->stop();
        window.cmdAnalyse_Click();
        EXPECT_TRUE(processEventsUntil([&window] { return window.isEnabled(); }));
        QStringList faults = metTheFailure(bad);
        if (window.Slider1->value() != 0 || window.Command1->isEnabled())
            faults << QStringLiteral("the scan recommends %1").arg(window.Slider1->value());
        if (fakes.dialogs.asked.isEmpty())
            faults << "the scan says nothing";
        return faults;
    }

    QStringList tempoFaults(const QString& title, qint64 at, FailingRead::How how)
    {
        const FailingRead bad(title, at, how);
        TempoDetection detection;
        std::optional<TempoDetection::Opened> opened;
        detection.open(title, [&opened](TempoDetection::Opened o) { opened = o; });
        EXPECT_TRUE(processEventsUntil([&opened] { return opened.has_value(); }));
        if (opened != TempoDetection::Opened::Ok)
            return {}; // the editor says that the file does not open
        bool found = false;
        bool unreadable = false;
        QObject::connect(&detection, &TempoDetection::finished, [&found] { found = true; });
        QObject::connect(&detection, &TempoDetection::unreadable, [&unreadable] { unreadable = true; });
        detection.start(0, detection.lengthSeconds());
        EXPECT_TRUE(processEventsUntil([&detection] { return !detection.running(); }));
        QStringList faults = metTheFailure(bad);
        if (found)
            faults << QStringLiteral("the detection found %1 BPM").arg(detection.bpm());
        if (!unreadable)
            faults << "the detection says nothing";
        return faults;
    }

    // The rip's copy of a track into its WAV, here a stream of the title in place of a disc's.
    QStringList ripCopyFaults(const QString& title, qint64 at, FailingRead::How how)
    {
        const FailingRead bad(title, at, how);
        QTemporaryDir data;
        const QString wav = data.filePath("track.wav");
        // On a worker, as the ripper copies.
        const bool copied = std::async(std::launch::async, [&] {
                                WaveFileWriter writer;
                                if (!writer.useSource(audio::StreamCreateFile(false, title, 0, 0, audio::kStreamDecode)))
                                    return false; // "Kann Titel nicht auslesen!"
                                LeftoverNote note(data.path());
                                WorkerTicket ticket;
                                return writer.openTarget(wav, nullptr) && copyTrackToWav(writer, note, wav, ticket);
                            }).get();
        QStringList faults = metTheFailure(bad);
        if (copied)
            faults << "the copy reports success";
        if (QFileInfo::exists(wav))
            faults << "the copy left its WAV";
        return faults;
    }

    // Player 1 plays the title with continuous play on, until its deck no longer plays.
    QStringList deckFaults(const QString& title, qint64 at, FailingRead::How how)
    {
        const FailingRead bad(title, at, how);
        lists.rows[1] = {{QStringLiteral("T1"), QStringLiteral("A1"), title},
                         {QStringLiteral("T2"), QStringLiteral("A2"), title}};
        continuousPlay(true);
        int ended = 0;
        int nextAsked = 0;
        Deck& deck = player(1);
        const auto endSeen = QObject::connect(&deck, &Deck::titleEnded, [&ended] { ++ended; });
        const auto nextSeen = QObject::connect(&deck, &Deck::nextTitleAsked, [&nextAsked] { ++nextAsked; });
        lists.selected[1] = 1;
        tr->playButton(1);
        settle();
        EXPECT_TRUE(processEventsUntil([&] {
            tick();
            return deck.DeckState() != StreamState::Playing;
        }));
        QObject::disconnect(endSeen);
        QObject::disconnect(nextSeen);
        QStringList faults = metTheFailure(bad);
        if (ended || nextAsked)
            faults << "the deck ended the title as a whole one";
        if (audio::ChannelIsActive(deck.Stream()) != audio::kActiveStopped)
            faults << "the deck plays on";
        return faults;
    }
};

TEST_F(ReadFailure, NoToolNorDeckTakesAFailedReadForTheEnd)
{
    const QString title = makeTitle("titel.flac", 10);
    const QString shortTitle = makeTitle("kurz.flac", 3);
    const QString oggTitle = testSettings().DataFolder + QStringLiteral("/titel.ogg");
    ASSERT_TRUE(encodeOgg(makeWav("titel.wav", 10), oggTitle));
    const struct {
        const char* name;
        FailingRead::How how;
    } failures[] = {{"EIO", FailingRead::How::Error}, {"early end", FailingRead::How::EarlyEnd}};
    for (const auto& failure : failures) {
        for (const char* where : {"start", "middle", "last block"}) {
            // The last block: the file's last byte, for a deck the reading layer's last block (64 KiB), since a
            // deck ends a title that plays within a quarter second of its end.
            const auto at = [where](const QString& path, qint64 lastBlock = 1) {
                const qint64 size = QFileInfo(path).size();
                return QByteArray(where) == "start"    ? 0
                       : QByteArray(where) == "middle" ? size / 2
                                                       : size - lastBlock;
            };
            const struct {
                const char* tool;
                std::function<QStringList()> faults;
            } tools[] = {
                {"WAV export over x.wav", [&] { return exportFaults(title, at(title), true, failure.how); }},
                {"WAV export", [&] { return exportFaults(title, at(title), false, failure.how); }},
                {"loudness scan", [&] { return loudnessFaults(title, at(title), failure.how); }},
                {"loudness scan of an Ogg", [&] { return loudnessFaults(oggTitle, at(oggTitle), failure.how); }},
                {"tempo detection", [&] { return tempoFaults(title, at(title), failure.how); }},
                {"rip copy", [&] { return ripCopyFaults(title, at(title), failure.how); }},
                {"deck", [&] { return deckFaults(shortTitle, at(shortTitle, 65536), failure.how); }},
            };
            for (const auto& tool : tools) {
                const QStringList faults = tool.faults();
                EXPECT_TRUE(faults.isEmpty()) << tool.tool << ", " << failure.name << ", " << where << ": "
                                              << faults.join("; ").toStdString();
            }
        }
    }
}

} // namespace
} // namespace sonavi::test
