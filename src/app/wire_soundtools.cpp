#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "core/appinfo.h"
#include "core/seams.h"
#include "decks/DeckSet.h"
#include "decks/transport.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "shell/MenuControls.h"
#include "soundtools/frmGain.h"
#include "soundtools/toolsmenu.h"

#include <QAction>

namespace sonavi {

namespace {

void wireToolsMenu(Form1& form, MenuControls& menus)
{
    auto* tools = new ToolsMenu(&form);
    for (int index : {0, 2, 4})
        QObject::connect(menus.XSONAVI[size_t(index)], &QAction::triggered, tools,
                         [tools, index] { tools->XSONAVI_Click(index); });
    QObject::connect(tools, &ToolsMenu::stopDeckRequested, &form, [&form](int deck) {
        if (TransportControls* transport = form.transportControls())
            cmdStop_Click(*transport, deck);
    });
    // The CD ripper (XSONAVI 0) and the version query (XSONAVI 4) wait for their windows: their parts connect
    // cdRipperWindowRequested and updateWindowRequested and mark the items built.
    menus.markBuilt(menus.XSONAVI[2]);
}

void wireLoudness(Form1& form)
{
    auto* loudness = new LoudnessOpener(&form);
    QObject::connect(loudness, &LoudnessOpener::releaseDecksRequested, &form, [&form] {
        for (int deck : {1, 2})
            audio::StreamFree(form.deckSet().deck(deck).Stream());
    });
    // Until the version query is built, the offer to fetch mp3gain names the package to install.
    QObject::connect(loudness, &LoudnessOpener::updateWindowRequested, &form, [&form](const QString&) {
        seams().dialogs->messageBox(&form, QMessageBox::Information, programName(),
                                    QStringLiteral("Sonavi lädt keine Programme herunter. Bitte installieren Sie das "
                                                   "Paket „mp3gain“ (zum Beispiel mit „sudo apt install mp3gain“)."),
                                    QMessageBox::Ok, QMessageBox::Ok);
    });
    if (PlaylistControls* playlists = form.playlistControls()) {
        QObject::connect(playlists->WLGain, &QAction::triggered, loudness, [playlists, loudness] {
            const PlaylistView* list = playlists->list(playlists->AktiveListe);
            loudness->WLGain_Click(list ? list->path(list->selectedRow()) : QString());
        });
    }
    if (auto* archive = form.findChild<ArchiveCommands*>()) {
        QObject::connect(archive, &ArchiveCommands::loudnessWindowRequested, loudness,
                         [loudness](const QString& path, const QString& mp3gain) { loudness->open(path, mp3gain); });
    }
}

} // namespace

void wireSoundTools(Form1& form)
{
    wireToolsMenu(form, *form.menuControls());
    wireLoudness(form);
}

} // namespace sonavi
