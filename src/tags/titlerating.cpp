#include "tags/titlerating.h"

#include "platform/tags/tagfile.h"
#include "tags/clsAudioGenie.h"

namespace sonavi {

QString titleRating(clsAudioGenie& tags, qint16 format)
{
    const QString name = QStringLiteral("MusicMatch_Preference");
    if (format == platform::tags::FormatOggVorbis)
        return tags.OGGUserItem(name);
    QString rating;
    const qint16 comments = tags.ID3V2GetComments();
    for (qint16 i = 1; i <= comments; ++i) {
        if (tags.ID3V2GetCommentDescription(i) == name)
            rating = tags.ID3V2GetComment(i);
    }
    return rating;
}

} // namespace sonavi
