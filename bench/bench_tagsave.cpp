// The tag editor's save of a large file: a 200 MB MP3 whose ID3v2 tag holds a 50 MB picture, its title
// changed in the editor and "Tag schreiben" clicked, as the user does it. Its audio has no Xing/Info frame
// and half the file is a tail of zeros, as in a preallocated or half-downloaded file: finding the last
// frame of such a file walks the whole tail, which a save has no need for.
//
// tag_save_large_landed: 1 when the file holds the new title after the save. A save that did not land gives
// no other figure and the benchmark fails.
// tag_save_large_gui_block_ms: the longest the window's thread does not answer from the click until the
// save has reported (the largest gap between the ticks of a 1 ms timer, the click itself counted).
// tag_save_large_copy_ratio: the whole save over a plain copy of the same file (read and written in 1 MB
// blocks and flushed to the disk, as a save must at least do), one run each, the file in the page cache.
#include "core/config.h"
#include "support/fake_seams.h"
#include "support/tag_fixtures.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tags/clsAudioGenie.h"

#include "benchfigure.h"
#include "busythreads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <unistd.h>

using namespace sonavi;
using sonavi::bench::figure;
using sonavi::bench::sized;

namespace {

qint64 FileBytes() { return sized<qint64>(200 << 20, 2 << 20); }
qint64 PictureBytes() { return sized<qint64>(50 << 20, 512 << 10); }

// A tone encoded once without a Xing/Info frame, its audio repeated through half the file, zeros to its size,
// a large picture in its ID3v2 tag.
bool makeLargeMp3(const QString& folder, const QString& path)
{
    const QString tone = folder + QStringLiteral("/ton.mp3");
    if (!test::makeMp3(tone, 44100, 2, {QStringLiteral("-b"), QStringLiteral("320"), QStringLiteral("-t")}, 10.0))
        return false;
    QFile in(tone);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray audio = in.readAll();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = PictureBytes(); written < FileBytes() / 2; written += audio.size())
        if (out.write(audio) != audio.size())
            return false;
    if (!out.resize(FileBytes() - PictureBytes()))
        return false;
    out.close();
    return test::editId3v2(path, [](TagLib::ID3v2::Tag& tag) {
        tag.setTitle("Alter Titel");
        tag.setArtist("Band");
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        QByteArray picture = test::makeJpeg(640, 480);
        picture.append(QByteArray(int(PictureBytes()) - picture.size(), '\x33'));
        frame->setPicture(TagLib::ByteVector(picture.constData(), unsigned(picture.size())));
        tag.addFrame(frame);
    });
}

// The plain copy a save is measured against, in ms; 0 when it did not copy the whole file.
double plainCopyMs(const QString& from, const QString& to)
{
    QElapsedTimer clock;
    clock.start();
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (qint64 n; (n = in.read(block.data(), block.size())) > 0; copied += n)
        if (out.write(block.constData(), n) != n)
            return 0;
    if (!out.flush() || ::fsync(out.handle()) != 0 || copied != in.size())
        return 0;
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    sonavi::bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.mp3"));
    if (!makeLargeMp3(dir.path(), path)) {
        std::fprintf(stderr, "the MP3 file could not be made\n");
        return 1;
    }
    // Both runs read the file from the page cache.
    plainCopyMs(path, dir.filePath(QStringLiteral("kopie.mp3")));
    const double copyMs = plainCopyMs(path, dir.filePath(QStringLiteral("kopie.mp3")));
    QFile::remove(dir.filePath(QStringLiteral("kopie.mp3")));

    // The editor as the archive opens it, without an archive: the record's refusal after the save is a
    // message of the stand-in dialogs.
    test::FakeSeams fakes;
    Config settings;
    settings.DataFolder = dir.path();
    QPointer<frmTagBearbeiten> editor = new frmTagBearbeiten(nullptr, nullptr, nullptr, nullptr, settings);
    editor->addEntry(path, path);
    editor->show();
    editor->Form_Activate();
    // The editor reads its file beside the window; "Tag schreiben" does nothing until the fields show it.
    while (editor && editor->readingFiles())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!editor || editor->txtTitelV2->text() != QStringLiteral("Alter Titel")) {
        std::fprintf(stderr, "the editor did not show the file's tags\n");
        return 1;
    }
    editor->txtTitelV2->setText(QStringLiteral("Neuer Titel"));
    // A reading the editor superseded may still run beside the window: the save is measured alone.
    for (int second = 0; second < 120 && sonavi::bench::busyThreads() > 0; ++second) {
    }

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticks.start();
    editor->WriteTags();
    if (!editor || !editor->writing()) {
        std::fprintf(stderr, "\"Tag schreiben\" started no save\n");
        return 1;
    }
    while (editor && editor->writing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 saveNs = clock.nsecsElapsed();
    ticks.stop();
    longestGap = std::max(longestGap, saveNs - lastTick);
    for (const test::AskedDialog& asked : fakes.dialogs.asked)
        if (asked.title.startsWith(QStringLiteral("Fehler beim Speichern")))
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(asked.text));

    delete editor.data();

    clsAudioGenie saved;
    const bool landed = saved.AUDIOAnalyzeFile(path) == 1 && saved.ID3V2Title() == QStringLiteral("Neuer Titel");
    figure("tag_save_large_landed", landed ? 1 : 0, "", 0);
    if (!landed || copyMs <= 0) {
        std::fprintf(stderr, landed ? "the plain copy failed\n" : "the file does not hold the new title\n");
        return 1;
    }
    figure("tag_save_large_gui_block_ms", double(longestGap) / 1e6, "ms", 1);
    figure("tag_save_large_copy_ratio", double(saveNs) / 1e6 / copyMs, "", 2);
    return 0;
}
