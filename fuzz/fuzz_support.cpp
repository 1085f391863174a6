/*
 * Sets a fuzzing process up once and gives its targets their shared helpers. libFuzzer calls
 * LLVMFuzzerInitialize before the first input; setUp then makes the application object and the
 * temporary folder and points processSettings at it. The folder and settings helpers rely on that
 * and can't be used earlier. Inputs run one after another in the same folder, so a file stays for
 * the next input unless it is overwritten or removed.
 */
#include "fuzz_support.h"

#include "core/config.h"
#include "core/filewrites.h"
#include "platform/audio/audio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>

namespace sonavi::fuzz {

namespace {

QTemporaryDir* folder = nullptr;
Config processSettings;

// The application object (offscreen) and a data folder of this process; the settings point at it.
void setUp(int* argc, char*** argv)
{
    // Qt picks its platform while the application object is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's SQL registry may be gone before a static application would be.
    new QApplication(*argc, *argv);
    // Qt replaces the X's with random characters, which gives processes running side by side a
    // folder each.
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/sonavi-fuzz-XXXXXX"));
    // The folder outlives main like the application, but not the process: it goes at exit.
    std::atexit([] { QDir(folder->path()).removeRecursively(); });
    processSettings.DataFolder = folder->path();
    processSettings.IniPath = folder->path() + QStringLiteral("/sonavi.ini");
    for (const char* sub : {"Musikarchiv", "Wiedergabeliste"})
        QDir(folder->path()).mkpath(QString::fromLatin1(sub));
}

} // namespace

QString dataFolder() { return folder->path(); }

Config& settings() { return processSettings; }

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    // Only the waiting counts here; the result is ignored.
    writesDone();
    const QString path = folder->path() + u'/' + name;
    QFile f(path);
    // Truncating drops the tail of a longer input written earlier under the same name. The path is
    // returned even when the file can't be opened.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes(data, size));
    return path;
}

bool writesDone()
{
    waitForWritesBeside(std::chrono::minutes(1));
    return takeFailedWrites().isEmpty();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool plainText(const QString& text)
{
    // Tab (0x09) and line feed (0x0A) fail the test, 0x7F passes, and so does empty text.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

void require(bool holds, const char* property, const QString& detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "==PROPERTY== %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

void trace(const QString& line)
{
    // Looked up once, at the first call. Being set is enough: an empty value or "0" turns the
    // trace on too.
    static const bool on = qEnvironmentVariableIsSet("SONAVI_FUZZ_TRACE");
    if (on)
        std::fprintf(stderr, "%s\n", qPrintable(line));
}

LoopbackServer::LoopbackServer(QByteArray reply)
    : server_(std::make_unique<QTcpServer>())
    , reply_(std::move(reply))
{
    // Without a port given, the system picks a free one, which url() asks the server for.
    server_->listen(QHostAddress::LocalHost);
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(server_.get());
            // Closing a socket with unread data can reset the connection and cost the client the
            // end of the reply.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            // A long reply may go out in several parts, with bytesWritten after each, so the
            // sending side is shut down only once nothing is left to write.
            const auto endWhenSent = [socket] {
                if (socket->bytesToWrite() == 0)
                    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, endWhenSent);
            // With nothing to write, bytesWritten would not come, so the end is made directly.
            if (reply_.isEmpty())
                endWhenSent();
            else
                socket->write(reply_);
        }
    });
}

bool startAudioEngine()
{
    audio::EngineInfo info;
    return audio::GetInfo(info) || audio::InitOffline(0);
}

// Defined here because the header only declares QTcpServer, and unique_ptr needs the complete type
// to delete it.
LoopbackServer::~LoopbackServer() = default;

QUrl LoopbackServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort()));
}

} // namespace sonavi::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    sonavi::fuzz::setUp(argc, argv);
    return 0;
}
