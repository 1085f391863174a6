#pragma once
// What the editor shows of a file whose tags were read last: the ID3v1 and ID3v2 fields, the rating, the
// lyrics, the playing time and the frame titles, with the rule that a longer ID3v1 value stands in for the
// ID3v2 one.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace sonavi {

class clsAudioGenie;

struct Id3v1Fields {
    QString title, artist, album, year, comment, genre, track;
};

struct EditorTags {
    Id3v1Fields v1;
    QString v1Caption, v2Caption; // "ID3v1.1 Tag", "ID3v2.3 Tag"
    QString title, artist, album, year, genre, comment, rating, track, bpm, lyrics;
    QString playingTime; // minutes ":" seconds
    QString format;      // "MP3" or "OGG"
    QStringList info;    // the lines of "Info - Audio"
};

// The tags of path, analysed last by tags, as the editor shows them.
EditorTags readEditorTags(clsAudioGenie& tags, const QString& path);

// One file of a reading pass: compatible when the tag library analysed it as MPEG audio.
struct FileRead {
    QString path;
    bool compatible = false;
    EditorTags shown;
};

// A reading pass over the selected files, made beside the window: each file read, and the tag object that
// analysed the last compatible one (with its pictures), none when no file was compatible.
struct EditorRead {
    QList<FileRead> files;
    std::shared_ptr<clsAudioGenie> tags;
};

// Reads paths in order, each with a tag object of its own (any thread may call it).
EditorRead readEditorFiles(const QStringList& paths);

// The ID3v1 value takes over where the ID3v2 value is shorter (the genre where it has fewer than two
// characters, the track where there is none).
void fallBackToId3v1(EditorTags& shown);

// The playing time in whole seconds: the audio stream's length, the tag library's when no stream opens.
qint64 playingSeconds(clsAudioGenie& tags, const QString& path);

} // namespace sonavi
