// Title import of a music library as users keep one: 10,000 files in artist and album folders, MP3s of
// 3-5 MB with a 100 KB cover, Ogg Vorbis albums among them, and FLAC albums that the import leaves out.
// The import is timed as the user waits for it: the folder walk, the run and the grid's refresh at the
// end. Next to it a bare loop reads the same files' tags and lengths through TagLib on as many threads
// as the import uses.
//
// The files are sparse copies of a few real files, each with tags of its own (neither side reads the
// middle of a file): made once into a cache folder and kept.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/archiveview.h"
#include "archive/frmTitelEinlesen.h"
#include "archive/importreader.h"
#include "support/audio_fixtures.h"
#include "support/bytes_read.h"
#include "support/tag_fixtures.h"

#include "benchfigure.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>
#include <thread>
#include <unistd.h>

using namespace sonavi;

namespace {

int Artists() { return sonavi::bench::sized(100, 2); }
int AlbumsPerArtist() { return sonavi::bench::sized(10, 2); }
int TracksPerAlbum() { return sonavi::bench::sized(10, 4); }
int FileCount() { return Artists() * AlbumsPerArtist() * TracksPerAlbum(); }
int FlacAlbums() { return sonavi::bench::sized(50, 1); } // beside the imported files
int Runs() { return sonavi::bench::sized(5, 1); }
// The real bytes kept of each file: the head holds the first frames (or the Ogg header pages), the tail
// the last ones; the rest is a hole.
constexpr qint64 HeadBytes = 32 * 1024;
constexpr qint64 TailBytes = 16 * 1024;
constexpr qint64 CoverBytes = 100 * 1024;

using sonavi::bench::figure;

TagLib::String text(const QString& s)
{
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A photo-like cover of about CoverBytes: noise compresses as badly as a photo does.
QByteArray makeCover()
{
    QImage image(300, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    QByteArray bytes;
    for (int quality = 95; quality > 10; quality -= 5) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        if (bytes.size() <= CoverBytes)
            break;
    }
    return bytes;
}

// One real file: its first and last bytes and its full size.
struct Source {
    QByteArray head;
    QByteArray tail;
    qint64 size = 0;
};

Source sourceOf(const QByteArray& bytes, qint64 headEnd, qint64 tailStart)
{
    return {bytes.left(headEnd), bytes.mid(tailStart), bytes.size()};
}

// Where the Ogg page at or after offset starts.
qint64 oggPageAt(const QByteArray& bytes, qint64 offset)
{
    return bytes.indexOf("OggS", offset);
}

// The real files: MP3s of 3.5, 4 and 5 minutes at 128 kbit/s, an Ogg Vorbis file of 4 minutes, a short FLAC.
bool makeSources(const QString& work, std::vector<Source>& mp3, Source& ogg, QByteArray& flac)
{
    const QString path = work + QStringLiteral("/ton");
    for (const double seconds : {210.0, 240.0, 300.0}) {
        if (!test::makeMp3(path, 44100, 2, {QStringLiteral("-b"), QStringLiteral("128")}, seconds))
            return false;
        const QByteArray bytes = readFile(path);
        mp3.push_back(sourceOf(bytes, HeadBytes, bytes.size() - TailBytes));
    }
    if (!test::makeOgg(path, 44100, 2, {QStringLiteral("-q"), QStringLiteral("3")}, 240.0))
        return false;
    const QByteArray oggBytes = readFile(path);
    const qint64 headEnd = oggPageAt(oggBytes, HeadBytes);
    const qint64 tailStart = oggPageAt(oggBytes, oggBytes.size() - TailBytes);
    if (headEnd < 0 || tailStart < 0)
        return false;
    ogg = sourceOf(oggBytes, headEnd, tailStart);
    if (!test::makeFlac(path, 44100, 2, 5.0))
        return false;
    flac = readFile(path);
    return !flac.isEmpty();
}

// Moves the last tailBytes of the file at path to the end of a file of size bytes, a hole before them.
bool spread(const QString& path, qint64 tailBytes, qint64 size)
{
    const QByteArray small = readFile(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    const qint64 cut = small.size() - tailBytes;
    const bool ok = ::ftruncate(fd, cut) == 0 && ::ftruncate(fd, size) == 0
                    && ::pwrite(fd, small.constData() + cut, size_t(tailBytes), size - tailBytes) == tailBytes;
    ::close(fd);
    return ok;
}

struct TrackTags {
    QString title, artist, album, genre, comment, rating;
    int year = 0, track = 0, bpm = 0;
};

TrackTags tagsOf(int artist, int album, int track)
{
    static const char* genres[] = {"Rock", "Pop", "Jazz", "Klassik", "Schlager", "Electronic", "Hip-Hop", "Blues"};
    TrackTags t;
    const int n = (artist * AlbumsPerArtist() + album) * TracksPerAlbum() + track;
    t.artist = QStringLiteral("Interpret Nummer %1 & Die Kapelle").arg(artist);
    t.album = QStringLiteral("Album %1 – Gesammelte Werke (Deluxe)").arg(album);
    t.title = QStringLiteral("Titel %1 – Ein Lied über Größe und Übermut (Radio Edit)").arg(n);
    t.genre = QString::fromLatin1(genres[n % 8]);
    t.comment = QStringLiteral("Kommentar %1").arg(n);
    t.rating = QString::number(n % 5 + 1);
    t.year = 1960 + (artist + album) % 60;
    t.track = track + 1;
    t.bpm = 80 + n % 80;
    return t;
}

void addTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& value)
{
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF16);
    frame->setText(text(value));
    tag.addFrame(frame);
}

bool tagMp3(const QString& path, const TrackTags& t, const QByteArray& cover)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    TagLib::ID3v1::Tag& v1 = *file.ID3v1Tag(true);
    v1.setTitle(text(t.title.left(30)));
    v1.setArtist(text(t.artist.left(30)));
    v1.setAlbum(text(t.album.left(30)));
    v1.setYear(unsigned(t.year));
    v1.setGenre(text(t.genre));
    v1.setTrack(unsigned(t.track));
    v1.setComment(text(t.comment));
    TagLib::ID3v2::Tag& v2 = *file.ID3v2Tag(true);
    addTextFrame(v2, "TIT2", t.title);
    addTextFrame(v2, "TPE1", t.artist);
    addTextFrame(v2, "TALB", t.album);
    addTextFrame(v2, "TYER", QString::number(t.year));
    addTextFrame(v2, "TCON", t.genre);
    addTextFrame(v2, "TRCK", QStringLiteral("%1/%2").arg(t.track).arg(TracksPerAlbum()));
    addTextFrame(v2, "TBPM", QString::number(t.bpm));
    addTextFrame(v2, "TCOM", QStringLiteral("Komponist %1").arg(t.track));
    addTextFrame(v2, "TENC", QStringLiteral("LAME 3.100"));
    auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
    comment->setLanguage("deu");
    comment->setText(text(t.comment));
    v2.addFrame(comment);
    auto* rating = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
    rating->setLanguage("eng");
    rating->setDescription("MusicMatch_Preference");
    rating->setText(text(t.rating));
    v2.addFrame(rating);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
    v2.addFrame(picture);
    return file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                     TagLib::File::DoNotDuplicate);
}

