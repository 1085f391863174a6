#include "platform/cddb/cddbclient.h"

#include "platform/cddb/cddbdiscid.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <map>

namespace sonavi::cddb {

namespace {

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

// Whether the reply to "proto 6" leaves the server at level 6 or above, where replies are UTF-8. Below it
// (501 "Illegal protocol level", or a server that knows no proto at all) they are ISO-8859-1.
bool utf8Level(int code, const QString& line)
{
    if (code != 201 && code != 502)
        return false;
    static const QRegularExpression level(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = level.match(line.mid(3));
    return !m.hasMatch() || m.captured(1).toInt() >= 6;
}

// Bytes that are no UTF-8 are taken as ISO-8859-1: never a replacement character in a stored name. Below
// protocol level 6 every reply is ISO-8859-1.
QString decodeReply(const QByteArray& bytes, bool latin1)
{
    if (!latin1) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

// The protocol writes a tab, a line feed and a backslash inside a field as "\t", "\n" and "\\"; a backslash
// before anything else stands for itself.
QString unescapedField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (text.at(i) == u'\\' && (next == u't' || next == u'n' || next == u'\\')) {
            out += next == u't' ? u'\t' : next == u'n' ? u'\n' : u'\\';
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// The track number of a "TTITLEn=" line, and where its value starts; -1 for any other line.
int titleNumber(const QByteArray& line, qsizetype* value)
{
    if (!line.startsWith("TTITLE"))
        return -1;
    qsizetype i = 6;
    int n = 0;
    while (i < line.size() && i < 8 && line[i] >= '0' && line[i] <= '9')
        n = n * 10 + (line[i++] - '0');
    if (i == 6 || i >= line.size() || line[i] != '=')
        return -1;
    *value = i + 1;
    return n;
}

QByteArray withoutLineEnd(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

Album parseEntry(const QList<QByteArray>& lines, int trackCount, bool latin1)
{
    // A field continued over several lines is joined as its bytes stand, blanks, split characters and split
    // escapes included, and only then read as text.
    QByteArray dtitle;
    std::map<int, QByteArray> titles;
    for (const QByteArray& line : lines) {
        qsizetype value = 0;
        if (line.startsWith("DTITLE=")) {
            dtitle += line.mid(7);
        } else if (const int n = titleNumber(line, &value); n >= 0 && n < trackCount) {
            titles[n] += line.mid(value);
        }
    }
    Album album;
    const QString both = unescapedField(decodeReply(dtitle, latin1));
    const int sep = both.indexOf(QLatin1String(" / "));
    album.artist = (sep >= 0 ? both.left(sep) : both).trimmed();
    album.title = (sep >= 0 ? both.mid(sep + 3) : both).trimmed();
    for (int n = 0; n < trackCount; ++n)
        album.tracks.append(titles.count(n) ? unescapedField(decodeReply(titles[n], latin1)).trimmed() : QString());
    return album;
}

int entryTrackCount(const QList<QByteArray>& lines, int trackCount)
{
    for (const QByteArray& line : lines) {
        qsizetype value = 0;
        trackCount = std::max(trackCount, titleNumber(line, &value) + 1);
    }
    return trackCount;
}

Lookup::Lookup(QObject* parent)
    : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Lookup::onTimeout);
}

Lookup::~Lookup()
{
    cancel();
}

void Lookup::start(const LookupRequest& request)
{
    cancel();
    request_ = request;
    result_ = {};
    connected_ = false;
    latin1_ = false;
    list_.clear();
    step_ = Step::Greeting;
    if (socket_)
        socket_->deleteLater();
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, [this] { connected_ = true; });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { takeLines(); });
    connect(socket_, &QTcpSocket::disconnected, this, &Lookup::onClosed);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
        if (!connected_)
            fail(QStringLiteral("Keine Verbindung zum CDDB-Server %1").arg(request_.host));
        else if (socket_->state() == QAbstractSocket::UnconnectedState)
            onClosed();
    });
    timer_.start(std::max(request_.timeoutMs, 0));
    socket_->connectToHost(request_.host, request_.port);
}

void Lookup::cancel()
{
    ++run_; // a finish still on its way is dropped
    if (running())
        endConnection();
    step_ = Step::Done;
}

bool Lookup::takeLines()
{
    while (running()) {
        if (!socket_->canReadLine()) {
            if (socket_->bytesAvailable() <= kMaxLineBytes)
                return true;
            fail(QStringLiteral("Die Antwort des CDDB-Servers ist zu lang"));
            return false;
        }
        const QByteArray bytes = socket_->readLine(kMaxLineBytes + 1);
        if (!bytes.endsWith('\n')) {
            fail(QStringLiteral("Die Antwort des CDDB-Servers ist zu lang"));
            return false;
        }
        if (!takeLine(bytes))
            return false;
    }
    return false;
}

void Lookup::onClosed()
{
    // The end of the connection ends a last line that came without its line end; a reply it leaves
    // unfinished ends the lookup now rather than at the time-out.
    if (!takeLines())
        return;
    if (socket_->bytesAvailable() > 0 && !takeLine(socket_->readAll()))
        return;
    if (running())
        fail(QStringLiteral("Der CDDB-Server hat die Verbindung beendet"));
}

