#pragma once
// The main window with its deck controls on the "No sound" device, an archive, fake playlists, and
// titles encoded by the tests with the tags they need.

#include "archive/archive_fixture.h"

#include "app/Form1.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/charts.h"
#include "support/test_settings.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/MeterControls.h"
#include "decks/deckengine.h"
#include "decks/titleformat.h"
#include "decks/titleloader.h"
#include "decks/titlestart.h"
#include "support/data_folder.h"
#include "support/fake_deck_playlist.h"
#include "support/held_looks.h"
#include "support/tag_fixtures.h"
#include "support/events_until.h"
#include "support/title_loads.h"
#include "platform/audio/decoder.h"
#include "tags/TagAccess.h"
#include "tags/clsAudioGenie.h"

#include <QLabel>
#include <chrono>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace sonavi::test {

struct TitleTags {
    QString album;
    QString year;
    QString genre;
    QString v1comment;
    QString lyric;
    QStringList ratings; // one "MusicMatch_Preference" comment frame each
};

class TitleStartTest : public ArchiveTest {
protected:
    // The main window reads the program's settings.
    TitleStartTest() : ArchiveTest(testSettings()) {}

    void SetUp() override
    {
        ArchiveTest::SetUp();
        createArchive();
        testSettings().MetaDatPath = testSettings().DataFolder + QStringLiteral("/meta.dat");
        testSettings().MetaStatus = QStringLiteral("1103");
        testSettings().MetaAlternativ = QStringLiteral("Radio Sonavi");
        testSettings().MetaStop = QStringLiteral("Pause");
        testSettings().CrossfadeMode = QStringLiteral("Fade-CrossOver");
        testSettings().PlaybackDevice = 0;
        testSettings().EqStatus = EqualizerSwitch::Off;
        // A fresh main window brings fresh decks and mix.
        // The decks of a fresh main window work on the fake playlists in place of the window's own.
        form = std::make_unique<Form1>(testSettings(), nullptr, &lists);
        BassInit(deckSet());
        NewTagAccess();
        controls = form->deckControls();
    }
    void TearDown() override
    {
        BassFreeAll(deckSet());
        while (audio::Free()) {
        }
        form.reset();
        ArchiveTest::TearDown();
    }

    DeckSet& deckSet() const { return form->deckSet(); }
    // Lets the starts asked for run.
    void settle() const { EXPECT_TRUE(waitForTitleLoads(deckSet())); }
    // The charts once the counts given so far have reached the file.
    QList<ChartRecord> countedCharts() const
    {
        EXPECT_TRUE(form->archivePlayTimer()->charts().waitIdle(std::chrono::minutes(2)));
        return readChartRecords(testSettings().DataFolder);
    }
    DeckTransport& transport() const { return *form->deckTransport(); }
    Deck& player(int n) const { return form->deckSet().deck(n); }
    AudioCdSource& audioCd() const { return form->deckSet().audioCd(); }
    Mix& mix() const { return form->deckSet().mix(); }
    MeterControls& meters() const { return *form->meterControls(); }

    // A one-second tone in DataFolder/Musik, with the given tags.
    QString makeTitle(const QString& name, const TitleTags& tags = {}, bool ogg = false, int rate = 44100)
    {
        const QString folder = testSettings().DataFolder + QStringLiteral("/Musik");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        const bool made = ogg ? makeOgg(path, rate, 2) : makeMp3(path, rate, 2);
        EXPECT_TRUE(made) << path.toStdString();
        if (ogg)
            return path;
        clsAudioGenie writer;
        writer.AUDIOAnalyzeFile(path);
        writer.ID3V2Album(tags.album);
        writer.ID3V2Year(tags.year);
        writer.ID3V2Genre(tags.genre);
        for (const QString& rating : tags.ratings)
            writer.ID3V2AddComment(QStringLiteral("eng"), QStringLiteral("MusicMatch_Preference"), rating);
        if (!tags.lyric.isEmpty())
            writer.ID3V2AddLyric(QStringLiteral("eng"), QString(), tags.lyric);
        EXPECT_EQ(writer.ID3V2SaveChangesToFile(path), 1);
        if (!tags.v1comment.isEmpty()) {
            writer.AUDIOAnalyzeFile(path);
            writer.ID3V1Comment(tags.v1comment);
            EXPECT_EQ(writer.ID3V1SaveChangesToFile(path), 1);
        }
        return path;
    }

    // What each start sets off beyond the deck, as lines: the cover (of the tag access's file), the
    // screensaver's text and the equalizer window's title.
    void recordStartEffects(QStringList& log)
    {
        DeckSet& d = deckSet();
        for (int n = 1; n <= 2; ++n)
            QObject::connect(&d.deck(n), &Deck::titleStarted, &d, [&log, &d](const StartedTitle& t) {
                const StartEffects e = startEffects(d, t);
                if (e.cover)
                    log << QStringLiteral("cover of ") + TagAccess()->AUDIOGetLastFile();
                if (e.screensaverText)
                    log << QStringLiteral("screensaver ") + *e.screensaverText;
                if (e.equalizerTitle)
                    log << QStringLiteral("equalizer %1 %2").arg(t.deck).arg(t.path);
            });
    }

    // The share of the held looks holds the files' opens as well, past a deadline of a millisecond: what a start
    // makes of a share whose server stops for longer than the read's deadline. letGo() then opens the files.
    void holdOpensOn(const HeldLooks& share)
    {
        fakes.files.before = share.stand();
        deckSet().loader().setOpen(
            [stand = share.stand()](const QString& file) {
                stand(file);
                return audio::openDecoderToPlay(file);
            },
            std::chrono::milliseconds(1));
    }

    QString metaDat() const { return QString::fromUtf8(fileBytes(testSettings().MetaDatPath)); }

    std::unique_ptr<Form1> form;
    DeckControls* controls = nullptr;
    FakeDeckPlaylist lists;
};

} // namespace sonavi::test
