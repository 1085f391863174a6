// The tag editor opened on many titles, as "Alle Titel auswählen" and "Titel bearbeiten (ID3Tag editieren)" open
// it: every entry selected by the activation, the files read beside the window.
//
// tageditor_open_ms: from the first entry added to the shown window until it shows its fields (10,000 titles).
// tageditor_open_gui_block_ms: the longest the window's thread stood still meanwhile.
#include "core/config.h"
#include "support/fake_seams.h"
#include "support/tag_fixtures.h"
#include "tageditor/frmTagBearbeiten.h"

#include "benchfigure.h"
#include "windowping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>

using namespace sonavi;
using sonavi::bench::figure;
using sonavi::bench::sized;

int main(int argc, char** argv)
{
    sonavi::bench::takeWindowBenchArguments(argc, argv);
    QApplication app(argc, argv);
    test::FakeSeams fakes;
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("ton.mp3"));
    if (!test::makeMp3(tone, 44100, 2, {}, 1.0)) {
        std::fprintf(stderr, "the MP3 file could not be made\n");
        return 1;
    }
    const int titles = sized(10000, 50);
    QStringList paths;
    for (int i = 0; i < titles; ++i) {
        paths << dir.filePath(QStringLiteral("titel%1.mp3").arg(i));
        if (!QFile::link(tone, paths.back()))
            return 1;
    }

    Config settings;
    settings.DataFolder = dir.path();
    // The window itself is made first: what is measured is what grows with the titles.
    QPointer<frmTagBearbeiten> editor = new frmTagBearbeiten(nullptr, nullptr, nullptr, nullptr, settings);
    editor->show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    sonavi::bench::WindowPing ping;
    clock.start();
    QTimer::singleShot(0, [&] {
        for (const QString& path : paths)
            editor->addEntry(path, path);
        editor->Form_Activate();
    });
    const bool shown = ping.runUntil(
        [&editor] { return editor && editor->multiFileMode() && !editor->readingFiles(); },
        std::chrono::minutes(10));
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    if (!shown || !editor->multiFileMode()) {
        std::fprintf(stderr, "the editor did not open on every title\n");
        return 1;
    }
    figure("tageditor_open_ms", openMs, "ms", 0);
    figure("tageditor_open_gui_block_ms", ping.longestMs(), "ms", 1);
    delete editor.data();
    return 0;
}
