// The CDDB client against a loopback server: matches, no match, malformed, over-long, endless and silent replies.
#include "cddb_server.h"
#include "platform/cddb/cddbclient.h"
#include "platform/cddb/cddbdiscid.h"

#include <gtest/gtest.h>

namespace sonavi::test {
namespace {

// A disc of two tracks asked of server.
cddb::LookupRequest twoTracksAt(const CddbTestServer& server, int timeoutMs = 5000)
{
    cddb::LookupRequest r;
    r.host = QStringLiteral("127.0.0.1");
    r.port = server.port();
    r.email = QStringLiteral("dj@example.org");
    r.timeoutMs = timeoutMs;
    // Track starts in sectors: with the lead-out at 600 both tracks are 300 long, or 4 seconds at
    // 75 sectors a second.
    r.toc.trackLba = {0, 300};
    r.toc.audio = {true, true};
    r.toc.leadoutLba = 600;
    return r;
}

// Gives each test its own server and collects the status lines of its lookup in order. Tests that
// go through several cases make a server per case instead, so that the commands and replies of one
// do not mix with the next.
class CddbClientTest : public ::testing::Test {
protected:
    cddb::LookupResult run(int timeoutMs = 5000) { return runLookup(twoTracksAt(server_, timeoutMs), &statuses_); }
    CddbTestServer server_;
    QStringList statuses_;
};

TEST_F(CddbClientTest, OneOrSeveralMatchesReadTheFirstAndEndWithTheQuitReply)
{
    // Code 200 carries its one match on the same line, while 211 opens a list that ends with a
    // line holding only a dot. Both must lead to the same read, that of the first match.
    for (const QByteArray& query : {QByteArray("200 rock 0a0b0c0d Band / Album\r\n"),
                                    QByteArray("211 close matches\r\nrock 0a0b0c0d Band / Album\r\njazz "
                                               "1a0b0c0d Other / Disc\r\n.\r\n")}) {
        CddbTestServer server;
        server.reply("cddb query", query);
        // Scripted for the whole command with category and id, so that this entry belongs to the
        // first match and not to the "jazz" one.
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
        const cddb::LookupResult result = runLookup(r, &statuses);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.album.artist, "Band");
        EXPECT_EQ(result.album.title, "Al");
        // The extra line TTITLE1=ter continues the second title: "Zwei" and "ter" make "Zweiter".
        EXPECT_EQ(result.album.tracks, QStringList({"Erster", "Zweiter"}));
        // The hello is command 0 and the protocol request comes next, so the query stands at 2 and
        // the read at 3.
        EXPECT_EQ(server.commands.at(2), "cddb query " + cddb::queryArguments(r.toc));
        EXPECT_EQ(server.commands.at(3), "cddb read rock 0a0b0c0d");
        // 230 is the server's answer to quit. Its being last shows that the client waits for the
        // goodbye before it reports the end.
        EXPECT_TRUE(statuses.last().startsWith("230")) << statuses.last().toStdString();
    }
}

TEST_F(CddbClientTest, FailuresComeBackAsGermanReasons)
{
    // The query's reply and a part of the message that it must lead to.
    struct Case {
        const char* name;
        QByteArray query;
        const char* reason;
    };
    // The list has 5 lines more than the limit and no closing dot, so nothing but the limit ends
    // it.
    const QByteArray endless = "211 many\r\n" + QByteArray("rock 0a0b0c0d x\r\n").repeated(cddb::kMaxReplyLines + 5);
    // The malformed case has a good code but a category with path and shell characters, which must
    // not find its way into a read command. The over-long line exceeds the limit by its letters
    // alone.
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
        const cddb::LookupResult result = runLookup(r);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << result.error.toStdString();
        // The commands are joined into one text to show that no read followed the failed query.
        EXPECT_FALSE(server.commands.join('\n').contains("cddb read")) << c.name;
    }
}

TEST_F(CddbClientTest, ASilentServerTimesOut)
{
    // The server accepts the connection but sends no greeting, so the lookup waits at its very
    // first step until the 150 ms have passed.
    server_.greeting.clear();
    const cddb::LookupResult result = run(150);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.timedOut);
    // The time-out is the only status: without a greeting there was no other line to report.
    EXPECT_EQ(statuses_, QStringList {"Timeout"});
}

TEST_F(CddbClientTest, AHelloOnlyCarriesAUserAndAHostWord)
{
    // A reply without a match ends the lookup early. That is enough here, as only the hello sent
    // before it is looked at.
    server_.reply("cddb query", "202 No match\r\n");
    run();
    // Stops the test when no command arrived, since at(0) on an empty list is not allowed.
    ASSERT_GE(server_.commands.size(), 1);
    // The address is taken apart at its @ into the two words that the hello needs, user and host.
    EXPECT_EQ(server_.commands.at(0), "cddb hello dj example.org Sonavi 1.0");
}

