/*
 * Reads the tags of the selected files into plain values for the editor. readEditorFiles analyses
 * each path with a fresh tag object, and readEditorTags copies the fields out of it, with
 * playingSeconds for the time. The fallback to ID3v1 is a separate step for the caller, so until
 * then the values stand as read.
 */
#include "tageditor/tagreading.h"

#include "platform/audio/audio.h"
#include "platform/tags/tagfile.h"
#include "tageditor/tageditorlogic.h"
#include "tags/clsAudioGenie.h"
#include "tags/titlerating.h"

namespace sonavi {

EditorTags readEditorTags(clsAudioGenie& tags, const QString& path)
{
    EditorTags shown;
    // Filled by position: the order has to match the members of Id3v1Fields.
    shown.v1 = {tags.ID3V1Title(), tags.ID3V1Artist(), tags.ID3V1Album(), tags.ID3V1Year(),
                tags.ID3V1Comment(), tags.ID3V1Genre(), tags.ID3V1Track()};
    // The comment shown comes from the ID3v1 tag alone.
    shown.comment = shown.v1.comment;
    shown.info = audioInfoLines(tags);
    shown.v2Caption = QStringLiteral("ID3v") + tags.ID3V2GetVersion() + QStringLiteral(" Tag");
    shown.v1Caption = QStringLiteral("ID3v") + tags.ID3V1GetVersion() + QStringLiteral(" Tag");
    shown.title = tags.ID3V2Title();
    shown.artist = tags.ID3V2Artist();
    shown.album = tags.ID3V2Album();
    shown.year = tags.ID3V2Year();
    shown.genre = tags.ID3V2Genre();
    shown.rating = titleRating(tags, platform::tags::FormatMpeg);
    shown.track = tags.ID3V2Track();
    shown.bpm = tags.ID3V2BeatsPerMinute();
    shown.lyrics = tags.ID3V2GetLyric(1);
    shown.playingTime = minutesSeconds(playingSeconds(tags, path));
    shown.format = tags.AUDIOGetVersion() == QLatin1String("MPEG 1.0") ? QStringLiteral("MP3") : QStringLiteral("OGG");
    return shown;
}

EditorRead readEditorFiles(const QStringList& paths)
{
    EditorRead read;
    for (const QString& path : paths) {
        auto tags = std::make_shared<clsAudioGenie>();
        // A refused file keeps its entry with empty fields, so the result has one entry per path,
        // in the same order.
        FileRead file {path, tags->AUDIOAnalyzeFile(path) == 1, {}};
        if (file.compatible) {
            file.shown = readEditorTags(*tags, path);
            // Moved only after the fields are read. It replaces the object of an earlier
            // compatible file, so the last one remains.
            read.tags = std::move(tags);
        }
        read.files.append(std::move(file));
    }
    return read;
}

void fallBackToId3v1(EditorTags& shown)
{
    // "Love" in ID3v2 gives way to "Love Song" in ID3v1 (4 < 9); at equal length the ID3v2 value
    // stays.
    for (const auto& [v2, v1] : {std::pair{&shown.title, &shown.v1.title}, std::pair{&shown.artist, &shown.v1.artist},
                                 std::pair{&shown.year, &shown.v1.year}, std::pair{&shown.album, &shown.v1.album}})
        if (v2->size() < v1->size())
            *v2 = *v1;
    // A genre of one character counts as none and is replaced even when the ID3v1 genre is empty.
    if (shown.genre.size() < 2)
        shown.genre = shown.v1.genre;
    // The save writes the field into both tags: a track only ID3v1 holds would be wiped by an empty field.
    if (shown.track.isEmpty())
        shown.track = shown.v1.track;
}

qint64 playingSeconds(clsAudioGenie& tags, const QString& path)
{
    qint64 seconds = tags.AUDIOGetDurationMillis() / 1000;
    // The stream is opened for decoding only, to ask its length; it is not played.
    if (const audio::Handle stream = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode)) {
        // A negative length would turn into a huge number as quint64, so it is raised to 0 first.
        const float length = audio::ChannelBytes2Seconds(stream, quint64(std::max<qint64>(0, audio::StreamGetLength(stream))));
        // A negative result keeps the tag library's time. Fractions are cut off, not rounded:
        // 215.9 gives 215.
        if (length >= 0)
            seconds = qint64(length);
        audio::StreamFree(stream);
    }
    return seconds;
}

} // namespace sonavi
