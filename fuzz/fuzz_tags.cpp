// Tags of MP3 and Ogg Vorbis files, read as the import and the deck start read them.
#include "fuzz_support.h"

#include "tags/clsAudioGenie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    const QString path = fuzz::writeInput(QStringLiteral("titel.mp3"), data, size);
    clsAudioGenie tags;
    if (tags.AUDIOAnalyzeFile(path) == 0)
        return 0;
    // The results are dropped, as arbitrary input has no expected values; what counts is that the
    // getters return.
    tags.AUDIOGetBitrate();
    tags.AUDIOGetSampleRate();
    tags.AUDIOGetChannelMode();
    tags.AUDIOGetDuration();
    tags.AUDIOGetDurationMillis();
    tags.AUDIOGetVersion();
    tags.AUDIOTitle();
    tags.AUDIOArtist();
    tags.AUDIOComposer();
    tags.ID3V1Title();
    tags.ID3V1Comment();
    tags.ID3V1Genre();
    tags.ID3V2Title();
    tags.ID3V2Artist();
    tags.ID3V2Album();
    tags.ID3V2Year();
    tags.ID3V2Genre();
    tags.ID3V2Track();
    tags.ID3V2BeatsPerMinute();
    tags.ID3V2GetVersion();
    const qint16 comments = tags.ID3V2GetComments();
    // Comments are numbered from 1. The bound caps the work at 63 of them: a count of 200 reads 1
    // to 63, a count of 0 none.
    for (qint16 i = 1; i <= comments && i < 64; ++i)
        tags.ID3V2GetCommentDescription(i), tags.ID3V2GetComment(i), tags.ID3V2GetCommentLanguage(i);
    // Entry 1 is asked for without looking at a count, so a tag without lyrics, user texts or
    // pictures exercises the request for an entry that isn't there.
    tags.ID3V2GetLyric(1);
    tags.ID3V2GetUserTexts();
    tags.ID3V2GetUserText(1);
    tags.ID3V2GetPictureCount();
    tags.ID3V2GetPictureArray(1);
    tags.ID3V2GetPictureMime(1);
    return 0;
}
