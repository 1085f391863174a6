/*
 * Draws both decks' level meters on a timer tick and switches their style. The two halves meet in
 * the settings: ChooseMeterStyle stores VuStyle, VuColor and the surfaces' solidFill, and the next
 * Timer2_Timer works from them. A tick gathers a deck's values in a MeterReading, hands it to
 * drawDeckMeter and then asks the picture to repaint. Both decks share the composing picture abuff
 * and VuColor, which the drawing may change.
 */
#include "decks/meters.h"

#include "core/config.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/MeterControls.h"
#include "decks/MeterPicture.h"
#include "look/skins.h"

#include <QAction>
#include <QLabel>

namespace sonavi {

const std::array<MeterStyleItem, 11>& meterStyleItems()
{
    // The position in this table is the item number ChooseMeterStyle receives and the index into
    // styleItems, so a row added or moved shifts both. Item 8, for example, sets VuStyle "Blinker"
    // and VuColor "gruen".
    static const std::array<MeterStyleItem, 11> items {{
        {"xAnalyzer", "Analyzer", "Analyzer", "0", MeterFill::Transparent, false},
        {"xVertikal", "Vertikal", "Vertikal", nullptr, MeterFill::Solid, false},
        {"xHorizontal", "Horizontal", "Horizontal", nullptr, MeterFill::Solid, false},
        {"Kreis1Kanal", "Kreis 1Kanal", "Kreis 1Kanal", nullptr, MeterFill::Solid, false},
        {"Kreis2Kanal", "Kreis 2Kanal", "Kreis 2Kanal", nullptr, MeterFill::Solid, false},
        {"Ellipse1Kanal", "Ellipse 1Kanal", "Ellipse 1Kanal", nullptr, MeterFill::Solid, false},
        {"Ellipse2Kanal", "Ellipse 2Kanal", "Ellipse 2Kanal", nullptr, MeterFill::Solid, false},
        {"BlRot", "Rot", "Blinker", "rot", MeterFill::Solid, true},
        {"BlGruen", "Grün", "Blinker", "gruen", MeterFill::Solid, true},
        {"BlBlau", "Blau", "Blinker", "blau", MeterFill::Solid, true},
        {"KeinVU", "Kein", "Kein", nullptr, MeterFill::Keep, false},
    }};
    return items;
}

void Timer2_Timer(MeterControls& meters)
{
    if (meters.settings.VuStyle == u"Kein")
        return;
    for (int deck = 1; deck <= 2; ++deck) {
        // The audio CD display draws Player 2's meter itself.
        if (deck == 2 && meters.decks.deck(2).playsAudioCd())
            continue;
        MeterPicture* picture = meters.analyzer[deck];
        if (!picture)
            continue;
        const audio::Handle stream = meters.decks.deck(deck).Stream();
        MeterReading reading;
        reading.active = audio::ChannelIsActive(stream) != audio::kActiveStopped;
        // A stopped deck skips the reading but not the drawing: drawDeckMeter then gets active
        // false, level 0 and no spectrum.
        if (reading.active) {
            reading.level = audio::ChannelGetLevel(stream);
            if (meters.settings.VuStyle == u"Analyzer") {
                // Fetched first, since the reading only points to the deck's array and holds no
                // copy.
                meters.decks.deck(deck).fetchSpectrum();
                reading.spectrum = &meters.decks.deck(deck).Spectrum();
            }
            // Both decks take their colour from this one caption.
            if (QLabel* artist = meters.display.LArtist[1])
                reading.captionColour = textColour(artist);
            if (const QWidget* grid = meters.grid())
                reading.gridColour = grid->palette().color(QPalette::Base);
        }
        drawDeckMeter(picture->surface(), meters.abuff, meters.gph, reading, meters.settings.VuStyle,
                      meters.settings.VuColor);
        picture->update();
    }
}

void ChooseMeterStyle(MeterControls& meters, int item)
{
    const auto& items = meterStyleItems();
    if (item < 0 || item >= static_cast<int>(items.size()))
        return;
    const MeterStyleItem& chosen = items[static_cast<std::size_t>(item)];
    meters.settings.VuStyle = QString::fromUtf8(chosen.style);
    if (chosen.colour)
        meters.settings.VuColor = QString::fromUtf8(chosen.colour);
    if (chosen.fill != MeterFill::Keep)
        for (int deck = 1; deck <= 2; ++deck)
            if (MeterPicture* picture = meters.analyzer[deck])
                picture->surface().solidFill = chosen.fill == MeterFill::Solid;
    // Compared by index, because the style text cannot tell the three "Blinker" items apart.
    for (std::size_t i = 0; i < meters.styleItems.size(); ++i)
        if (QAction* action = meters.styleItems[i])
            action->setChecked(static_cast<int>(i) == item);
}

} // namespace sonavi
