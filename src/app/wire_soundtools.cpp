/*
 * Connects the tools menu and the loudness window to the actions that open them. ToolsMenu and
 * LoudnessOpener are children of the form and turn clicks into requests, which are answered by the
 * deck transport or by the functions that show the ripper and the version window. The playlists
 * and the archive both lead to the one LoudnessOpener. The deck transport, the playlists and the
 * archive commands are optional, and a missing one just leaves its connections out.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivecommands.h"
#include "decks/DeckTransport.h"
#include "playlists/PlaylistControls.h"
#include "app/MenuControls.h"
#include "soundtools/frmGain.h"
#include "soundtools/toolsmenu.h"

#include <QAction>

namespace sonavi {

namespace {

// Wires items 0, 2 and 4 of the menu array. The lambda copies the index, so each item reports its
// own number to the shared click handler.
void wireToolsMenu(Form1& form, MenuControls& menus)
{
    auto* tools = new ToolsMenu(&form, form.settings());
    for (int index : {0, 2, 4})
        QObject::connect(menus.XSONAVI[size_t(index)], &QAction::triggered, tools,
                         [tools, index] { tools->XSONAVI_Click(index); });
    if (DeckTransport* transport = form.deckTransport())
        QObject::connect(tools, &ToolsMenu::stopDeckRequested, transport, &DeckTransport::stopButton);
    QObject::connect(tools, &ToolsMenu::cdRipperWindowRequested, &form, [&form] { showCdRipper(form); });
    menus.markBuilt(menus.XSONAVI[0]);
    menus.markBuilt(menus.XSONAVI[2]);
    QObject::connect(tools, &ToolsMenu::updateWindowRequested, &form, [&form] { showUpdateWindow(form); });
    menus.markBuilt(menus.XSONAVI[4]);
}

void wireLoudness(Form1& form)
{
    auto* loudness = new LoudnessOpener(&form);
    // The decks let go of their files as their Stop buttons do: a deck shows no title at a clock that stands.
    if (DeckTransport* transport = form.deckTransport())
        QObject::connect(loudness, &LoudnessOpener::releaseDecksRequested, transport, [transport] {
            for (int deck : {1, 2})
                transport->stopButton(deck);
        });
    QObject::connect(loudness, &LoudnessOpener::updateWindowRequested, &form,
                     [&form](const QString& UpdateMode) { showUpdateWindow(form, UpdateMode); });
    // List and path are looked up at the click, so the title selected then in the active list is
    // used, not the one selected when the wiring ran.
    if (PlaylistControls* playlists = form.playlistControls()) {
        QObject::connect(playlists->WLGain, &QAction::triggered, loudness, [playlists, loudness] {
            loudness->WLGain_Click(playlists->selectedPath(playlists->AktiveListe));
        });
    }
    // The archive sends path and program ready for use, having checked both itself, so this way
    // goes straight to open and not through WLGain_Click. The archive commands must already exist
    // here, or the connection is skipped.
    if (ArchiveCommands* archive = form.archiveCommands()) {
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