void fillXiph(TagLib::Ogg::XiphComment& x, const TrackTags& t, const QByteArray& cover)
{
    x.addField("TITLE", text(t.title));
    x.addField("ARTIST", text(t.artist));
    x.addField("ALBUM", text(t.album));
    x.addField("DATE", text(QString::number(t.year)));
    x.addField("GENRE", text(t.genre));
    x.addField("TRACKNUMBER", text(QString::number(t.track)));
    x.addField("BPM", text(QString::number(t.bpm)));
    x.addField("COMMENT", text(t.comment));
    x.addField("MusicMatch_Preference", text(t.rating));
    auto* picture = new TagLib::FLAC::Picture;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setData(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
    x.addPicture(picture);
}

bool tagOgg(const QString& path, const TrackTags& t, const QByteArray& cover)
{
    TagLib::Ogg::Vorbis::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    fillXiph(*file.tag(), t, cover);
    return file.save();
}

bool tagFlac(const QString& path, const TrackTags& t, const QByteArray& cover)
{
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    fillXiph(*file.xiphComment(true), t, cover);
    return file.save();
}

QString albumFolder(const QString& root, int artist, int album)
{
    return root + QStringLiteral("Interpret %1/Album %2/").arg(artist, 3, 10, QLatin1Char('0')).arg(album, 2, 10, QLatin1Char('0'));
}

// One album in seven is Ogg Vorbis.
bool isOggAlbum(int artist, int album)
{
    return (artist * AlbumsPerArtist() + album) % 7 == 3;
}

QString trackPath(const QString& root, int artist, int album, int track)
{
    return albumFolder(root, artist, album)
           + QStringLiteral("%1 Titel %2.%3")
                 .arg(track + 1, 2, 10, QLatin1Char('0'))
                 .arg(track + 1)
                 .arg(isOggAlbum(artist, album) ? QStringLiteral("ogg") : QStringLiteral("mp3"));
}

// A folder of files made once into the cache and kept: ready when a run finished making it, else emptied for
// the making. The short mode's small folders never stand in for the full ones.
struct MadeFolder {
    QString root;
    bool ready = false;
};

MadeFolder madeFolder(const QString& name)
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + QStringLiteral("/sonavi-bench-import-") + name
                         + (sonavi::bench::shortMode() ? QStringLiteral("-short/") : QStringLiteral("/"));
    if (QFile::exists(root + QStringLiteral(".fertig")))
        return {root, true};
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    return {root, false};
}