void Lookup::onTimeout()
{
    if (!running())
        return;
    result_.timedOut = true;
    const QPointer<Lookup> self(this);
    emit status(QStringLiteral("Timeout"));
    if (self && running())
        fail(QStringLiteral("Der CDDB-Server antwortet nicht (Timeout)"));
}

bool Lookup::takeLine(const QByteArray& bytes)
{
    // A list keeps its lines as they came: an entry's fields are read once their lines are joined.
    if (step_ == Step::Matches || step_ == Step::Entry)
        return listLine(withoutLineEnd(bytes));
    const QString line = decodeReply(bytes, latin1_).trimmed();
    const QPointer<Lookup> self(this);
    emit status(line);
    if (!self || !running())
        return false;
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    if (!ok || line.size() < 3) {
        fail(QStringLiteral("Ungültige Antwort des CDDB-Servers"));
        return false;
    }
    return reply(code, line);
}

bool Lookup::reply(int code, const QString& line)
{
    switch (step_) {
    case Step::Greeting:
        if (code != 200 && code != 201)
            break;
        send("cddb hello " + sanitisedEmail(request_.email).toLatin1() + " Sonavi 1.0", Step::Hello);
        return true;
    case Step::Hello:
        if (code != 200 && code != 402)
            break;
        send("proto 6", Step::Proto);
        return true;
    case Step::Proto:
        latin1_ = !utf8Level(code, line);
        send("cddb query " + queryArguments(request_.toc).toLatin1(), Step::Query);
        return true;
    case Step::Query:
        if (code == 200) {
            if (!parseMatch(line.mid(4), &category_, &id_))
                break;
            sendRead();
        } else if (code == 210 || code == 211) {
            list_.clear();
            step_ = Step::Matches;
        } else {
            break;
        }
        return true;
    case Step::Read:
        if (code != 210)
            break;
        list_.clear();
        step_ = Step::Entry;
        return true;
    case Step::Quit:
        finish(true);
        return false;
    default:
        return false;
    }
    fail(replyError(code, line));
    return false;
}

QString Lookup::replyError(int code, const QString& line) const
{
    switch (step_) {
    case Step::Greeting:
        return QStringLiteral("Der CDDB-Server lehnt die Verbindung ab: %1").arg(line);
    case Step::Hello:
        return QStringLiteral("Anmeldung am CDDB-Server fehlgeschlagen: %1").arg(line);
    case Step::Query:
        if (code == 200)
            return QStringLiteral("Ungültige Antwort des CDDB-Servers");
        if (code == 202)
            return QStringLiteral("Die CD wurde in der CDDB nicht gefunden");
        return QStringLiteral("Die CDDB-Abfrage ist fehlgeschlagen: %1").arg(line);
    default:
        return QStringLiteral("Der CDDB-Eintrag konnte nicht gelesen werden: %1").arg(line);
    }
}

bool Lookup::listLine(const QByteArray& line)
{
    if (line.trimmed() != ".") {
        if (list_.size() >= kMaxReplyLines) {
            fail(QStringLiteral("Die Antwort des CDDB-Servers ist zu lang"));
            return false;
        }
        list_.append(line);
        return true;
    }
    if (step_ == Step::Matches) {
        if (list_.isEmpty() || !parseMatch(decodeReply(list_.first(), latin1_).trimmed(), &category_, &id_)) {
            fail(QStringLiteral("Ungültige Antwort des CDDB-Servers"));
            return false;
        }
        sendRead();
        return true;
    }
    // An entry may name more titles than the disc has tracks: they are kept too.
    result_.album = parseEntry(list_, entryTrackCount(list_, request_.toc.trackCount()), latin1_);
    result_.album.discId = id_;
    send("quit", Step::Quit);
    return true;
}

void Lookup::sendRead()
{
    send("cddb read " + category_.toLatin1() + ' ' + id_.toLatin1(), Step::Read);
}

void Lookup::send(const QByteArray& command, Step next)
{
    step_ = next;
    socket_->write(command + "\r\n");
    socket_->flush();
}

void Lookup::fail(const QString& text)
{
    if (result_.error.isEmpty())
        result_.error = text;
    finish(false);
}

void Lookup::endConnection()
{
    timer_.stop();
    socket_->disconnect(this);
    // The session is left with quit, as the protocol asks, before the connection closes.
    if (step_ != Step::Quit && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write("quit\r\n");
        socket_->flush();
    }
    socket_->disconnectFromHost();
}

void Lookup::finish(bool ok)
{
    if (!running())
        return;
    endConnection();
    step_ = Step::Done;
    result_.ok = ok;
    if (ok)
        result_.error.clear();
    else if (result_.error.isEmpty())
        result_.error = QStringLiteral("Die CDDB-Abfrage ist fehlgeschlagen");
    // From the event loop: whoever listens may close its window or start anew without the socket's
    // signal still on the stack.
    QMetaObject::invokeMethod(
        this,
        [this, run = run_] {
            if (run == run_)
                emit finished(result_);
        },
        Qt::QueuedConnection);
}

} // namespace sonavi::cddb
