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
        QObject::disconnect(&d, &DeckSet::endScan, nullptr, nullptr);
        QObject::disconnect(&d, &DeckSet::releaseArchivePlayButton, nullptr, nullptr);
        QObject::connect(&d, &DeckSet::endScan, &d, [this] { StopScan(*scan); });
        QObject::connect(&d, &DeckSet::releaseArchivePlayButton, &d, [this] { scan->releaseArchivePlayButton(); });
        QObject::connect(&d, &DeckSet::enableArchivePlayButton, &d,
                         [this](bool on) { hooks << (on ? "Label5 enabled" : "Label5 disabled"); });
        QObject::connect(&d, &DeckSet::showArchivePreListening, &d,
                         [this](bool on) { hooks << (on ? "Label5 green" : "Label5 colour 0"); });
        QObject::connect(&d, &DeckSet::showHeadphoneWindow, &d, [this](int source, const QString& title, const QString& artist) {
            hooks << QString("headphones %1 %2 / %3").arg(source).arg(title, artist);
        });
        QObject::connect(&d, &DeckSet::closeHeadphoneWindow, &d, [this] { hooks << "headphones closed"; });
    }
    void TearDown() override
    {
        config().ScanInterval.clear();
        TransportTest::TearDown();
    }

    ScanControls* scan = nullptr;
};

} // namespace sonavi::test
