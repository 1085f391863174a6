#pragma once
// A CDDB server on the loopback interface for the tests: it greets, answers each command by the first
// scripted reply whose prefix the command starts with, and records the commands it got.

#include "platform/cddb/cddbclient.h"
#include "support/events_until.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <optional>

namespace sonavi::test {

class CddbTestServer : public QObject {
public:
    CddbTestServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            ++openConnections;
            connect(s, &QTcpSocket::disconnected, this, [this] { --openConnections; });
            if (!greeting.isEmpty())
                s->write(greeting);
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine().trimmed();
                    commands << QString::fromLatin1(line);
                    for (const auto& [prefix, reply] : replies) {
                        if (line.startsWith(prefix)) {
                            s->write(reply);
                            if (closingAfter.contains(prefix))
                                s->disconnectFromHost();
                            break;
                        }
                    }
                    if (onCommand)
                        onCommand(line);
                }
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }

    QByteArray greeting = "201 test CDDBP server v1.5 ready\r\n";
    QList<QPair<QByteArray, QByteArray>> replies {
        {"cddb hello", "200 Hello and welcome\r\n"},
        {"proto", "201 OK, CDDB protocol level now: 6\r\n"},
        {"quit", "230 test Closing connection.  Goodbye.\r\n"},
    };
    QList<QByteArray> closingAfter; // prefixes whose reply ends the connection
    std::function<void(const QByteArray&)> onCommand; // after each command's reply
    QStringList commands;
    int openConnections = 0;

    void reply(const QByteArray& prefix, const QByteArray& text) { replies.prepend({prefix, text}); }

private:
    QTcpServer server_;
};

// The entry of a normal album with two tracks; the sampler's titles hold artist " / " title.
inline QByteArray cddbEntry(const QByteArray& dtitle, const QList<QByteArray>& titles, const QByteArray& more = {})
{
    QByteArray e = "210 rock 0a0b0c0d CD database entry follows\r\n# xmcd\r\nDISCID=0a0b0c0d\r\nDTITLE=" + dtitle + "\r\n";
    for (int i = 0; i < titles.size(); ++i)
        e += "TTITLE" + QByteArray::number(i) + "=" + titles[i] + "\r\n";
    return e + more + ".\r\n";
}

// Lets events run until done() holds. The bound is a safety net for a test that fails, not a time the
// tests wait for.
template <class Done>
bool runUntil(Done done)
{
    const QDeadlineTimer bound(test::kGenerousWait);
    while (!done() && !bound.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// A lookup to its end, with the status texts it gave.
inline cddb::LookupResult runLookup(const cddb::LookupRequest& request, QStringList* statuses = nullptr)
{
    cddb::Lookup lookup;
    std::optional<cddb::LookupResult> result;
    QObject::connect(&lookup, &cddb::Lookup::status, [statuses](const QString& s) {
        if (statuses)
            *statuses << s;
    });
    QObject::connect(&lookup, &cddb::Lookup::finished, [&result](const cddb::LookupResult& r) { result = r; });
    lookup.start(request);
    if (!runUntil([&result] { return result.has_value(); }))
        return {false, false, QStringLiteral("(no end of the lookup)"), {}};
    return *result;
}

} // namespace sonavi::test
