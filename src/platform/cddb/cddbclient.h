#pragma once

// A CDDB protocol client (CDDBP over TCP): greeting, hello, protocol level 6, query of the disc, read
// of the first match, quit. Replies are bounded in line length, line count and time and are taken as
// plain text; nothing in a reply becomes part of a command unless it has the form of a category or a
// disc id. The lookup runs to its end before it returns, letting window events run meanwhile.

#include "platform/audio/cd.h"

#include <QString>
#include <QStringList>
#include <functional>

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

// status receives each reply's first line as it arrives, "Timeout" when the time ran out.
LookupResult lookup(const LookupRequest& request, const std::function<void(const QString&)>& status);

// The fields of an xmcd entry: DTITLE "artist / title" and TTITLEn, continued over several lines.
Album parseEntry(const QStringList& lines, int trackCount);

} // namespace sonavi::cddb