// The folder's root once it is marked as made; empty when the mark can't be written.
QString markMade(const QString& root)
{
    QFile marker(root + QStringLiteral(".fertig"));
    return marker.open(QIODevice::WriteOnly) ? root : QString();
}

// The library folder, made when it is not complete yet.
QString makeLibrary()
{
    const auto [root, ready] = madeFolder(QStringLiteral("library"));
    if (ready)
        return root;
    QTemporaryDir work;
    std::vector<Source> mp3;
    Source ogg;
    QByteArray flac;
    std::fprintf(stderr, "making the library (once) ...\n");
    if (!makeSources(work.path(), mp3, ogg, flac))
        return {};
    const QByteArray cover = makeCover();
    for (int artist = 0; artist < Artists(); ++artist) {
        for (int album = 0; album < AlbumsPerArtist(); ++album) {
            QDir().mkpath(albumFolder(root, artist, album));
            for (int track = 0; track < TracksPerAlbum(); ++track) {
                const QString path = trackPath(root, artist, album, track);
                const TrackTags tags = tagsOf(artist, album, track);
                bool ok = false;
                if (isOggAlbum(artist, album)) {
                    // A tone packs far tighter than music: the file is given the size of a song's.
                    const qint64 size = std::max(ogg.size, 3500000 + 500000 * qint64(track % 3));
                    ok = writeFile(path, ogg.head + ogg.tail) && tagOgg(path, tags, cover)
                         && spread(path, ogg.tail.size(), size + QFileInfo(path).size() - ogg.head.size() - ogg.tail.size());
                } else {
                    const Source& s = mp3[size_t(track % 3)];
                    // The tags add to the front (ID3v2) and to the end (ID3v1).
                    ok = writeFile(path, s.head + s.tail) && tagMp3(path, tags, cover)
                         && spread(path, s.tail.size() + 128, s.size + QFileInfo(path).size() - s.head.size() - s.tail.size());
                }
                if (!ok)
                    return {};
            }
        }
    }
    for (int album = 0; album < FlacAlbums(); ++album) {
        const QString folder = root + QStringLiteral("FLAC Interpret %1/Album/").arg(album, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int track = 0; track < TracksPerAlbum(); ++track) {
            const QString path = folder + QStringLiteral("%1 Titel.flac").arg(track + 1, 2, 10, QLatin1Char('0'));
            if (!writeFile(path, flac) || !tagFlac(path, tagsOf(album, 0, track), cover)
                || !spread(path, 0, 25 * 1024 * 1024))
                return {};
        }
    }
    return markMade(root);
}

