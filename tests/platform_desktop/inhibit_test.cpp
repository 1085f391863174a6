// Holding off the desktop's screen saver over the session bus.

#include "support/fake_session_bus.h"

#include <gtest/gtest.h>

namespace sonavi::test {

using platform::desktop::ScreenSaverInhibitor;

namespace {
const QString kSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
} // namespace

// The second inhibit() also answers true but adds no bus call: the cookie from the first is still
// held. The first release() hands that cookie back, and the second finds nothing held and stays
// off the bus.
TEST(ScreenSaverInhibit, FreedesktopCookieIsHeldOnceAndGivenBack)
{
    FakeSessionBus bus;
    bus.replies[kSaver + ".Inhibit"] = {QVariant::fromValue(quint32(4711))};
    bus.replies[kSaver + ".UnInhibit"] = {};
    {
        ScreenSaverInhibitor inhibitor(bus);
        EXPECT_TRUE(inhibitor.inhibit(QStringLiteral("Bildschirmschoner")));
        EXPECT_TRUE(inhibitor.inhibit(QStringLiteral("Bildschirmschoner"))); // every activation asks again
        ASSERT_EQ(bus.calls.size(), 1);
        EXPECT_EQ(bus.calls[0].service, kSaver);
        EXPECT_EQ(bus.calls[0].path, QStringLiteral("/org/freedesktop/ScreenSaver"));
        EXPECT_EQ(bus.calls[0].arguments, (QVariantList {QStringLiteral("Sonavi"), QStringLiteral("Bildschirmschoner")}));

        inhibitor.release();
        inhibitor.release();
        ASSERT_EQ(bus.methods(), (QStringList {kSaver + ".Inhibit", kSaver + ".UnInhibit"}));
        EXPECT_EQ(bus.calls[1].arguments.value(0).toUInt(), 4711u);
        EXPECT_FALSE(inhibitor.held());

        // Held again, and released when the program ends.
        EXPECT_TRUE(inhibitor.inhibit(QStringLiteral("x")));
    }
    // The inhibitor went out of scope while holding a cookie, so its destructor gave it back. That
    // makes four calls: Inhibit and UnInhibit from the first round, Inhibit for "x", and UnInhibit
    // from the destructor.
    EXPECT_EQ(bus.methods().last(), kSaver + ".UnInhibit");
    EXPECT_EQ(bus.calls.size(), 4);
}

// The fake has no reply for the screen saver's Inhibit, so that call fails and the portal is tried
// second. The portal answers with an object path instead of a number, and release() must call
// Close on exactly that path.
TEST(ScreenSaverInhibit, PortalStandsInAndItsRequestIsClosed)
{
    FakeSessionBus bus;
    bus.replies[kPortalInhibit + ".Inhibit"] = {QStringLiteral("/org/freedesktop/portal/desktop/request/1_2/t")};
    bus.replies[kRequest + ".Close"] = {};
    ScreenSaverInhibitor inhibitor(bus);
    EXPECT_TRUE(inhibitor.inhibit(QStringLiteral("Bildschirmschoner")));
    ASSERT_EQ(bus.methods(), (QStringList {kSaver + ".Inhibit", kPortalInhibit + ".Inhibit"}));
    // The portal takes a parent window, flags and a map of options, so the reason travels in the
    // map and not as a plain argument.
    const QVariantList& args = bus.calls[1].arguments;
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[1].toUInt(), 8u); // idle
    EXPECT_EQ(args[2].toMap().value(QStringLiteral("reason")).toString(), QStringLiteral("Bildschirmschoner"));

    inhibitor.release();
    ASSERT_EQ(bus.calls.size(), 3);
    EXPECT_EQ(bus.calls[2].interface, kRequest);
    EXPECT_EQ(bus.calls[2].path, QStringLiteral("/org/freedesktop/portal/desktop/request/1_2/t"));
}

// With neither service answering, inhibit() says false and nothing counts as held. Both the
// explicit release() and the destructor then have nothing to give back.
TEST(ScreenSaverInhibit, WithoutEitherServiceNothingFails)
{
    FakeSessionBus bus;
    {
        ScreenSaverInhibitor inhibitor(bus);
        EXPECT_FALSE(inhibitor.inhibit(QStringLiteral("Bildschirmschoner")));
        EXPECT_FALSE(inhibitor.held());
        inhibitor.release();
    }
    EXPECT_EQ(bus.calls.size(), 2); // the two Inhibit attempts, no release
}

} // namespace sonavi::test
