// Title import of 10,000 tagged MP3 files into an empty archive through the import window, next to a
// bare loop that only reads the same files' tags and lengths through TagLib. The files are made once
// (one short tone encoded by lame, copied and tagged through TagLib) into a cache folder and kept.
#include "core/config.h"
#include "archive/archivedatabase.h"
#include "archive/archiveschema.h"
#include "archive/archivestate.h"
#include "archive/frmTitelEinlesen.h"
#include "support/tag_fixtures.h"

#include "benchfigure.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

using namespace sonavi;

namespace {

constexpr int FileCount = 10000;
constexpr int Runs = 3;

using sonavi::bench::figure;

TagLib::String text(const QString& s)
{
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

void addTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& value)
{
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(text(value));
    tag.addFrame(frame);
}

bool tagFile(const QString& path, int i)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    const QString artist = QStringLiteral("Interpret %1").arg(i % 700);
    const QString title = QStringLiteral("Titel Nummer %1").arg(i);
    TagLib::ID3v1::Tag& v1 = *file.ID3v1Tag(true);
    v1.setTitle(text(title.left(30)));
    v1.setArtist(text(artist));
    v1.setAlbum(text(QStringLiteral("Album %1").arg(i % 900)));
    v1.setYear(1960 + i % 60);
    v1.setGenre("Rock");
    v1.setTrack(1 + i % 20);
    v1.setComment(text(QStringLiteral("Kommentar %1").arg(i)));
    TagLib::ID3v2::Tag& v2 = *file.ID3v2Tag(true);
    addTextFrame(v2, "TIT2", title + QStringLiteral(" (Radio Edit)"));
    addTextFrame(v2, "TPE1", artist);
    addTextFrame(v2, "TALB", QStringLiteral("Album %1 (Deluxe)").arg(i % 900));
    addTextFrame(v2, "TDRC", QString::number(1960 + i % 60));
    addTextFrame(v2, "TCON", QStringLiteral("Progressive Rock"));
    addTextFrame(v2, "TRCK", QStringLiteral("%1/20").arg(1 + i % 20));
    addTextFrame(v2, "TBPM", QString::number(80 + i % 80));
    auto* rating = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
    rating->setLanguage("eng");
    rating->setDescription("MusicMatch_Preference");
    rating->setText(text(QStringLiteral("Bewertung %1").arg(i % 5)));
    v2.addFrame(rating);
    return file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                     TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
}

QString fileName(const QString& folder, int i)
{
    return folder + QStringLiteral("Lied %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
}

// The cache folder with the files, made when it is not complete yet.
QString makeFiles()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/sonavi-bench-import/");
    const QString done = folder + QStringLiteral(".fertig");
    if (QFile::exists(done))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString tone = folder + QStringLiteral(".ton.mp3");
    if (!test::makeMp3(tone, 8000, 1, {QStringLiteral("-b"), QStringLiteral("32")}, 1.0))
        return {};
    for (int i = 0; i < FileCount; ++i) {
        const QString path = fileName(folder, i);
        if (!QFile::copy(tone, path) || !tagFile(path, i))
            return {};
    }
    QFile::remove(tone);
    QFile marker(done);
    return marker.open(QIODevice::WriteOnly) ? folder : QString();
}

// Reads every file once so that both timings start from the page cache.
void warmUp(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
}

double bareTagLib(const QStringList& paths)
{
    QElapsedTimer timer;
    timer.start();
    qint64 sink = 0;
    for (const QString& path : paths) {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        if (!file.isValid())
            continue;
        for (TagLib::Tag* tag : {static_cast<TagLib::Tag*>(file.ID3v1Tag()), static_cast<TagLib::Tag*>(file.ID3v2Tag())}) {
            if (!tag)
                continue;
            sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size()
                    + tag->comment().size() + tag->year() + tag->track();
        }
        if (file.audioProperties())
            sink += file.audioProperties()->lengthInMilliseconds();
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (sink == 0)
        std::fprintf(stderr, "no tags read\n");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString folder = makeFiles();
    if (folder.isEmpty()) {
        std::fprintf(stderr, "making the files failed (is lame installed?)\n");
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < FileCount; ++i)
        paths << fileName(folder, i);
    warmUp(paths);

    // The machine may be busy with other work: the best of a few runs is the figure. The 1,000-file
    // import (the first files of the same list) shows the fixed costs of a run.
    double importSeconds = 1e9;
    double bareSeconds = 1e9;
    double import1kSeconds = 1e9;
    double bare1kSeconds = 1e9;
    const QStringList firstPaths = paths.mid(0, 1000);
    for (int run = 0; run < Runs; ++run) {
        for (const int count : {FileCount, 1000}) {
            QTemporaryDir data;
            config().ArchivPfad = data.filePath(QStringLiteral("default.mav"));
            if (!createDatabaseFile(config().ArchivPfad, DatabaseKind::Archive) || !archiveDatabase().open(config().ArchivPfad)) {
                std::fprintf(stderr, "creating the archive failed\n");
                return 1;
            }
            auto* window = frmTitelEinlesen::showWindow(folder);
            if (window->ListView1->topLevelItemCount() != FileCount) {
                std::fprintf(stderr, "the window lists %d files\n", window->ListView1->topLevelItemCount());
                return 1;
            }
            if (count == FileCount) {
                window->selectAll();
            } else {
                // One range, as a click and a shift-click make it.
                QTreeWidget* list = window->ListView1;
                list->clearSelection();
                list->selectionModel()->select(QItemSelection(list->model()->index(0, 0), list->model()->index(count - 1, 0)),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            QElapsedTimer timer;
            timer.start();
            window->AusgewaehlteTitelEinlesen();
            const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            double& best = count == FileCount ? importSeconds : import1kSeconds;
            best = std::min(best, seconds);
            const QString summary = window->Label3->text();
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const auto ids = archiveDatabase().idsWithPath(paths.at(count - 1));
            const QString expected =
                QStringLiteral("%1 von %1 Songs hinzugefügt, 0 Titel waren bereits vorhanden").arg(count);
            if (summary != expected || !ids || ids->size() != 1) {
                std::fprintf(stderr, "unexpected result: %s\n", qPrintable(summary));
                return 1;
            }
            archiveDatabase().close();
        }
        bareSeconds = std::min(bareSeconds, bareTagLib(paths));
        bare1kSeconds = std::min(bare1kSeconds, bareTagLib(firstPaths));
    }
    figure("import_s", importSeconds, "s");
    figure("bare_taglib_s", bareSeconds, "s");
    figure("import_to_bare", importSeconds / bareSeconds, "x");
    figure("import_1k_s", import1kSeconds, "s");
    figure("bare_taglib_1k_s", bare1kSeconds, "s");
    figure("import_1k_to_bare", import1kSeconds / bare1kSeconds, "x");
    return 0;
}
