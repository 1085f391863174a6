// A cue sheet becomes the chapters of the ID3v2 tag: one chapter per track, under one ordered table of
// contents.
#include "platform/tags/id3v2_tag.h"

#include "platform/tags/cuesheet.h"
#include "platform/tags/frameid.h"
#include "platform/tags/id3v2_access.h"
#include "platform/tags/id3v2_chapters.h"
#include "platform/tags/tagsession.h"

#include <QFile>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

namespace {
// A cue sheet is text of a few kilobytes; anything far larger is no cue sheet.
constexpr qint64 kMaxCueSheetBytes = 1 << 20;
} // namespace

qint16 ID3V2ImportCueFileW(TagSession& s, const QString& Filename)
{
    const TagFile* current = s.current();
    if (!current || !current->mpeg()) {
        s.fail(current ? TagError::TagKindUnsupported : TagError::NoCurrentFile);
        return 0;
    }
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCueSheetBytes) {
        s.fail(TagError::FileUnreadable, Filename);
        return 0;
    }
    const std::optional<CueSheet> sheet = parseCueSheet(file.read(kMaxCueSheetBytes));
    if (!sheet || sheet->tracks.size() > 999) {
        s.fail(TagError::MalformedTag, Filename);
        return 0;
    }
    const auto* properties = current->mpeg()->audioProperties();
    const qint64 length = properties ? properties->lengthInMilliseconds() : 0;

    // The sheet replaces the chapters there are.
    changeId3v2(s, [](TagLib::ID3v2::Tag& tag) {
        tag.removeFrames("CHAP");
        tag.removeFrames("CTOC");
    });
    if (!ID3V2AddTableOfContentW(s, QStringLiteral("toc"), sheet->title, QString(), 1))
        return 0;
    for (std::size_t i = 0; i < sheet->tracks.size(); ++i) {
        const CueTrack& track = sheet->tracks[i];
        const qint64 end = i + 1 < sheet->tracks.size() ? sheet->tracks[i + 1].startMs : qMax(length, track.startMs);
        const QString id = QStringLiteral("chp%1").arg(i + 1);
        if (!ID3V2AddChapterW(s, id, track.title, QString(), qint32(qMin<qint64>(track.startMs, INT32_MAX)),
                              qint32(qMin<qint64>(end, INT32_MAX)))
            || !ID3V2AddChildElementW(s, QStringLiteral("toc"), id))
            return 0;
        if (!track.performer.isEmpty() && !ID3V2SetTextSubFrameW(s, id, frameId("TPE1"), track.performer, QString()))
            return 0;
    }
    return 1;
}

} // namespace sonavi::platform::tags
