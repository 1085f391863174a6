/*
 * Creates the caption, format, bitrate, meter and status widgets of both decks and writes their
 * texts. Each title goes through the free showTitle, which keeps the DeckTitle record in step with
 * the label. The constructor lends the status labels to the decks and the destructor takes them
 * back, so the DeckSet must outlive this object. The show methods that take a deck number do
 * nothing unless it is 1 or 2.
 */
#include "decks/DeckControls.h"

#include "core/mainframes.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/twips.h"
#include "decks/DeckSet.h"
#include "decks/MeterPicture.h"

#include <QLabel>

namespace sonavi {

// A null label is accepted and ignored.
void setCaption(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setText(text);
    // A label's text format does not cover its tooltip, which Qt shows as rich text if it looks
    // like it, so the text passes through plainToolTip first.
    label->setToolTip(plainToolTip(text));
}

void showTitle(QLabel* label, DeckTitle& title, const QString& text)
{
    title.text = text;
    // Counts writes, not changes: the same title written twice raises the number by 2.
    ++title.written;
    setCaption(label, text);
}

void DeckControls::showTitle(int deck, const QString& text)
{
    // The sonavi:: is needed, because inside the class the member showTitle hides the free
    // function.
    if (deck == 1 || deck == 2)
        sonavi::showTitle(LSong[deck], titles[deck], text);
}

DeckControls::DeckControls(const MainFrames& form, DeckSet& decks)
    : decks(decks)
{
    for (int deck = 1; deck <= 2; ++deck) {
        QWidget* display = form.deckDisplay(deck);
        LArtist[deck] = placeControl<QLabel>(display, indexed("LArtist", deck), twipRect(120, 90, 4260, 255));
        LSong[deck] = placeControl<QLabel>(display, indexed("LSong", deck), twipRect(120, 345, 4260, 255));
        lblFormat[deck] = placeControl<QLabel>(display, indexed("lblFormat", deck), twipRect(120, 630, 600, 255));
        lblbitrate[deck] = placeControl<QLabel>(display, indexed("lblbitrate", deck), twipRect(120, 900, 450, 255));
        analyzer[deck] = placeControl<MeterPicture>(display, indexed("analyzer", deck), twipRect(1050, 630, 1620, 355));
        setCaption(LArtist[deck], QStringLiteral("Interpret:"));
        showTitle(deck, QStringLiteral("Titel:"));
        for (QLabel* label : {LArtist[deck], LSong[deck]})
            label->setTextFormat(Qt::PlainText); // titles come from files
    }
    Label14 = placeControl<QLabel>(form.Picture2[1], QStringLiteral("Label14"), twipRect(0, 1200, 255, 195));
    Label15 = placeControl<QLabel>(form.Picture2[2], QStringLiteral("Label15"), twipRect(0, 1200, 255, 195));
    // A second loop, since statusLabel returns Label14 and Label15, which must exist first.
    for (int deck = 1; deck <= 2; ++deck) {
        QLabel* status = statusLabel(deck);
        status->setToolTip(QStringLiteral("Player Status"));
        status->hide();
        decks.deck(deck).attachStatusLabel(status);
    }
}

DeckControls::~DeckControls()
{
    // Loads still beside the window find no display to start on.
    decks.loader().cancel();
    // The decks live on after the labels' holder and must not keep pointers to them.
    decks.deck(1).attachStatusLabel(nullptr);
    decks.deck(2).attachStatusLabel(nullptr);
}

void DeckControls::showBitrate(int deck, std::optional<int> bitrate)
{
    // No value empties the field, whereas a bitrate of 0 is shown as "0".
    if (deck == 1 || deck == 2)
        lblbitrate[static_cast<std::size_t>(deck)]->setText(bitrate ? QString::number(*bitrate) : QString());
}

void DeckControls::showAnalyzer(int deck)
{
    if (deck == 1 || deck == 2)
        analyzer[static_cast<std::size_t>(deck)]->setVisible(true);
}

void DeckControls::showFileNotFound(int deck)
{
    if (deck != 1 && deck != 2)
        return;
    // The empty title counts as written too, so a running title animation can notice it.
    showTitle(deck, QString());
    setCaption(LArtist[static_cast<std::size_t>(deck)], QStringLiteral("Datei nicht gefunden"));
}

void DeckControls::showStartFailed(int deck)
{
    // Guards the two array accesses below; showFileNotFound makes its own check.
    if (deck != 1 && deck != 2)
        return;
    showFileNotFound(deck);
    lblFormat[static_cast<std::size_t>(deck)]->clear();
    lblbitrate[static_cast<std::size_t>(deck)]->clear();
}

void DeckControls::showAudioCdDisplay(bool on)
{
    if (!on) {
        analyzer[2]->hide();
        return;
    }
    // The array holds plain QWidget pointers, so the cast is needed to reach the drawing surface.
    if (auto* meter = qobject_cast<MeterPicture*>(analyzer[2])) {
        // Cleared before the widget is shown, so that the last title's spectrum does not appear
        // again.
        meter->surface().clear();
        meter->update();
    }
    analyzer[2]->show();
}

void DeckControls::showAudioCdMode(bool on)
{
    if (on)
        return;
    analyzer[2]->show();
    // Removes the "1411" that DeckTransport::playCd puts into this field.
    lblbitrate[2]->setText(QString());
}

void DeckControls::showCdCaptions(const QString& artist, const QString& song)
{
    setCaption(LArtist[2], artist);
    showTitle(2, song);
    // repaint draws immediately, where setText alone would wait for the event loop.
    LArtist[2]->repaint();
    LSong[2]->repaint();
}

} // namespace sonavi
