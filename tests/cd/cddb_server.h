#pragma once
// A CDDB server on the loopback interface for the tests: it greets, answers each command by the first
// scripted reply whose prefix the command starts with, and records the commands it got.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace sonavi::test {

class CddbTestServer : public QObject {
public:
    CddbTestServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server_.nextPendingConnection();
            if (!greeting.isEmpty())
                s->write(greeting);
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine().trimmed();
                    commands << QString::fromLatin1(line);
                    for (const auto& [prefix, reply] : replies) {
                        if (line.startsWith(prefix)) {
                            s->write(reply);
                            break;
                        }
                    }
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
    QStringList commands;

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

} // namespace sonavi::test
