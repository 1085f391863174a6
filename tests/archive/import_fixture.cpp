/*
 * Writes, tags and patches small audio files on disk and gives import tests a ready archive to run
 * against. SetUp makes one short MP3, copyMp3 clones it to the paths a test wants, and writeTags
 * or setStatedSamples then changes such a copy in place. After an import, recordOf and recordCount
 * read the result back from the archive database. The helpers that change files report failure as
 * false, so a test has to check their result.
 */
#include "import_fixture.h"

#include "archive/archivequery.h"
#include "support/tag_fixtures.h"

#include <QFileInfo>
#include <QtEndian>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace sonavi::test {

namespace {

TagLib::String tagString(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// Replaces the frames of this id instead of adding a second one. An empty text returns before the
// removal, so a frame already in the file stays as it was.
void setTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    if (text.isEmpty())
        return;
    tag.removeFrames(id);
    // The tag takes ownership of the frame in addFrame and deletes it later, so there is no delete
    // here.
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(tagString(text));
    tag.addFrame(frame);
}

} // namespace

// An entry in comments counts as content even if both its strings are empty.
bool TagTexts::isEmpty() const
{
    for (const QString* text : {&title, &artist, &album, &year, &genre, &track, &bpm, &comment}) {
        if (!text->isEmpty())
            return false;
    }
    return comments.isEmpty();
}

// The fields used differ per tag: comment goes only into ID3v1, bpm and comments only into ID3v2.
bool writeTags(const QString& path, const TagTexts& v1, const TagTexts& v2)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    int types = 0;
    if (!v1.isEmpty()) {
        // With true the tag is created when missing. The file owns it, so the reference must not
        // outlive file.
        TagLib::ID3v1::Tag& tag = *file.ID3v1Tag(true);
        tag.setTitle(tagString(v1.title));
        tag.setArtist(tagString(v1.artist));
        tag.setAlbum(tagString(v1.album));
        // A text that is no number turns into 0, which TagLib takes as no year; the track works
        // alike.
        tag.setYear(v1.year.toUInt());
        // ID3v1 stores the genre as a number, so only names from its fixed list survive.
        tag.setGenre(tagString(v1.genre));
        tag.setTrack(v1.track.toUInt());
        tag.setComment(tagString(v1.comment));
        types |= TagLib::MPEG::File::ID3v1;
    }
    if (!v2.isEmpty()) {
        TagLib::ID3v2::Tag& tag = *file.ID3v2Tag(true);
        setTextFrame(tag, "TIT2", v2.title);
        setTextFrame(tag, "TPE1", v2.artist);
        setTextFrame(tag, "TALB", v2.album);
        setTextFrame(tag, "TDRC", v2.year);
        setTextFrame(tag, "TCON", v2.genre);
        setTextFrame(tag, "TRCK", v2.track);
        setTextFrame(tag, "TBPM", v2.bpm);
        for (const auto& [description, text] : v2.comments) {
            // Comment frames are appended without removing older ones, so several can stand side
            // by side.
            auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
            frame->setLanguage("eng");
            frame->setDescription(tagString(description));
            frame->setText(tagString(text));
            tag.addFrame(frame);
        }
        types |= TagLib::MPEG::File::ID3v2;
    }
    // StripNone keeps a tag that is not in types, and DoNotDuplicate stops TagLib from filling one
    // tag with the other's values. Without it a test could not give the two tags different
    // contents.
    return file.save(types, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
}

bool setStatedSamples(const QString& path, qint64 samples)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The changes are made in this copy and written at the end, so a return of false before that
    // leaves the file's content as it was.
    QByteArray bytes = file.readAll();
    const qsizetype info = bytes.indexOf("Info");
    // With each optional field present the LAME part starts at info + 120 and the last byte
    // touched is info + 143, so 200 bytes keep the accesses below in range.
    if (info < 0 || bytes.size() < info + 200)
        return false;
    const quint32 flags = qFromBigEndian<quint32>(bytes.constData() + info + 4);
    if (!(flags & 1))
        return false;
    // Mark and flags take 8 bytes and the frame count 4; byte count, table and quality follow only
    // if their flag is set.
    const qsizetype lame = info + 8 + 4 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (bytes.mid(lame, 4) != "LAME")
        return false;
    // Delay and padding are 12 bits each and share the middle byte: its upper half ends the delay,
    // its lower half begins the padding.
    const int delay = (quint8(bytes[lame + 21]) << 4) | (quint8(bytes[lame + 22]) >> 4);
    // Rounds up to whole frames; the padding takes the rest. 8000 samples with a delay of 576 give
    // 9151 / 576 = 15 frames, and 15 * 576 - 576 - 8000 = 64 samples of padding.
    const qint64 frames = (samples + delay + 575) / 576;
    const qint64 padding = frames * 576 - delay - samples;
    qToBigEndian<quint32>(quint32(frames), bytes.data() + info + 8);
    bytes[lame + 22] = char((quint8(bytes[lame + 22]) & 0xF0) | ((padding >> 8) & 0x0F));
    bytes[lame + 23] = char(padding & 0xFF);
    // A stated length must fit the file's size at 8 kbit/s, a byte a millisecond: the file grows to it. The
    // header's byte count says so, else it is no count of this file's.
    const qint64 bytesNeeded = samples / 8;
    if (bytes.size() < bytesNeeded)
        bytes.append(QByteArray(bytesNeeded - bytes.size(), '\0'));
    if (flags & 2) {
        qsizetype first = -1;
        for (const int sideInfo : {9, 17, 32}) // the Info header follows the frame's header and side information
            if (const qsizetype at = info - 4 - sideInfo;
                first < 0 && at >= 0 && quint8(bytes[at]) == 0xFF && (quint8(bytes[at + 1]) & 0xE0) == 0xE0)
                first = at;
        if (first < 0)
            return false;
        qToBigEndian<quint32>(quint32(bytes.size() - first), bytes.data() + info + 12);
    }
    // Reading left the position at the end, hence the seek. The bytes never get fewer, so no old
    // tail remains.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The ASSERT keeps the test body from running when the MP3 could not be made.
void ImportTest::SetUp()
{
    ArchiveTest::SetUp();
    createArchive();
    music = QDir::homePath() + QStringLiteral("/Musik/");
    QDir().mkpath(music);
    base = QDir::homePath() + QStringLiteral("/base.mp3");
    ASSERT_TRUE(makeMp3(base, 8000, 1, {QStringLiteral("-b"), QStringLiteral("64")}, 0.5)) << "lame made no MP3 (its report is above)";
}

QString ImportTest::copyMp3(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so a second copy to the same path fails the test; the path
    // is returned even then.
    EXPECT_TRUE(QFile::copy(base, path)) << path.toStdString();
    return path;
}

ArchiveRecord ImportTest::recordOf(const QString& path)
{
    const auto ids = archiveDatabase().idsWithPath(path);
    // A path with several records also yields the invalid record, so a double import shows up as a
    // failure.
    if (!ids || ids->size() != 1)
        return {};
    return archiveDatabase().record(ids->front());
}

int ImportTest::recordCount()
{
    const auto ids = archiveDatabase().selectIds(ArchiveQuery::defaultQuery());
    // -1 tells a failed query from an empty archive, which gives 0.
    return ids ? static_cast<int>(ids->size()) : -1;
}

} // namespace sonavi::test
