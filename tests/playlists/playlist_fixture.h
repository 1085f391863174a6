#pragma once
// Both playlists on a bare window with the archive pane beside them, a data folder in the test's
// private HOME, the fake seams and deck hooks that record what the playlists asked of the decks.

#include "archive/archive_fixture.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivequery.h"
#include "archive/archiveview.h"
#include "archive/currentrecord.h"
#include "automation/ArchivePlayTimer.h"
#include "automation/playcount.h"
#include "core/mainframes.h"
#include "decks/DeckSet.h"
#include "decks/deckplaylist.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/menupopup.h"
#include "playlists/mixswitches.h"
#include "playlists/savedplaylists.h"
#include "support/held_looks.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <memory>

namespace sonavi::test {

// The calls the playlists made into the other subsystems, in order ("PlaySelected 1", ...), the answers
// of the mix switches and the popup seam that records the menu instead of running it.
struct HookLog final : MixSwitches, MenuPopup {
    QStringList calls;
    bool continuous = false;
    bool autoDj = false;
    bool preListen = false;
    QMenu* popped = nullptr;
    QString popupNameWhileOpen;
    bool barEntryShownWhileOpen = false;
    PlaylistControls* controls = nullptr;

    bool autoDjOn() const override { return autoDj; }
    bool continuousPlay() const override { return continuous; }
    bool preListening() const override { return preListen; }
    void popup(QMenu* menu) override
    {
        popped = menu;
        popupNameWhileOpen = controls->PopupMenuName;
        barEntryShownWhileOpen = menu->menuAction()->isVisible();
        calls << QStringLiteral("popup ") + menu->objectName();
    }

    void install(PlaylistControls& c)
    {
        controls = &c;
        c.mixSwitches = this;
        c.menuPopup = this;
        const auto log = [this](const QString& what) { calls << what; };
        QObject::connect(&c, &PlaylistControls::PlaySelected, [log](int deck) { log(QStringLiteral("PlaySelected %1").arg(deck)); });
        QObject::connect(&c, &PlaylistControls::showFileNotFound,
                         [log](int deck) { log(QStringLiteral("showFileNotFound %1").arg(deck)); });
        QObject::connect(&c, &PlaylistControls::startTitleAnimation, [this, log](int deck) {
            log(QStringLiteral("startTitleAnimation %1 AktiveListe %2").arg(deck).arg(controls->AktiveListe));
        });
        QObject::connect(&c, &PlaylistControls::enablePlayer1PauseAndNext,
                         [log] { log(QStringLiteral("enablePlayer1PauseAndNext")); });
        QObject::connect(&c, &PlaylistControls::resetMuteButtonColours, [log] { log(QStringLiteral("resetMuteButtonColours")); });
        QObject::connect(&c, &PlaylistControls::setCueButton,
                         [log](int deck, bool enabled, const std::optional<QString>& tip) {
                             log(QStringLiteral("setCueButton %1 %2%3")
                                     .arg(deck)
                                     .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"))
                                     .arg(tip ? QStringLiteral(" ") + *tip : QString()));
                         });
        QObject::connect(&c, &PlaylistControls::setCoverCaption,
                         [log](const QString& caption) { log(QStringLiteral("setCoverCaption ") + caption); });
        QObject::connect(&c, &PlaylistControls::SetMenuBitmaps,
                         [log](const QString& name) { log(QStringLiteral("SetMenuBitmaps ") + name); });
        QObject::connect(&c, &PlaylistControls::ShowPlaylistToolTip,
                         [log](int list, const QPoint&) { log(QStringLiteral("ShowPlaylistToolTip %1").arg(list)); });
        QObject::connect(&c, &PlaylistControls::endDrag, [log] { log(QStringLiteral("endDrag")); });
        QObject::connect(&c, &PlaylistControls::setDeckStatus, [log](int deck, PlayState state) {
            log(QStringLiteral("setDeckStatus %1 %2").arg(deck).arg(statusText(state)));
        });
    }
};

class PlaylistTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        frame1 = new QFrame(&form);
        frame2 = new QFrame(&form);
        frame1->resize(330, 265);
        frame2->setGeometry(340, 0, 330, 265);
        form.resize(680, 280);
        MainFrames frames;
        frames.window = &form;
        frames.Frame1 = frame1;
        frames.Frame2 = frame2;
        controls = std::make_unique<PlaylistControls>(frames, settings);
        controls->decks = &decks;
        hooks.install(*controls);
        // As the composition root does: a double click drops a pending archive count.
        QObject::connect(controls.get(), &PlaylistControls::stopArchivePlayTiming, &playTimer, &ArchivePlayTimer::stop);
        settings.TagTooltips = false;
    }
    void TearDown() override
    {
        controls.reset();
        ArchiveTest::TearDown();
    }

    DeckSet decks {settings}; // fresh decks and mix for each test
    Deck& player(int n) { return decks.deck(n); }
    AudioCdSource& audioCd() { return decks.audioCd(); }
    Mix& mix() { return decks.mix(); }
    PlaylistView& list(int n) { return *controls->List[n]; }
    Playlist& playlist(int n) { return *controls->playlist(n); }

    static PlaylistEntry row(const QString& titel, const QString& pfad, const QString& cue = {})
    {
        return {titel, titel + QStringLiteral(" Artist"), QStringLiteral("3:20"), QStringLiteral("42"), cue, pfad};
    }

    // The rows of a list, one text per row.
    static QStringList rowsOf(const Playlist& rows)
    {
        QStringList out;
        for (const PlaylistEntry& e : rows.entries()) {
            out << QStringList {e.Titel, e.Interpret, e.Zeit, e.Sortierschluessel, e.Cue, e.Pfad}.join(u'|');
        }
        return out;
    }

    // "Wiedergabeliste" -> "Öffnen" on path, its questions answered by answers.
    void openPlaylistFile(const QString& path, std::deque<QMessageBox::StandardButton> answers = {})
    {
        fakes.dialogs.fileNames = {path};
        fakes.dialogs.buttons = std::move(answers);
        WiedergabelisteOeffnen_Click(*controls);
    }

    // An archive with records (title, artist, play length, path); the pane opened on it.
    void openArchive(const QList<QStringList>& records)
    {
        createArchive();
        for (const QStringList& r : records) {
            FieldValues values;
            values.set(Field::Titel, r.value(0));
            values.set(Field::Interpret, r.value(1));
            values.set(Field::Zeit, r.value(2));
            values.set(Field::Pfad, r.value(3));
            ASSERT_TRUE(archiveDatabase().append(values).has_value());
        }
        pane = new ArchivePane(&form, archiveDatabase(), settings);
        // As the main window does: the lists serve the archive.
        pane->DataGrid2->setPlaylists(&controls->archiveSide());
        pane->Data1->setDatabaseName(settings.ArchivPfad);
        pane->Data1->setRecordSource(ArchiveQuery::defaultQuery());
        ASSERT_TRUE(pane->Data1->refresh());
        controls->archiveRecord = pane->currentRecord;
    }

    QMainWindow form;
    QFrame* frame1 = nullptr;
    QFrame* frame2 = nullptr;
    std::unique_ptr<PlaylistControls> controls;
    ArchivePane* pane = nullptr;
    HookLog hooks;
    // The archive play timing that the playlists stop, over a record set of its own that is never opened.
    ArchiveView playData1 {archiveDatabase()};
    ArchivePlayTimer playTimer {MainFrames {}, playData1, settings};
};

} // namespace sonavi::test