TEST_F(CddbClientTest, TitlesBeyondTheDiscsTracksAreKept)
{
    server_.reply("cddb query", "200 rock 0a0b0c0d Band / Al\r\n");
    server_.reply("cddb read", cddbEntry("Band / Al", {"Eins", "Zwei", "Drei", "Vier"}));
    const cddb::LookupResult result = run();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The disc asked for has two tracks, yet the third and fourth titles must come back as well.
    EXPECT_EQ(result.album.tracks, QStringList({"Eins", "Zwei", "Drei", "Vier"}));
}

TEST(CddbDecodingTest, RepliesAreReadByTheProtocolLevelAndNeverGiveReplacementCharacters)
{
    // These bytes cannot be read as UTF-8: \xFC starts no character there, and \xDC is followed by
    // a plain "b".
    const QByteArray latin1 = "J\xFCrgen \xDC" "berma\xDF";
    const QByteArray utf8 = QStringLiteral("Jürgen Übermaß").toUtf8();
    struct Case {
        const char* name;
        QByteArray proto; // the reply to "proto 6"; empty: level 6 granted
        QByteArray text;
    };
    // A 502 that says level 6 is already set counts as level 6. The last case sends ISO-8859-1
    // although level 6 was granted, and must still be read as such and not give replacement
    // characters. All four end in the same names.
    const QList<Case> cases {
        {"level 5 server", "501 Illegal protocol level.\r\n", latin1},
        {"level 6", {}, utf8},
        {"level 6 already", "502 Protocol level already at 6\r\n", utf8},
        {"level 6, bytes that are no UTF-8", {}, latin1},
    };
    for (const Case& c : cases) {
        CddbTestServer server;
        if (!c.proto.isEmpty())
            server.reply("proto", c.proto);
        server.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
        server.reply("cddb read", cddbEntry(c.text + " / Lieder", {c.text, "Zwei"}));
        const cddb::LookupResult result = runLookup(twoTracksAt(server));
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(result.album.artist, QStringLiteral("Jürgen Übermaß")) << c.name;
        EXPECT_EQ(result.album.tracks.value(0), QStringLiteral("Jürgen Übermaß")) << c.name;
    }
}

TEST(CddbSessionTest, AnErrorReplyIsFollowedByQuitBeforeTheConnectionCloses)
{
    // One failure for each step of the talk: the greeting exchange, the query and the read.
    const QList<QPair<QByteArray, QByteArray>> cases {
        {"cddb hello", "431 Handshake not successful\r\n"},
        {"cddb query", "202 No match found\r\n"},
        {"cddb read", "401 Specified CDDB entry not found.\r\n"},
    };
    for (const auto& [command, reply] : cases) {
        CddbTestServer server;
        server.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
        // Set after the good query reply, because in the query case the 202 is meant to stand in
        // place of the 200.
        server.reply(command, reply);
        const cddb::LookupResult result = runLookup(twoTracksAt(server));
        EXPECT_FALSE(result.ok) << command.constData();
        // The result can be there before the server has seen the connection end, so events are run
        // until it has; only then is the last command settled.
        ASSERT_TRUE(runUntil([&] { return server.openConnections == 0; })) << command.constData();
        EXPECT_EQ(server.commands.last(), "quit") << command.constData();
    }
}

TEST(CddbSessionTest, AConnectionClosedAfterALineWithoutItsEndEndsTheReplyAtOnce)
{
    // The time-out lies beyond what the tests let run: only the connection's end can end these lookups.
    CddbTestServer cut;
    cut.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
    // The entry breaks off inside the second field's line, with neither a line end nor the closing
    // dot.
    cut.reply("cddb read", "210 rock 0a0b0c0d entry follows\r\nDTITLE=Band / Al\r\nTTITLE0=Er");
    cut.closingAfter << "cddb read";
    const cddb::LookupResult unfinished = runLookup(twoTracksAt(cut, 15000));
    EXPECT_FALSE(unfinished.ok);
    // Tells the two ways of failing apart: the lookup must end because the connection did, long
    // before its 15000 ms are over.
    EXPECT_FALSE(unfinished.timedOut);
    EXPECT_TRUE(unfinished.error.contains("Verbindung beendet")) << unfinished.error.toStdString();

    // The goodbye without its line end still ends a lookup that has its names.
    CddbTestServer bye;
    bye.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
    bye.reply("cddb read", cddbEntry("Band / Al", {"Eins", "Zwei"}));
    bye.reply("quit", "230 Goodbye");
    bye.closingAfter << "quit";
    QStringList statuses;
    const cddb::LookupResult done = runLookup(twoTracksAt(bye, 15000), &statuses);
    EXPECT_TRUE(done.ok) << done.error.toStdString();
    // The goodbye is reported although its line was never ended, so what was left unread at the
    // close is still taken as a line.
    EXPECT_EQ(statuses.value(statuses.size() - 1), "230 Goodbye");
}

