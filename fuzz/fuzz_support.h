#pragma once
// What every fuzz target shares: a private data folder, the input written as a file there, and the
// application object the readers expect (made by the LLVMFuzzerInitialize here, before the first input).

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <memory>

class QTcpServer;

namespace sonavi {
struct Config;
}

namespace sonavi::fuzz {

// The data folder of this process.
QString dataFolder();
// The settings of this process: their data folder and settings file are the ones here.
Config& settings();
// Writes the input to a file of that name in the data folder and returns its path, once the program's writes
// beside the window are done (an earlier input's would land over it).
QString writeInput(const QString& name, const uint8_t* data, size_t size);
QByteArray bytes(const uint8_t* data, size_t size);
// Waits for the program's writes beside the window: whether none of them failed.
bool writesDone();
// The file's bytes; empty when it can't be read.
QByteArray fileBytes(const QString& path);

// Opens the audio engine's offline device (no sound card, no clock), as the benchmarks do, unless a device
// is open already: without one, every file that the engine should decode is refused at once.
bool startAudioEngine();

// Text without control characters: the texts a user, a disc or a server names a title with. NULs and other
// control characters in a fixed-width field need not survive a write and a read.
bool plainText(const QString& text);

// A property the target checks: when it does not hold, says which and why, and stops the run so that libFuzzer
// keeps the input as a crash.
void require(bool holds, const char* property, const QString& detail = {});
// A line on stderr while SONAVI_FUZZ_TRACE is set: shows which paths a seed reaches.
void trace(const QString& line);

// A server on the loopback interface that answers every connection with reply and then ends its side of the
// connection (half-closed: what the client sends is still read), as a server that said all it has to say.
class LoopbackServer {
public:
    explicit LoopbackServer(QByteArray reply);
    ~LoopbackServer();
    // http://127.0.0.1:<port>
    QUrl url() const;

private:
    std::unique_ptr<QTcpServer> server_;
    QByteArray reply_;
};

} // namespace sonavi::fuzz
