// A CDDB server's replies: the loopback server sends the input to a lookup of a disc of 1 to 99 tracks
// (the first byte), which reads it as greeting, hello, protocol, query and read replies. Then the entry's fields
// alone, and the file names the ripper makes of them.
#include "fuzz_support.h"

#include "cd/ripperrules.h"
#include "platform/cddb/cddbclient.h"

#include <QEventLoop>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    if (size < 1)
        return 0;
    const int tracks = 1 + data[0] % 99;
    const QByteArray replies = fuzz::bytes(data + 1, size - 1);
    fuzz::LoopbackServer server(replies);
    cddb::LookupRequest request;
    request.host = server.url().host();
    request.port = quint16(server.url().port());
    request.email = QStringLiteral("fuzz@localhost");
    request.timeoutMs = 2000;
    for (int t = 0; t < tracks; ++t) {
        request.toc.trackLba.append(t * 15000);
        request.toc.audio.append(true);
    }
    request.toc.leadoutLba = tracks * 15000;

    cddb::Lookup lookup;
    QEventLoop loop;
    bool done = false;
    QObject::connect(&lookup, &cddb::Lookup::finished, &loop, [&](const cddb::LookupResult& result) {
        done = true;
        loop.quit();
        if (result.ok)
            fuzz::require(result.album.tracks.size() >= tracks, "a title per track",
                          QString::number(result.album.tracks.size()));
        else
            fuzz::require(!result.error.isEmpty(), "a failed lookup says why");
    });
    lookup.start(request);
    if (!done)
        loop.exec();

    // The entry's fields alone, from the input's lines.
    const QList<QByteArray> lines = replies.split('\n');
    const int named = cddb::entryTrackCount(lines, tracks);
    const cddb::Album entry = cddb::parseEntry(lines, named);
    fuzz::require(entry.tracks.size() == named, "entry has the tracks it names");

    // The rip's file name of each track: whole, within a name's 255 bytes, ending in ".mp3", without control
    // characters.
    for (int t = 0; t < entry.tracks.size(); ++t) {
        const QString name = ripMp3Path(QString(), QString::number(t + 1), entry.artist, entry.tracks[t]).mid(1);
        const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
        fuzz::require(name.endsWith(QStringLiteral(".mp3")) && name.toUtf8().size() <= 255 && name.isValidUtf16() &&
                          std::none_of(name.begin(), name.end(), control),
                      "a rip's name is one the file system takes", name);
    }
    return 0;
}