// The import's files in the order its folder walk finds them.
QStringList importedPaths(const QString& root)
{
    QStringList paths;
    for (int artist = 0; artist < Artists(); ++artist)
        for (int album = 0; album < AlbumsPerArtist(); ++album)
            for (int track = 0; track < TracksPerAlbum(); ++track)
                paths << trackPath(root, artist, album, track);
    return paths;
}

// Reads every file's ends once so that both timings start from the page cache.
void warmUp(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.read(256 * 1024);
        f.seek(std::max<qint64>(0, f.size() - 64 * 1024));
        f.readAll();
    }
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepBest(double w, double c)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

qint64 readBare(const std::string& name)
{
    qint64 sink = 0;
    const auto add = [&sink](const TagLib::Tag* tag) {
        if (tag)
            sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size()
                    + tag->comment().size() + tag->year() + tag->track();
    };
    if (name.ends_with(".ogg")) {
        TagLib::Ogg::Vorbis::File file(name.c_str());
        if (file.isValid()) {
            add(file.tag());
            sink += file.audioProperties()->lengthInMilliseconds();
        }
        return sink;
    }
    TagLib::MPEG::File file(name.c_str());
    if (file.isValid()) {
        add(file.ID3v1Tag());
        add(file.ID3v2Tag());
        sink += file.audioProperties()->lengthInMilliseconds();
    }
    return sink;
}

// The bare loop on threads threads, each taking the next file; wall and CPU seconds, -1 when it read no tags.
std::pair<double, double> bareTagLib(const QStringList& paths, int threads)
{
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(QFile::encodeName(path).toStdString());
    std::atomic<size_t> next {0};
    std::atomic<qint64> sink {0};
    const double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            qint64 own = 0;
            for (size_t n = next++; n < names.size(); n = next++)
                own += readBare(names[n]);
            sink += own;
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    if (sink == 0) {
        std::fprintf(stderr, "no tags read\n");
        return {-1, -1};
    }
    return {wall, cpuSeconds() - cpu};
}

