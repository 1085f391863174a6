#include "tags/titlerating.h"

#include "platform/tags/tagfile.h"
#include "tags/clsAudioGenie.h"

namespace sonavi {

QString titleRating(clsAudioGenie& tags, qint16 format)
{
    const QString name = QStringLiteral("MusicMatch_Preference");
    if (format == platform::tags::FormatOggVorbis)
        return tags.OGGUserItem(name);
    // The last such comment frame wins; one walk, however many frames the file holds.
    return tags.ID3V2GetLastComment(name);
}

} // namespace sonavi
