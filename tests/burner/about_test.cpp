// The about window opens modally with its texts, and "OK" closes it; each call builds a fresh window.
#include "control/cDiscwright.h"
#include "simulateddrive.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace discwright::sim {
namespace {

TEST(AboutBox, ShowsItsTextsAndClosesWithOK)
{
    SimulatedDrive drive;
    cDiscwright ctl {drive};
    QStringList seen;
    int shown = 0;
    // Becomes null when the first window is deleted, so a second window that happens to get the
    // same address is not taken for the old one.
    QPointer<QWidget> first;
    auto inspect = [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ++shown;
        EXPECT_EQ(box->objectName(), QStringLiteral("frmAbout"));
        EXPECT_NE(box, first.data());
        first = box;
        seen << box->windowTitle() << box->findChild<QLabel*>(QStringLiteral("lblText"))->text();
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        ok->click();
    };
    for (int i = 0; i < 2; ++i) {
        // Must be queued before the call below, which does not return while the modal box is open.
        // The timer fires inside the box's own event loop, and the click on OK ends that loop.
        QTimer::singleShot(0, inspect);
        QMetaObject::invokeMethod(&ctl, "ShowAboutBox");
    }
    // Shows that inspect ran in both rounds; its checks prove nothing if no box ever came up.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(seen.value(0), QStringLiteral("Discwright OCX - ActiveX"));
    EXPECT_EQ(seen.value(1),
              QStringLiteral("Discwright OCX - Burn audio data CDs from MP3, WAV, WMA, OGG and APE audio files."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace discwright::sim
