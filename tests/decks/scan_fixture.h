#pragma once
// The main window's scan controls with the decks on the "No sound" device; the calls on the archive's
// play button Label5 and the headphone window recorded as lines in hooks.

#include "transport_fixture.h"

#include "decks/ScanControls.h"
#include "decks/scan.h"

#include <QLabel>
#include <QTimer>

namespace sonavi::test {

class ScanTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        scan = form->scanControls();
        // The scan's own answers in place of the transport tests' recorders.
        DeckSet& d = deckSet();
        QObject::disconnect(tr, &DeckTransport::endScan, nullptr, nullptr);
        QObject::disconnect(tr, &DeckTransport::releaseArchivePlayButton, nullptr, nullptr);
        QObject::connect(tr, &DeckTransport::endScan, &d, [this] { StopScan(*scan); });
        QObject::connect(tr, &DeckTransport::releaseArchivePlayButton, &d, [this] { scan->releaseArchivePlayButton(); });
        QObject::connect(scan, &ScanControls::enableArchivePlayButton, &d,
                         [this](bool on) { hooks << (on ? "Label5 enabled" : "Label5 disabled"); });
        QObject::connect(scan, &ScanControls::showArchivePreListening, &d,
                         [this](bool on) { hooks << (on ? "Label5 green" : "Label5 colour 0"); });
        QObject::connect(scan, &ScanControls::showHeadphoneWindow, &d, [this](int source, const QString& title, const QString& artist) {
            hooks << QString("headphones %1 %2 / %3").arg(source).arg(title, artist);
        });
        QObject::connect(scan, &ScanControls::closeHeadphoneWindow, &d, [this] { hooks << "headphones closed"; });
        for (int deck = 1; deck <= 2; ++deck)
            QObject::connect(&d.deck(deck), &Deck::titleStarting, &d, [this] { hooks << "headphones closed"; });
    }
    void TearDown() override
    {
        testSettings().ScanInterval.clear();
        TransportTest::TearDown();
    }

    ScanControls* scan = nullptr;
};

} // namespace sonavi::test
