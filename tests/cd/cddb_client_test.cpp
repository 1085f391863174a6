// The CDDB client against a loopback server: matches, no match, malformed, over-long, endless and silent replies.
#include "cddb_server.h"
#include "platform/cddb/cddbclient.h"
#include "platform/cddb/cddbdiscid.h"

#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

class CddbClientTest : public ::testing::Test {
protected:
    cddb::LookupResult run(int timeoutMs = 5000)
    {
        cddb::LookupRequest r;
        r.host = QStringLiteral("127.0.0.1");
        r.port = server_.port();
        r.email = QStringLiteral("dj@example.org");
        r.timeoutMs = timeoutMs;
        r.toc.trackLba = {0, 300};
        r.toc.audio = {true, true};
        r.toc.leadoutLba = 600;
        return cddb::lookup(r, [this](const QString& s) { statuses_ << s; });
    }
    CddbTestServer server_;
    QStringList statuses_;
};

TEST_F(CddbClientTest, OneOrSeveralMatchesReadTheFirstAndEndWithTheQuitReply)
{
    for (const QByteArray& query : {QByteArray("200 rock 0a0b0c0d Band / Album\r\n"),
                                    QByteArray("211 close matches\r\nrock 0a0b0c0d Band / Album\r\njazz "
                                               "1a0b0c0d Other / Disc\r\n.\r\n")}) {
        CddbTestServer server;
        server.reply("cddb query", query);
        server.reply("cddb read rock 0a0b0c0d",
                     cddbEntry("Band / Al", {"Erster", "Zwei"}, "TTITLE1=ter\r\n"));
        cddb::LookupRequest r;
        r.host = QStringLiteral("127.0.0.1");
        r.port = server.port();
        r.timeoutMs = 5000;
        r.toc.trackLba = {0, 300};
        r.toc.audio = {true, true};
        r.toc.leadoutLba = 600;
        QStringList statuses;
        const cddb::LookupResult result = cddb::lookup(r, [&](const QString& s) { statuses << s; });
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.album.artist, "Band");
        EXPECT_EQ(result.album.title, "Al");
        EXPECT_EQ(result.album.tracks, QStringList({"Erster", "Zweiter"}));
        EXPECT_EQ(server.commands.at(2), "cddb query " + cddb::queryArguments(r.toc));
        EXPECT_EQ(server.commands.at(3), "cddb read rock 0a0b0c0d");
        EXPECT_TRUE(statuses.last().startsWith("230")) << statuses.last().toStdString();
    }
}

TEST_F(CddbClientTest, FailuresComeBackAsGermanReasons)
{
    struct Case {
        const char* name;
        QByteArray query;
        const char* reason;
    };
    const QByteArray endless = "211 many\r\n" + QByteArray("rock 0a0b0c0d x\r\n").repeated(cddb::kMaxReplyLines + 5);
    const QList<Case> cases {
        {"no match", "202 No match found\r\n", "nicht gefunden"},
        {"malformed", "200 ../x;rm 0a0b0c0d t\r\n", "Ungültige Antwort"},
        {"garbage", "hello there\r\n", "Ungültige Antwort"},
        {"over-long line", "200 rock " + QByteArray(cddb::kMaxLineBytes + 10, 'a') + "\r\n", "zu lang"},
        {"endless list", endless, "zu lang"},
    };
    for (const Case& c : cases) {
        CddbTestServer server;
        server.reply("cddb query", c.query);
        cddb::LookupRequest r;
        r.host = QStringLiteral("127.0.0.1");
        r.port = server.port();
        r.timeoutMs = 5000;
        r.toc.trackLba = {0};
        r.toc.audio = {true};
        r.toc.leadoutLba = 300;
        const cddb::LookupResult result = cddb::lookup(r, {});
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << result.error.toStdString();
        EXPECT_FALSE(server.commands.join('\n').contains("cddb read")) << c.name;
    }
}

TEST_F(CddbClientTest, ASilentServerTimesOut)
{
    server_.greeting.clear();
    const cddb::LookupResult result = run(150);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(statuses_, QStringList {"Timeout"});
}

TEST_F(CddbClientTest, AHelloOnlyCarriesAUserAndAHostWord)
{
    server_.reply("cddb query", "202 No match\r\n");
    run();
    ASSERT_GE(server_.commands.size(), 1);
    EXPECT_EQ(server_.commands.at(0), "cddb hello dj example.org Sonavi 1.0");
}

TEST(CddbEntryTest, TitlesContinueOverLinesAndStayWithinTheTrackCount)
{
    const cddb::Album a = cddb::parseEntry({"DTITLE=Nur ein Titel", "TTITLE0=Teil ", "TTITLE0=zwei", "TTITLE5=weg",
                                            "TTITLE1=B"},
                                           3);
    EXPECT_EQ(a.artist, "Nur ein Titel");
    EXPECT_EQ(a.title, "Nur ein Titel");
    EXPECT_EQ(a.tracks, QStringList({"Teil zwei", "B", ""}));
}

} // namespace
} // namespace sonavi::test
