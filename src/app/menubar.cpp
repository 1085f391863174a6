/*
 * Fills the main window's menu bar with menus that the control groups already hold. Two actions of
 * the deck clock controls first go into submenus, then a fixed table gives both the order of the
 * menus in the bar and whether each one's entry is seen. The control groups are used without a
 * test, so the form must have them all before this runs.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "decks/DeckClockControls.h"
#include "decks/MeterControls.h"
#include "decks/TransportControls.h"
#include "playlists/PlaylistControls.h"
#include "app/MenuControls.h"

#include <QMenu>
#include <QMenuBar>

namespace sonavi {

void buildMenuBar(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    PlaylistControls& playlists = *form.playlistControls();
    QMenuBar* bar = form.menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    // The decks' switches sit in the player menu's submenus.
    menus.Wiedergabemodus->addAction(form.deckClockControls()->WMkontinuierlich);
    menus.MMixer->addAction(form.deckClockControls()->MAutomatisch);

    // Hidden menus take no place in the bar; they serve as popups.
    const std::pair<QMenu*, bool> order[] = {
        {form.meterControls()->VUMeter, false},
        {menus.datei, true},
        {menus.musikarchiv, true},
        {playlists.Wiedergabeliste, true},
        {menus.MenMusikarchiv, false},
        {playlists.MenWiedergabeliste, false},
        {menus.player, true},
        {menus.Extras, true},
        {menus.Hilfe, true},
        {form.transportControls()->ueberblendgeschwindigkeit, false},
        {playlists.MenCD, false},
        {menus.MenBild, false},
    };
    for (const auto& [menu, shown] : order) {
        // A menu that was not made leaves no gap: the later ones move up in the same order.
        if (!menu)
            continue;
        bar->addMenu(menu);
        menu->menuAction()->setVisible(shown);
    }
}

} // namespace sonavi
