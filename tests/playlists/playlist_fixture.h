#pragma once
// Both playlists on a bare window with the archive pane beside them, a data folder in the test's
// private HOME, the fake seams and deck hooks that record what the playlists asked of the decks.

#include "archive/archive_fixture.h"

#include "archive/archivepane.h"
#include "archive/archivequery.h"
#include "archive/archiveview.h"
#include "automation/state.h"
#include "decks/DeckSet.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "playlists/globals.h"
#include "playlists/playlisthooks.h"

#include <QFrame>
#include <QLabel>
#include <memory>

namespace sonavi::test {

// The calls the playlists made into the other subsystems, in order ("PlaySelected 1", ...).
struct HookLog {
    QStringList calls;
    bool continuous = false;
    bool autoDj = false;
    QMenu* popped = nullptr;
    QString popupNameWhileOpen;

    void install()
    {
        PlaylistHooks& h = playlistHooks();
        const auto log = [this](const QString& what) { calls << what; };
        h.PlaySelected = [log](int deck) { log(QStringLiteral("PlaySelected %1").arg(deck)); };
        h.showFileNotFound = [log](int deck) { log(QStringLiteral("showFileNotFound %1").arg(deck)); };
        h.startTitleAnimation = [log](int deck) {
            log(QStringLiteral("startTitleAnimation %1 AktiveListe %2").arg(deck).arg(AktiveListe));
        };
        h.enablePlayer1PauseAndNext = [log] { log(QStringLiteral("enablePlayer1PauseAndNext")); };
        h.resetMuteButtonColours = [log] { log(QStringLiteral("resetMuteButtonColours")); };
        h.setCueButton = [log](int deck, bool enabled, const std::optional<QString>& tip) {
            log(QStringLiteral("setCueButton %1 %2%3")
                    .arg(deck)
                    .arg(enabled ? QStringLiteral("on") : QStringLiteral("off"))
                    .arg(tip ? QStringLiteral(" ") + *tip : QString()));
        };
        h.autoDjOn = [this] { return autoDj; };
        h.continuousPlay = [this] { return continuous; };
        h.setCoverCaption = [log](const QString& caption) { log(QStringLiteral("setCoverCaption ") + caption); };
        h.SetMenuBitmaps = [log] { log(QStringLiteral("SetMenuBitmaps ") + PopupMenuName); };
        h.popupMenu = [this, log](QMenu* menu) {
            popped = menu;
            popupNameWhileOpen = PopupMenuName;
            log(QStringLiteral("popup ") + menu->objectName());
        };
        h.ShowPlaylistToolTip = [log](int list, const QPoint&) { log(QStringLiteral("ShowPlaylistToolTip %1").arg(list)); };
        h.endDrag = [log] { log(QStringLiteral("endDrag")); };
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
        controls = std::make_unique<PlaylistControls>(&form, frame1, frame2);
        savedHooks = playlistHooks();
        hooks.install();
        GespielteSekunden = 0;
        AktiveListe = 1;
        WiedergabelisteName = QStringLiteral("Standard");
        AnhaengenModus = false;
        PopupMenuName.clear();
        config().TagTooltips = QStringLiteral("0");
    }
    void TearDown() override
    {
        controls.reset();
        playlistHooks() = savedHooks;
        ArchiveTest::TearDown();
    }

    DeckSet decks; // fresh decks and mix for each test, in force while it lives
    PlaylistView& list(int n) { return *controls->List[n]; }

    static PlaylistEntry row(const QString& titel, const QString& pfad, const QString& cue = {})
    {
        return {titel, titel + QStringLiteral(" Artist"), QStringLiteral("3:20"), QStringLiteral("42"), cue, pfad};
    }

    // The rows of a list, one text per row.
    static QStringList rowsOf(const PlaylistView& view)
    {
        QStringList out;
        for (int n = 1; n <= view.rowCount(); ++n) {
            const PlaylistEntry e = *view.entry(n);
            out << QStringList {e.Titel, e.Interpret, e.Zeit, e.Sortierschluessel, e.Cue, e.Pfad}.join(u'|');
        }
        return out;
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
        pane = new ArchivePane(&form, archiveDatabase());
        pane->Data1->setDatabaseName(config().ArchivPfad);
        pane->Data1->setRecordSource(ArchiveQuery::defaultQuery());
        ASSERT_TRUE(pane->Data1->refresh());
    }

    QWidget form;
    QFrame* frame1 = nullptr;
    QFrame* frame2 = nullptr;
    std::unique_ptr<PlaylistControls> controls;
    ArchivePane* pane = nullptr;
    HookLog hooks;
    PlaylistHooks savedHooks;
};

} // namespace sonavi::test
