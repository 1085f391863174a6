#include "platform/cddb/cddbclient.h"

#include "platform/cddb/cddbdiscid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <map>

namespace sonavi::cddb {

namespace {

// One exchange over the socket; every failure ends in `error`.
class Session {
public:
    Session(const LookupRequest& request, const std::function<void(const QString&)>& status)
        : request_(request), status_(status)
    {
        clock_.start();
    }

    bool connect()
    {
        socket_.connectToHost(request_.host, request_.port);
        if (!waitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; }))
            return fail(QStringLiteral("Keine Verbindung zum CDDB-Server %1").arg(request_.host));
        return true;
    }

    // Sends a command and reads the first line of its reply; its code in `code`.
    bool command(const QByteArray& text, int* code, QString* line)
    {
        if (!text.isEmpty()) {
            socket_.write(text + "\r\n");
            socket_.flush();
        }
        if (!readLine(line))
            return false;
        status(*line);
        bool ok = false;
        *code = line->left(3).toInt(&ok);
        if (!ok || line->size() < 3)
            return fail(QStringLiteral("Ungültige Antwort des CDDB-Servers"));
        return true;
    }

    // The lines of a reply up to its "." line.
    bool readList(QStringList* lines)
    {
        QString line;
        while (readLine(&line)) {
            if (line == QLatin1String("."))
                return true;
            if (lines->size() >= kMaxReplyLines)
                return fail(QStringLiteral("Die Antwort des CDDB-Servers ist zu lang"));
            lines->append(line);
        }
        return false;
    }

    bool fail(const QString& text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }

    void status(const QString& text)
    {
        if (status_)
            status_(text);
    }

    QString error;
    bool timedOut = false;

private:
    bool readLine(QString* line)
    {
        if (!waitFor([this] { return socket_.canReadLine() || socket_.bytesAvailable() > kMaxLineBytes; }))
            return fail(QStringLiteral("Der CDDB-Server hat die Verbindung beendet"));
        const QByteArray bytes = socket_.readLine(kMaxLineBytes + 1);
        if (!bytes.endsWith('\n'))
            return fail(QStringLiteral("Die Antwort des CDDB-Servers ist zu lang"));
        *line = QString::fromUtf8(bytes).trimmed();
        return true;
    }

    template <class Done>
    bool waitFor(Done done)
    {
        while (!done()) {
            const qint64 left = request_.timeoutMs - clock_.elapsed();
            if (left <= 0) {
                if (!timedOut) {
                    timedOut = true;
                    status(QStringLiteral("Timeout"));
                }
                fail(QStringLiteral("Der CDDB-Server antwortet nicht (Timeout)"));
                return false;
            }
            if (socket_.state() == QAbstractSocket::UnconnectedState && !socket_.bytesAvailable())
                return false;
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
            QObject::connect(&socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
            timer.start(int(std::min<qint64>(left, 50)));
            loop.exec();
        }
        return true;
    }

    const LookupRequest& request_;
    const std::function<void(const QString&)>& status_;
    QTcpSocket socket_;
    QElapsedTimer clock_;
};

// "categ discid title" of a match; false when it does not have that form.
bool parseMatch(const QString& text, QString* category, QString* id)
{
    static const QRegularExpression match(QStringLiteral("^([a-z]{1,20}) ([0-9a-f]{8})(\\s|$)"));
    const QRegularExpressionMatch m = match.match(text);
    if (!m.hasMatch())
        return false;
    *category = m.captured(1);
    *id = m.captured(2);
    return true;
}

QString sanitisedEmail(const QString& email)
{
    // The hello carries user and host as two words: anything else could change the command.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9._+-]{1,64}$"));
    const int at = email.indexOf(QLatin1Char('@'));
    const QString user = at > 0 ? email.left(at) : QString();
    const QString host = at > 0 ? email.mid(at + 1) : QString();
    if (word.match(user).hasMatch() && word.match(host).hasMatch())
        return user + QLatin1Char(' ') + host;
    return QStringLiteral("sonavi localhost");
}

} // namespace

Album parseEntry(const QStringList& lines, int trackCount)
{
    QString dtitle;
    std::map<int, QString> titles;
    static const QRegularExpression ttitle(QStringLiteral("^TTITLE([0-9]{1,2})=(.*)$"));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("DTITLE="))) {
            dtitle += line.mid(7);
        } else if (const QRegularExpressionMatch m = ttitle.match(line); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            if (n < trackCount)
                titles[n] += m.captured(2);
        }
    }
    Album album;
    const int sep = dtitle.indexOf(QLatin1String(" / "));
    album.artist = (sep >= 0 ? dtitle.left(sep) : dtitle).trimmed();
    album.title = (sep >= 0 ? dtitle.mid(sep + 3) : dtitle).trimmed();
    for (int n = 0; n < trackCount; ++n)
        album.tracks.append(titles.count(n) ? titles[n].trimmed() : QString());
    return album;
}

LookupResult lookup(const LookupRequest& request, const std::function<void(const QString&)>& status)
{
    LookupResult result;
    Session s(request, status);
    int code = 0;
    QString line;
    const auto finish = [&](bool ok) {
        result.ok = ok;
        result.timedOut = s.timedOut;
        result.error = ok ? QString() : s.error;
        if (result.error.isEmpty() && !ok)
            result.error = QStringLiteral("Die CDDB-Abfrage ist fehlgeschlagen");
        return result;
    };
    if (!s.connect() || !s.command({}, &code, &line))
        return finish(false);
    if (code != 200 && code != 201)
        return finish(s.fail(QStringLiteral("Der CDDB-Server lehnt die Verbindung ab: %1").arg(line)));
    const QByteArray hello = "cddb hello " + sanitisedEmail(request.email).toLatin1() + " Sonavi 1.0";
    if (!s.command(hello, &code, &line))
        return finish(false);
    if (code != 200 && code != 402)
        return finish(s.fail(QStringLiteral("Anmeldung am CDDB-Server fehlgeschlagen: %1").arg(line)));
    if (!s.command("proto 6", &code, &line))
        return finish(false);

    if (!s.command("cddb query " + queryArguments(request.toc).toLatin1(), &code, &line))
        return finish(false);
    QString category;
    QString id;
    if (code == 200) {
        if (!parseMatch(line.mid(4), &category, &id))
            return finish(s.fail(QStringLiteral("Ungültige Antwort des CDDB-Servers")));
    } else if (code == 210 || code == 211) {
        QStringList matches;
        if (!s.readList(&matches))
            return finish(false);
        if (matches.isEmpty() || !parseMatch(matches.first(), &category, &id))
            return finish(s.fail(QStringLiteral("Ungültige Antwort des CDDB-Servers")));
    } else if (code == 202) {
        return finish(s.fail(QStringLiteral("Die CD wurde in der CDDB nicht gefunden")));
    } else {
        return finish(s.fail(QStringLiteral("Die CDDB-Abfrage ist fehlgeschlagen: %1").arg(line)));
    }

    if (!s.command("cddb read " + category.toLatin1() + ' ' + id.toLatin1(), &code, &line))
        return finish(false);
    if (code != 210)
        return finish(s.fail(QStringLiteral("Der CDDB-Eintrag konnte nicht gelesen werden: %1").arg(line)));
    QStringList entry;
    if (!s.readList(&entry))
        return finish(false);
    result.album = parseEntry(entry, request.toc.trackCount());
    result.album.discId = id;

    if (!s.command("quit", &code, &line))
        return finish(false);
    return finish(true);
}

} // namespace sonavi::cddb
