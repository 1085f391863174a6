// The lookup window opened by the ripper's "Free DB": closing the ripper during the lookup ends it.
#include "cd/frmCDDB.h"
#include "cddb_server.h"
#include "ripper_fixture.h"

#include <QPointer>

namespace sonavi::test {
namespace {

TEST_F(RipperWindowTest, ClosingTheRipperDuringItsLookupEndsTheLookup)
{
    open({{150}, {75}});
    // Owned as the main window owns it: deleted when closed, the lookup window its child.
    QPointer<frmCDRipper> ripper = window.release();
    ripper->setAttribute(Qt::WA_DeleteOnClose);
    CddbTestServer server;
    QPointer<frmCDDB> lookup;
    QObject::connect(ripper, &frmCDRipper::cddbWindowRequested, ripper, [&] {
        lookup = new frmCDDB(state, settings, {QStringLiteral("127.0.0.1"), server.port(), {}}, ripper);
        QObject::connect(lookup, &frmCDDB::namesForRipper, ripper, &frmCDRipper::takeCddbNames);
        lookup->show();
    });
    ripper->Command2->click();
    ASSERT_TRUE(lookup);

    server.onCommand = [&](const QByteArray& command) {
        if (command.startsWith("cddb query") && ripper)
            ripper->close();
    };
    lookup->Timer1_Timer();
    EXPECT_TRUE(runUntil([&] { return ripper.isNull() && lookup.isNull() && server.openConnections == 0; }))
        << "both windows are gone and the server's connection closed";
    EXPECT_TRUE(fakes.dialogs.texts().isEmpty());
}

} // namespace
} // namespace sonavi::test
