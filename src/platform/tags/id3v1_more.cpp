/*
 * Handles the ID3v1 genre by number and the tag as a whole. A genre change is made through
 * changeId3v1 and waits for a save, whereas removal strips the tag from the file itself.
 */
#include "platform/tags/id3v1_more.h"

#include "platform/tags/filenow.h"
#include "platform/tags/id3v1.h"
#include "platform/tags/tagsession.h"

#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace sonavi::platform::tags {

qint16 ID3V1GetGenreIDW(TagSession& s)
{
    const TagFile* f = s.current();
    const TagLib::ID3v1::Tag* tag = f && f->mpeg() ? f->mpeg()->ID3v1Tag() : nullptr;
    // Without a file or a tag the result is 255 too, the same as for a tag without a genre.
    return tag ? qint16(tag->genreNumber()) : 255;
}

void ID3V1SetGenreIDW(TagSession& s, qint16 genreID)
{
    // 255 lies outside the genre table, so it has to pass before the range is tested.
    if (genreID != 255 && (genreID < 0 || genreID >= ID3V1GetGenresW(s))) {
        s.fail(TagError::IndexOutOfRange);
        return;
    }
    changeId3v1(s, [genreID](TagLib::ID3v1::Tag& tag) { tag.setGenreNumber(unsigned(genreID)); });
}

qint16 ID3V1ExistsW(TagSession& s)
{
    const TagFile* f = s.current();
    // hasID3v1Tag speaks of the file on disk: a tag created only in memory doesn't count.
    return f && f->mpeg() && f->mpeg()->hasID3v1Tag() ? 1 : 0;
}

qint16 ID3V1RemoveTagFromFileW(TagSession& s, const QString& Filename)
{
    return changeFileNow(s, Filename, [](TagFile& f) {
        // TagLib cuts the file where the tag begins; a Lyrics3 tag before it stays.
        return f.mpeg() && (!f.mpeg()->hasID3v1Tag() || f.mpeg()->strip(TagLib::MPEG::File::ID3v1));
    });
}

qint16 ID3V1RemoveTagW(TagSession& s) { return ID3V1RemoveTagFromFileW(s, s.currentPath()); }

} // namespace sonavi::platform::tags
