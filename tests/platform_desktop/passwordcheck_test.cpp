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
    EXPECT_FALSE(pam.available());
    QByteArray password("geheim");
    QObject context;
    std::optional<bool> answer;
    pam.check(password, &context, [&](bool accepted) { answer = accepted; });
    EXPECT_TRUE(password.isEmpty());
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(answer, false);
}

} // namespace sonavi::test
