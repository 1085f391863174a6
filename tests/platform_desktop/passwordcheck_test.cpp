// The lock's password check where the system offers none.

#include "platform/desktop/passwordcheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace sonavi::test {

TEST(PamPasswordCheck, WithoutAServiceFileNothingIsCheckedAndThePasswordIsWiped)
{
    QTemporaryDir empty;
    platform::desktop::PamPasswordCheck pam(empty.path());
    if (QFile::exists(QStringLiteral("/etc/pam.d/sonavi")) || QFile::exists(QStringLiteral("/usr/lib/pam.d/sonavi")))
        GTEST_SKIP() << "the system has the service installed";
    // The check looks for its service file in the empty folder, so it reports itself as not
    // available.
    EXPECT_FALSE(pam.available());
    QByteArray password("geheim");
    QObject context;
    std::optional<bool> answer;
    pam.check(password, &context, [&](bool accepted) { answer = accepted; });
    // Looked at before any event is delivered: the caller's own buffer is emptied by check()
    // itself, not when the answer comes.
    EXPECT_TRUE(password.isEmpty());
    // Delivers what was posted to context, so a queued answer arrives here. Without one the
    // optional would stay empty, which is not equal to false.
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(answer, false);
}

// The second field decides: L, LK and NP mean no password to type, P means there is one. Output
// without such a field, empty or an error text, counts as a password being set.
TEST(PamPasswordCheck, AccountsWithoutATypeablePasswordAreToldByTheirStatus)
{
    struct Case {
        const char* status;
        bool set;
    } cases[] = {
        {"root L 2025-05-20 0 99999 7 -1\n", false},
        {"dj LK 2025-05-20 0 99999 7 -1\n", false},
        {"dj NP 2025-05-20 0 99999 7 -1\n", false},
        {"dj P 2025-05-20 0 99999 7 -1\n", true},
        {"", true},
        {"passwd: unbekannter Benutzer\n", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::desktop::passwordSetInStatus(c.status), c.set) << c.status;
}

} // namespace sonavi::test