// One import into a fresh archive as the user starts it: the window opens on root, the subfolders are
// walked, all is selected and added, and the main window's grid shows the new records.
bool importOnce(const QString& root, const QStringList& paths, Timing& timing)
{
    QTemporaryDir data;
    Config settings;
    settings.ArchivPfad = data.filePath(QStringLiteral("default.mav"));
    if (!createDatabaseFile(settings.ArchivPfad, DatabaseKind::Archive) || !archiveDatabase().open(settings.ArchivPfad)) {
        std::fprintf(stderr, "creating the archive failed\n");
        return false;
    }
    bool ok = true;
    {
        QWidget form;
        form.resize(1000, 700);
        ArchivePane pane(&form, archiveDatabase(), settings);
        pane.DataGrid2->setGeometry(0, 0, 1000, 600);
        pane.Data1->setDatabaseName(settings.ArchivPfad);
        pane.Data1->refresh();
        form.show();
        QApplication::processEvents();

        const double cpu = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        auto* window = new frmTitelEinlesen(root, settings, &pane, &form);
        // The window lists and walks beside itself: the figure counts until each answer is in.
        const auto listed = [window] {
            while (window->listing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        window->show();
        listed();
        window->MyButton1->click();
        listed();
        window->selectAll();
        window->AusgewaehlteTitelEinlesen();
        pane.DataGrid2->viewport()->repaint();
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        // The user waits for none of the work left on other threads (the log's copy into the archive
        // file), but it is counted: the close waits for it.
        archiveDatabase().close();
        timing.keepBest(wall, cpuSeconds() - cpu);
        archiveDatabase().open(settings.ArchivPfad);

        const int rows = window->ListView1->topLevelItemCount();
        const QString summary = window->Label3->text();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString expected = QStringLiteral("%1 von %1 Songs hinzugefügt, 0 Titel waren bereits vorhanden").arg(FileCount());
        if (rows != FileCount() || summary != expected || pane.Data1->recordCount().value_or(-1) != FileCount()) {
            std::fprintf(stderr, "unexpected result: %d rows, %s\n", rows, qPrintable(summary));
            ok = false;
        }
        // An MP3 of 3:30 (a first track) and an Ogg Vorbis file of 4:00, wherever the folder walk put them at
        // this size.
        const auto firstPath = [&paths](const char* suffix) {
            const auto it = std::find_if(paths.begin(), paths.end(), [suffix](const QString& path) {
                return path.endsWith(QLatin1String(suffix));
            });
            return it == paths.end() ? 0 : int(it - paths.begin());
        };
        for (const auto& [index, length] : {std::pair{firstPath("/01 Titel 1.mp3"), "03:30"}, std::pair{firstPath(".ogg"), "04:00"}}) {
            const auto ids = archiveDatabase().idsWithPath(paths.at(index));
            const ArchiveRecord record = ids && ids->size() == 1 ? archiveDatabase().record(ids->front()) : ArchiveRecord();
            if (record.value(Field::Zeit) != QLatin1String(length) || !record.value(Field::Interpret).startsWith(u"Interpret")) {
                std::fprintf(stderr, "unexpected record of %s: %s, %s\n", qPrintable(paths.at(index)),
                             qPrintable(record.value(Field::Zeit)), qPrintable(record.value(Field::Interpret)));
                ok = false;
            }
        }
    }
    archiveDatabase().close();
    return ok;
}

// MP3s without a Xing, Info or VBRI frame, as older rips and some hardware encoders leave them: two minutes of
// sound at several constant bit rates, and a few at a variable one, tagged as the library's MP3s are. Whole
// files, not sparse: the import looks into the middle of a constant-bitrate stream.
constexpr int NoXingRates[] = {64, 128, 192, 320};
int NoXingPerRate() { return sonavi::bench::sized(100, 1); }
int NoXingVbr() { return sonavi::bench::sized(8, 1); }
int NoXingSeconds() { return sonavi::bench::sized(120, 20); }

struct NoXingCorpus {
    QStringList constant;
    QStringList variable;
};

NoXingCorpus noXingPaths(const QString& root)
{
    NoXingCorpus corpus;
    for (const int rate : NoXingRates)
        for (int i = 0; i < NoXingPerRate(); ++i)
            corpus.constant << root + QStringLiteral("cbr%1-%2.mp3").arg(rate).arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < NoXingVbr(); ++i)
        corpus.variable << root + QStringLiteral("vbr-%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
    return corpus;
}

// The corpus folder, made when it is not complete yet; empty when making it failed.
QString makeNoXingCorpus()
{
    const auto [root, ready] = madeFolder(QStringLiteral("noxing"));
    if (ready)
        return root;
    std::fprintf(stderr, "making the MP3s without a Xing frame (once) ...\n");
    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("ton.wav"));
    const QString mp3 = work.filePath(QStringLiteral("ton.mp3"));
    // A sweep with noise: a variable bit rate changes from frame to frame, as with music.
    if (!test::writeWav(wav, test::wobble(NoXingSeconds())))
        return {};
    const QByteArray cover = makeCover();
    const NoXingCorpus corpus = noXingPaths(root);
    // -t: no Xing or Info frame.
    const auto make = [&](const QStringList& lame, const QStringList& paths) {
        if (!test::runTool(QStringLiteral("lame"), QStringList{"--quiet", "-t"} + lame + QStringList{wav, mp3}))
            return false;
        const QByteArray bytes = readFile(mp3);
        for (int i = 0; i < paths.size(); ++i)
            if (!writeFile(paths[i], bytes) || !tagMp3(paths[i], tagsOf(i % Artists(), 0, i % TracksPerAlbum()), cover))
                return false;
        return true;
    };
    for (size_t r = 0; r < std::size(NoXingRates); ++r)
        if (!make({"--cbr", "-b", QString::number(NoXingRates[r])},
                  corpus.constant.mid(qsizetype(r) * NoXingPerRate(), NoXingPerRate())))
            return {};
    if (!make({"-V", "2"}, corpus.variable))
        return {};
    ::sync();
    return markMade(root);
}

// The files out of the page cache, as after a reboot or on a share read for the first time.
void dropFromCache(const QStringList& paths)
{
    for (const QString& path : paths)
        sonavi::bench::evictFromPageCache(path);
}

struct ColdRead {
    double wall = 1e9;
    qint64 bytes = 0;
};

// The import's reading of the files from a cold cache on its reader threads, taken in order as the run takes
// them; false when a title is missing or not as long as its sound.
bool importColdRead(const QStringList& paths, ColdRead& best)
{
    dropFromCache(paths);
    const qint64 before = test::bytesRead();
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    {
        ImportReader reader(std::vector<QString>(paths.begin(), paths.end()));
        for (size_t i = 0; i < size_t(paths.size()); ++i) {
            const ReadTitle& read = reader.take(i);
            if (!read.title || read.title->Zeit != durationText(NoXingSeconds())) {
                std::fprintf(stderr, "unexpected title of %s: %s\n", qPrintable(paths[qsizetype(i)]),
                             read.title ? qPrintable(read.title->Zeit) : qPrintable(read.error));
                ok = false;
            }
        }
    }
    best.wall = std::min(best.wall, double(timer.nsecsElapsed()) / 1e9);
    best.bytes = test::bytesRead() - before;
    return ok;
}

bool bareColdRead(const QStringList& paths, int threads, ColdRead& best)
{
    dropFromCache(paths);
    const qint64 before = test::bytesRead();
    const double wall = bareTagLib(paths, threads).first;
    best.wall = std::min(best.wall, wall);
    best.bytes = test::bytesRead() - before;
    return wall >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);

    const QString root = makeLibrary();
    if (root.isEmpty()) {
        std::fprintf(stderr, "making the files failed (are lame, oggenc and flac installed?)\n");
        return 1;
    }
    const QStringList paths = importedPaths(root);
    warmUp(paths);

    // The import's readers and its writer.
    const int threads = ImportReader::defaultThreads() + 1;
    // The machine may be busy with other work: the best of a few runs is the figure.
    Timing import;
    Timing bare;
    for (int run = 0; run < Runs(); ++run) {
        if (!importOnce(root, paths, import))
            return 1;
        const auto [wall, cpu] = bareTagLib(paths, threads);
        if (wall < 0)
            return 1;
        bare.keepBest(wall, cpu);
    }
    figure("import_threads", threads, "threads", 0);
    figure("import_s", import.wall, "s");
    figure("bare_taglib_parallel_s", bare.wall, "s");
    figure("import_to_parallel_bare", import.wall / bare.wall, "x");
    figure("import_cpu_s", import.cpu, "s");
    figure("bare_taglib_cpu_s", bare.cpu, "s");
    figure("import_cpu_to_bare_cpu", import.cpu / bare.cpu, "x");

    const QString noXingRoot = makeNoXingCorpus();
    if (noXingRoot.isEmpty()) {
        std::fprintf(stderr, "making the MP3s without a Xing frame failed (is lame installed?)\n");
        return 1;
    }
    const NoXingCorpus noXing = noXingPaths(noXingRoot);
    for (const auto& [name, files] : {std::pair{"noxing", noXing.constant}, std::pair{"noxing_vbr", noXing.variable}}) {
        ColdRead importRead;
        ColdRead bareRead;
        for (int run = 0; run < Runs(); ++run)
            if (!importColdRead(files, importRead) || !bareColdRead(files, threads, bareRead))
                return 1;
        const std::string prefix = std::string("import_") + name;
        figure((prefix + "_files").c_str(), files.size(), "files", 0);
        figure((prefix + "_kb_per_file").c_str(), double(importRead.bytes) / 1024 / files.size(), "KB");
        figure((prefix + "_bare_kb_per_file").c_str(), double(bareRead.bytes) / 1024 / files.size(), "KB");
        figure((prefix + "_bytes_to_bare").c_str(), double(importRead.bytes) / double(bareRead.bytes), "x");
        figure((prefix + "_cold_s").c_str(), importRead.wall, "s");
        figure((prefix + "_bare_cold_s").c_str(), bareRead.wall, "s");
        figure((prefix + "_cold_to_bare").c_str(), importRead.wall / bareRead.wall, "x");
    }
    return 0;
}