TEST(CddbEntryTest, TitlesContinueOverLinesAndStayWithinTheTrackCount)
{
    // With a track count of 3 the numbers 0 to 2 are valid. TTITLE5 is dropped without disturbing
    // TTITLE1 after it, and the missing TTITLE2 leaves an empty title in third place.
    const cddb::Album a = cddb::parseEntry({"DTITLE=Nur ein Titel", "TTITLE0=Teil ", "TTITLE0=zwei", "TTITLE5=weg",
                                            "TTITLE1=B"},
                                           3);
    // Without a separator the whole DTITLE serves as both artist and title.
    EXPECT_EQ(a.artist, "Nur ein Titel");
    EXPECT_EQ(a.title, "Nur ein Titel");
    EXPECT_EQ(a.tracks, QStringList({"Teil zwei", "B", ""}));
}

TEST(CddbEntryTest, AFieldSplitOverLinesIsJoinedAsItsBytesStandBeforeItIsRead)
{
    // A server splits a long field where its line is full: inside a word, before or after a blank, or in the
    // middle of a character's bytes. The lines are joined as they stand, then read.
    const QByteArray gruesse = QStringLiteral("Grüße").toUtf8(); // Gr C3 BC C3 9F e
    struct Case {
        const char* name;
        QByteArray entry; // the lines after DISCID
        QByteArray proto; // the reply to "proto 6"; empty: level 6 granted
        QString artist, title, track0, track1;
    };
    // Trimming may happen only after joining: a blank lost at a line's edge would give
    // "langerTitel". In the second case the separator " / " itself begins the continued line, so
    // artist and title can be told apart only in the joined text, while the blanks after "Zwei" do
    // go.
    const QList<Case> cases {
        {"a blank at the end of the first line",
         "DTITLE=Band / Ein sehr langer \r\nDTITLE=Titel\r\nTTITLE0=Ein sehr langer \r\nTTITLE0=Titel\r\n"
         "TTITLE1=Zwei\r\n",
         {}, "Band", "Ein sehr langer Titel", "Ein sehr langer Titel", "Zwei"},
        {"a blank at the start of the next line",
         "DTITLE=Band\r\nDTITLE= / Album\r\nTTITLE0=Ein sehr langer\r\nTTITLE0= Titel\r\nTTITLE1=Zwei  \r\n",
         {}, "Band", "Album", "Ein sehr langer Titel", "Zwei"},
        {"a UTF-8 character split over two lines",
         "DTITLE=Band / " + gruesse.left(3) + "\r\nDTITLE=" + gruesse.mid(3) + "\r\nTTITLE0=" + gruesse.left(4) +
             "\r\nTTITLE0=" + gruesse.mid(4, 1) + "\r\nTTITLE0=" + gruesse.mid(5) + "\r\nTTITLE1=Zwei\r\n",
         {}, "Band", "Grüße", "Grüße", "Zwei"},
        {"ISO-8859-1 below level 6", "DTITLE=Band / Gr\xFC\r\nDTITLE=\xDF" "e\r\nTTITLE0=Gr\r\nTTITLE0=\xFC\xDF" "e\r\n"
         "TTITLE1=Zwei\r\n",
         "501 Illegal protocol level.\r\n", "Band", "Grüße", "Grüße", "Zwei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CddbTestServer server;
        if (!c.proto.isEmpty())
            server.reply("proto", c.proto);
        server.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
        // The reply is put together from the case's raw lines, with the closing dot that ends it,
        // so that the splits reach the client just as written.
        server.reply("cddb read", "210 rock 0a0b0c0d CD database entry follows\r\n# xmcd\r\nDISCID=0a0b0c0d\r\n" +
                                      c.entry + ".\r\n");
        const cddb::LookupResult result = runLookup(twoTracksAt(server));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.album.artist, c.artist);
        EXPECT_EQ(result.album.title, c.title);
        EXPECT_EQ(result.album.tracks, QStringList({c.track0, c.track1}));
    }
}

// The protocol writes a tab, a line feed and a backslash inside a field as "\t", "\n" and "\\": read, they are the
// characters again, also where a field's lines split an escape; a backslash before anything else stays.
TEST(CddbEntryTest, TheProtocolsEscapesAreReadAsTheirCharacters)
{
    CddbTestServer server;
    server.reply("cddb query", "200 rock 0a0b0c0d x\r\n");
    server.reply("cddb read", cddbEntry("AC\\\\DC / Zeile\\nZwei", {"Tab\\tTab", "Back\\"},
                                        "TTITLE1=\\slash, C:\\\\temp, \\x\r\n"));
    const cddb::LookupResult result = runLookup(twoTracksAt(server));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.album.artist, "AC\\DC");
    EXPECT_EQ(result.album.title, "Zeile\nZwei");
    EXPECT_EQ(result.album.tracks, QStringList({"Tab\tTab", "Back\\slash, C:\\temp, \\x"}));
}

} // namespace
} // namespace sonavi::test
