/*
 * Drives the upgrade window through whole version queries against a small HTTP server on the
 * loopback address. The fixture writes that server's address into fresh settings. Each test sets
 * the server's reply and calls query(), which opens the window, clicks its button and waits for
 * the query's end. The tests then compare the labels, the buttons and the shared updateState()
 * with what that reply should lead to. Server and window live in one thread, so neither gets on
 * unless an event loop runs.
 */
#include "core/settings.h"
#include "options/frmUpgrade.h"
#include "options/optionrules.h"
#include "options/versionquery.h"
#include "support/data_folder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace sonavi;
using namespace sonavi::test;

// A loopback HTTP server that answers every request with one fixed reply, or never answers.
class VersionTestServer : public QObject {
public:
    QByteArray reply; // the whole response; empty: no answer at all
    // Holds only requests that got an answer; one that meets an empty reply is not added.
    QList<QByteArray> requests;

    VersionTestServer()
    {
        // No port is given, so the system picks a free one and address() has to ask serverPort()
        // for it.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces, so they are gathered until the blank
                    // line that ends the headers. The buffer belongs to the server and not to the
                    // socket, so requests have to come one after another.
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n") || reply.isEmpty())
                        return;
                    requests << request_;
                    request_.clear();
                    socket->write(reply);
                    // Closes only once the pending reply has been written, so even the 3 MiB body
                    // is not cut off here.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    static QByteArray response(int status, const QByteArray& body)
    {
        // The length is taken from the body, so "0.9.1#" is announced as 6 bytes. The reason
        // phrase is "X" whatever the status, which leaves the number alone to tell success from
        // failure.
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QTcpServer server_;
    QByteArray request_;
};

class VersionQueryTest : public ::testing::Test {
protected:
    Config settings;
    void SetUp() override
    {
        useFreshDataFolder(settings);
        // The fixture's members are constructed before SetUp() runs, so the server is already
        // listening and its port is known.
        ASSERT_TRUE(writeSetting(settings, QStringLiteral("Update"), QStringLiteral("Server"), server.address()));
        // This state lives outside the fixture and would otherwise carry the mode and the checked
        // mark of one test into the next.
        updateState() = {};
    }

    // Opens the window as the loudness command would, runs one query and waits for its end.
    frmUpgrade* query(int timeoutMs = 10000)
    {
        frmUpgrade* window = frmUpgrade::showWindow(&mainWindow, settings, QStringLiteral("Gain"));
        window->query().setTimeout(timeoutMs);
        QEventLoop loop;
        bool done = false;
        // Connected before the click, so that an end reported during the click is not missed. With
        // the loop as context object the connection ends when this function returns, and the
        // lambda never outlives the locals it refers to.
        QObject::connect(&window->query(), &VersionQuery::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        // Only a guard against a hanging test; the query's own timeout ends it first.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        window->Command1->click();
        // Checked before the loop runs, so these two lines see the state while the query is still
        // under way.
        EXPECT_EQ(updateState().UpdateMode, QStringLiteral("normal"));
        EXPECT_FALSE(window->Command1->isEnabled());
        // A quit() sent before exec() has no effect. Had the query already ended inside click(),
        // entering the loop would wait for the 20 second guard.
        if (!done)
            loop.exec();
        EXPECT_TRUE(done);
        return window;
    }

    void TearDown() override
    {
        // The window may hang below mainWindow or stand alone as a top-level widget, so both
        // places are searched. It must be gone before the next test, which expects to start with
        // its own.
        if (frmUpgrade* window = mainWindow.findChild<frmUpgrade*>())
            delete window;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<frmUpgrade*>(w))
                delete window;
        // Removing the window without closing it must also give the main window back.
        EXPECT_TRUE(mainWindow.isEnabled());
    }

    VersionTestServer server;
    QWidget mainWindow;
};

namespace {

// The result is read whole: no word wider than its label, no line below it, the button below the text.
void expectWholeResult(const frmUpgrade* window)
{
    const QLabel* result = window->Label1;
    EXPECT_LE(result->heightForWidth(result->width()), result->height()) << result->text().toStdString();
    // The height check alone would miss a long word, because wrapping at spaces cannot break it
    // and it would be cut off at the side.
    const QFontMetrics metrics(result->font());
    for (const QString& word : result->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        EXPECT_LE(metrics.horizontalAdvance(word), result->contentsRect().width()) << word.toStdString();
    EXPECT_LT(result->geometry().bottom(), window->Command1->geometry().top());
    EXPECT_TRUE(window->rect().contains(window->Command1->geometry()));
    EXPECT_TRUE(window->rect().contains(result->geometry()));
}

} // namespace

TEST_F(VersionQueryTest, RepliesAndWhatTheWindowSays)
{
    const QString installed = installedVersionText();
    const QString host = QStringLiteral("127.0.0.1");
    const QString same = QStringLiteral("Es steht keine neue Version zum Download zur Verfügung.\n\nDie installierte "
                                        "Version %1 ist die aktuellste.")
                             .arg(installed);
    // Both values go in with one arg() call, so a place marker inside the version text would not
    // be replaced in turn.
    const auto offered = [&](const QString& version) {
        return QStringLiteral("Version: %1 steht auf  %2  zum Download bereit.\n\nBitte beenden Sie Sonavi und "
                              "installieren Sie anschliessend Sonavi mit der aktuellen Setup-Datei neu.")
            .arg(version, host);
    };
    // Raises only the last part and carries nothing over: "1.2.9" would become "1.2.10".
    QStringList parts = installed.split(u'.');
    parts.last() = QString::number(parts.last().toInt() + 1);
    const QString higher = parts.join(u'.');
    struct Case {
        QByteArray body;
        QString label;
    };
    // The text before the first "#" is taken as the version. It counts as current only if it
    // equals the installed text exactly; whatever differs is offered, even an empty text or one
    // with a line end added.
    const QList<Case> cases {
        {installed.toUtf8() + "#trailer", same},
        {higher.toUtf8() + "#", offered(higher)},
        {"0.9.1#", offered(QStringLiteral("0.9.1"))},
        {installed.toUtf8(), same},                                     // no "#": all of it
        {installed.toUtf8() + "\r\n#", offered(installed + "\r\n")},    // the line end is part of it
        {"#" + installed.toUtf8(), offered(QString())},
        {"<b>1.0</b>\x01#", offered(QStringLiteral("<b>1.0</b>\x01"))}, // shown as plain text
    };
    for (const Case& c : cases) {
        server.reply = VersionTestServer::response(200, c.body);
        frmUpgrade* window = query();
        EXPECT_EQ(window->Label1->text(), c.label) << c.body.toStdString();
        EXPECT_EQ(window->Label1->textFormat(), Qt::PlainText);
        expectWholeResult(window);
        EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Version ermittelt"));
        // After an answer the button stays disabled, while after a connection error it is enabled
        // again for another try.
        EXPECT_FALSE(window->Command1->isEnabled());
        EXPECT_FALSE(window->Command2->isEnabled());
        EXPECT_TRUE(updateState().UpdateMode.isEmpty());
        EXPECT_EQ(updateState().VersionChecked, QStringLiteral("1"));
        EXPECT_FALSE(mainWindow.isEnabled());
        window->close();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents() does not carry out deferred deletions, so one that close() has left
        // pending is forced here. The next round then starts without the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(mainWindow.isEnabled());
    }
    EXPECT_TRUE(server.requests.first().startsWith("GET /download/versionsonaviexe.txt HTTP/1.1"));
}

TEST_F(VersionQueryTest, OnlyTheFirst64BytesOfALongReplyAreRead)
{
    server.reply = VersionTestServer::response(200, QByteArray(3 * 1024 * 1024, 'x'));
    frmUpgrade* window = query();
    // The two checks together mean exactly 64: the first asks for 64 letters right before the
    // following words, the second rules out a 65th.
    EXPECT_TRUE(window->Label1->text().contains(QString(64, u'x') + QStringLiteral(" steht auf")));
    EXPECT_FALSE(window->Label1->text().contains(QString(65, u'x')));
    // A word of 64 letters has no place to wrap, which makes it the hardest case for the width
    // check.
    expectWholeResult(window);
}

TEST_F(VersionQueryTest, NoSuccessOrNoAnswerIsAConnectionErrorAndMayBeTriedAgain)
{
    const QString error = QStringLiteral("Verbindungsfehler! Stellen Sie eine Verbindung zum Internet her.");
    // With status 200 this body would be a valid offer, so the test shows that the status decides
    // and the body is ignored.
    server.reply = VersionTestServer::response(404, "2.0.0#");
    frmUpgrade* window = query();
    EXPECT_EQ(window->lblStatus->text(), error);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Starten Sie bitte die Versionsabfrage"));
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(updateState().UpdateMode.isEmpty());
    // A failed query must not count as a check that was made.
    EXPECT_TRUE(updateState().VersionChecked.isEmpty());

    server.reply.clear(); // the server takes the request and says nothing
    // The first window has not been closed, so this query also covers asking again while one is
    // open. Nothing but the timeout can end it, and that has to stay below the 20 second guard in
    // query().
    window = query(300);
    EXPECT_EQ(window->lblStatus->text(), error);
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(updateState().UpdateMode.isEmpty());
}
