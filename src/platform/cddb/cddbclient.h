#pragma once

// A CDDB protocol client (CDDBP over TCP): greeting, hello, protocol level 6, query of the disc, read
// of the first match, quit. Replies are bounded in line length, line count and time and are taken as
// plain text; nothing in a reply becomes part of a command unless it has the form of a category or a
// disc id. The exchange follows the socket's signals and returns to the event loop between replies, so
// its owner may go away at any moment: deleting the lookup or cancelling it closes the connection.

#include "platform/audio/cd.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpSocket;

namespace sonavi::cddb {

struct Album {
    QString discId; // the id of the match read
    QString artist;
    QString title;
    QStringList tracks; // in track order
};

struct LookupRequest {
    QString host;
    quint16 port = 8880;
    QString email;     // user@host of the hello
    int timeoutMs = 20000; // for the whole lookup
    audio::CdToc toc;
};

struct LookupResult {
    bool ok = false;
    bool timedOut = false;
    QString error; // why it failed, in German
    Album album;
};

// The bounds of a reply.
inline constexpr int kMaxLineBytes = 4096;
inline constexpr int kMaxReplyLines = 2000;

class Lookup : public QObject {
    Q_OBJECT
public:
    explicit Lookup(QObject* parent = nullptr);
    ~Lookup() override;

    // Connects and returns at once; finished() follows once, from the event loop, unless the lookup is
    // cancelled or deleted first.
    void start(const LookupRequest& request);
    // Closes the connection; no status() and no finished() come after it.
    void cancel();
    bool running() const { return step_ != Step::Idle && step_ != Step::Done; }

signals:
    // Each reply's first line as it arrives, "Timeout" when the time ran out.
    void status(const QString& text);
    void finished(const sonavi::cddb::LookupResult& result);

private:
    enum class Step { Idle, Greeting, Hello, Proto, Query, Matches, Read, Entry, Quit, Done };

    void onClosed();
    void onTimeout();
    // Takes the lines that have arrived; false once the lookup has ended (or its owner went away).
    bool takeLines();
    bool takeLine(const QByteArray& bytes);
    bool reply(int code, const QString& line);
    QString replyError(int code, const QString& line) const;
    bool listLine(const QByteArray& line);
    void send(const QByteArray& command, Step next);
    void sendRead();
    void fail(const QString& text);
    void endConnection();
    void finish(bool ok);

    LookupRequest request_;
    QTcpSocket* socket_ = nullptr;
    QTimer timer_;
    Step step_ = Step::Idle;
    quint64 run_ = 0; // counts starts and cancels
    bool connected_ = false;
    bool latin1_ = false; // below protocol level 6 the replies are ISO-8859-1
    QList<QByteArray> list_; // the lines of a match list or an entry, without their line ends
    QString category_;
    QString id_;
    LookupResult result_;
};

// The fields of an xmcd entry: DTITLE "artist / title" and TTITLEn, each continued over as many lines as it
// takes; lines as they came, without their line ends, ISO-8859-1 when latin1 (else UTF-8 where they are).
Album parseEntry(const QList<QByteArray>& lines, int trackCount, bool latin1 = false);
// How many tracks an entry names: one past its highest TTITLEn, at least trackCount.
int entryTrackCount(const QList<QByteArray>& lines, int trackCount);

} // namespace sonavi::cddb
