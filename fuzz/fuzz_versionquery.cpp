// The version query's reply: the input is what the loopback server sends, after a success status line
// when the first byte is even, as the whole HTTP reply when it is odd.
#include "fuzz_support.h"

#include "options/optionrules.h"
#include "options/versionquery.h"

#include <QEventLoop>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    if (size < 1)
        return 0;
    QByteArray reply = fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        reply.prepend("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
    fuzz::LoopbackServer server(reply);
    VersionQuery query;
    query.setTimeout(2000);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&query, &VersionQuery::finished, &loop, [&](bool answered, const QByteArray& text) {
        done = true;
        loop.quit();
        if (!answered)
            return;
        fuzz::require(text.size() <= kVersionReplyLimit, "reply bounded", QString::number(text.size()));
        const QString offered = offeredVersionText(text);
        fuzz::require(!offered.contains(u'#'), "version ends at #", offered);
        versionResultText(offered, installedVersionText(), server.url().host());
    });
    query.start(QUrl(server.url().toString() + QStringLiteral("/download/versionsonaviexe.txt")));
    if (!done)
        loop.exec();
    return 0;
}
