#pragma once
// The main window's scan controls with the decks on the "No sound" device; the calls on the archive's
// play button Label5 and the headphone window recorded as lines in hooks.

#include "transport_fixture.h"

#include "decks/ScanControls.h"

#include <QLabel>
#include <QTimer>

namespace sonavi::test {

class ScanTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        scan = form->scanControls();
        scan->installHooks(); // in place of the transport tests' recorders
        EnableArchivePlayButton = [this](bool on) { hooks << (on ? "Label5 enabled" : "Label5 disabled"); };
        ShowArchivePreListening = [this](bool on) { hooks << (on ? "Label5 green" : "Label5 colour 0"); };
        ShowHeadphoneWindow = [this](int source, const QString& title, const QString& artist) {
            hooks << QString("headphones %1 %2 / %3").arg(source).arg(title, artist);
        };
        CloseHeadphoneWindow = [this] { hooks << "headphones closed"; };
    }
    void TearDown() override
    {
        EnableArchivePlayButton = nullptr;
        ShowArchivePreListening = nullptr;
        ShowHeadphoneWindow = nullptr;
        config().ScanInterval.clear();
        PreListenTarget.clear();
        PreListenFadeStep = 0;
        HeadphoneSource = 0;
        TransportTest::TearDown();
    }

    ScanControls* scan = nullptr;
};

} // namespace sonavi::test
