// Text from outside (a tag, a file or folder name, a path, a CDDB answer) is shown as written at every place that
// shows it: a label keeps it plain, a tooltip (shown as a resting mouse shows it) shows it escaped, and the window's
// thread reads no file that the text names (the test build's check fails the test on an open of /dev/zero).

#include "archive/frmTitelEinlesen.h"
#include "archivetools/frmExport.h"
#include "automation/frmTerminPlay.h"
#include "cd/rippertracks.h"
#include "core/config.h"
#include "core/windowthreadread.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "platform/desktop/passwordcheck.h"
#include "platform/desktop/screensaverinhibit.h"
#include "playlists/Playlist.h"
#include "shell/frmBildschirmschoner.h"
#include "soundtools/frmGain.h"
#include "soundtools/frmKonvertieren.h"
#include "soundtools/frmKopfhoerer.h"
#include "soundtools/frmSample.h"
#include "soundtools/samplepads.h"
#include "soundtools/workerlayout.h"
#include "core/mainframes.h"
#include "support/data_folder.h"
#include "support/events_until.h"
#include "support/fake_seams.h"
#include "support/fake_session_bus.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace sonavi::test {
namespace {

// What Qt shows of a label's or tooltip's text in format.
QString shownText(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QLabel* shownToolTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    }
    return nullptr;
}

// The tooltip that the mouse resting at at in w shows ("" where none), through Qt's own tooltip.
QString hoverTip(QWidget* w, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    QLabel* tip = shownToolTip();
    const QString text = tip ? shownText(tip->text(), tip->textFormat()) : QString();
    if (tip)
        tip->hide();
    return text;
}

// Counts the paints of the widget it watches.
class PaintSeen final : public QObject {
public:
    explicit PaintSeen(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Paints label as the window's events paint it: its window is shown by a queued call, so that its layout and paint
// run in the handling of an event (where rich text would load its pictures), as when the program shows it.
void paintThroughEvents(QLabel* label)
{
    const PaintSeen seen(label);
    QMetaObject::invokeMethod(label->window(), "show", Qt::QueuedConnection);
    EXPECT_TRUE(processEventsUntil([&] { return seen.paints > 0; })) << "never painted";
}

// Where a place shows the text: a label's own text, a widget's tooltip, or an item's tooltip in a view.
struct Shown {
    QLabel* label = nullptr;
    QWidget* tipOf = nullptr;
    QAbstractItemView* view = nullptr;
    QModelIndex item;
    QString expected; // what the place shows for the text fed
};

class PasswordStandIn final : public platform::desktop::PasswordCheck {
public:
    bool available() const override { return false; }
    bool passwordSet() const override { return false; }
    void check(QByteArray&, QObject*, std::function<void(bool)> done) override { done(false); }
};

class SourceStandIn final : public ScreensaverSource {
public:
    int state(int) const override { return 0; }
    qint32 level(int) const override { return 0; }
    bool audioCd() const override { return false; }
    QString artist(int) const override { return {}; }
    QString title(int) const override { return {}; }
};

// The fixture's members are the table's: its rows reach them.
class OutsideTextTest : public ::testing::Test {
public:
    void SetUp() override { useFreshDataFolder(settings); }
    void TearDown() override { closeAll(); }
    void closeAll()
    {
        deckControls.reset();
        windows.clear();
    }

    template <typename W>
    W* keep(std::unique_ptr<W> window)
    {
        W* w = window.get();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows.emplace_back(std::move(window));
        return w;
    }

    // A file named text (its slashes make folders) under a folder of the test's; the folder that lists it.
    QString fileNamed(const QString& text, const QString& suffix)
    {
        const QString path = files.path() + u'/' + text + suffix;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    FakeSeams fakes;
    Config settings;
    QTemporaryDir files;
    FakeSessionBus bus;
    platform::desktop::ScreenSaverInhibitor inhibitor {bus};
    PasswordStandIn password;
    SourceStandIn source;
    DeckSet decks {settings};
    Playlist one {1};
    Playlist two {2};
    std::unique_ptr<DeckControls> deckControls;
    PadTable padTable;
    RipperTrackModel ripperTracks;
    QTableView ripperView;
    QTableView padView;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// The text in each place that shows text from outside, as the program puts it there.
using Feed = std::function<Shown(OutsideTextTest&, const QString&)>;

TEST_F(OutsideTextTest, EveryPlaceShowsTextFromOutsideAsWrittenAndReadsNoFileItNames)
{
    ASSERT_TRUE(windowThreadCheckBuilt()) << "the test build checks the window's thread";
    const auto label = [](QLabel* l, const QString& text) {
        l->setText(text);
        return Shown {l, nullptr, nullptr, {}, text};
    };
    const std::vector<std::pair<const char*, Feed>> places {
        {"screensaver: now playing",
         [](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmBildschirmschoner>(t.settings, t.source, t.inhibitor, t.password,
                                                                     [] { return QPixmap(); }));
             w->setNowPlaying(text);
             return Shown {w->Label1, nullptr, nullptr, {}, text};
         }},
        {"import: folder line",
         [](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmTitelEinlesen>(t.files.path(), t.settings));
             w->showFolder(text);
             return Shown {w->Label5, nullptr, nullptr, {}, text};
         }},
        {"import: status line",
         [label](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmTitelEinlesen>(t.files.path(), t.settings));
             return label(w->Label7, text);
         }},
        {"import: a file's row",
         [](OutsideTextTest& t, const QString& text) {
             const QString path = t.fileNamed(text, QStringLiteral(".mp3"));
             auto* w = t.keep(std::make_unique<frmTitelEinlesen>(QFileInfo(path).absolutePath(), t.settings));
             w->show();
             EXPECT_TRUE(processEventsUntil([w] { return !w->listing() && w->ListView1->topLevelItemCount() == 1; }));
             const QModelIndex row = w->ListView1->model()->index(0, 0);
             return Shown {nullptr, nullptr, w->ListView1, row, path};
         }},
        {"Player 1: title and its tooltip",
         [](OutsideTextTest& t, const QString& text) {
             auto window = std::make_unique<QMainWindow>();
             MainFrames frames;
             frames.window = window.get();
             frames.client = new QWidget(window.get());
             window->setCentralWidget(frames.client);
             frames.Frame1 = new QFrame(frames.client);
             frames.Frame2 = new QFrame(frames.client);
             frames.Picture3 = new QWidget(frames.Frame1);
             frames.Picture4 = new QWidget(frames.Frame2);
             frames.Picture2 = {nullptr, new QWidget(frames.client), new QWidget(frames.client)};
             t.keep(std::move(window));
             t.deckControls = std::make_unique<DeckControls>(frames, t.decks);
             t.deckControls->showTitle(1, text);
             QLabel* caption = t.deckControls->LSong[1];
             return Shown {caption, caption, nullptr, {}, text};
         }},
        {"headphone: artist",
         [label](OutsideTextTest& t, const QString& text) {
             return label(t.keep(std::make_unique<frmKopfhoerer>(HeadphoneDevices {}, t.settings))->Label1, text);
         }},
        {"headphone: title",
         [label](OutsideTextTest& t, const QString& text) {
             return label(t.keep(std::make_unique<frmKopfhoerer>(HeadphoneDevices {}, t.settings))->Label2, text);
         }},
        {"CD ripper: a track's artist and title from CDDB",
         [](OutsideTextTest& t, const QString& text) {
             t.ripperTracks.setTracks({{1, text, text, 44100 * 4 * 3, true}});
             t.ripperView.setModel(&t.ripperTracks);
             t.ripperView.show();
             return Shown {nullptr, nullptr, &t.ripperView, t.ripperTracks.index(0, RipperTrackModel::ColTitel), text};
         }},
        {"converter: source folder",
         [label](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmKonvertieren>(nullptr, t.files.path(), t.settings.DataFolder));
             return label(w->Label4, text);
         }},
        {"converter: target folder",
         [label](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmKonvertieren>(nullptr, t.files.path(), t.settings.DataFolder));
             return label(w->Label5, text);
         }},
        {"conversion window: source file",
         [label](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<QWidget>());
             return label(buildWorkerWindow(w, QStringLiteral("WAV nach MP3")).lblQuelldatei, text);
         }},
        {"sampler: a pad's tooltip",
         [](OutsideTextTest& t, const QString& text) {
             auto pads = std::make_unique<SamplePads>(t.settings); // its pad file in the data folder
             pads->table().setPath(1, t.files.filePath(QStringLiteral("pad.wav")));
             pads->table().setTitle(1, text);
             auto* w = t.keep(std::make_unique<frmSample>(*pads));
             QObject::connect(w, &QObject::destroyed, [p = pads.release()] { delete p; });
             w->refreshPads();
             return Shown {nullptr, w->cmdSample[1], nullptr, {}, text};
         }},
        {"sampler: the pad table",
         [](OutsideTextTest& t, const QString& text) {
             t.padTable.setPath(1, text);
             t.padTable.setTitle(1, text);
             t.padView.setModel(&t.padTable);
             t.padView.show();
             return Shown {nullptr, nullptr, &t.padView, t.padTable.index(0, 1), text};
         }},
        {"scheduled play: the path's tooltip",
         [](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmTerminPlay>(nullptr, t.settings));
             w->Text1->setText(text);
             return Shown {nullptr, w->Text1, nullptr, {}, text};
         }},
        {"gain: source path",
         [label](OutsideTextTest& t, const QString& text) {
             return label(t.keep(std::make_unique<frmGain>(nullptr, QStringLiteral("/usr/bin/mp3gain")))->lblQuellPfad,
                          text);
         }},
        {"export: target folder",
         [label](OutsideTextTest& t, const QString& text) {
             auto* w = t.keep(std::make_unique<frmExport>(&t.one, &t.two, 1, nullptr, nullptr, nullptr));
             return label(w->lblZielordner, text);
         }},
    };

    for (const QString& input : {QStringLiteral("<img src=\"/dev/zero\">"), QStringLiteral("<b>x</b>")}) {
        for (const auto& [name, feed] : places) {
            SCOPED_TRACE(std::string(name) + ": " + input.toStdString());
            Shown shown;
            {
                const WindowThreadEvent fed; // as a title's start or a listing's answer feeds it
                shown = feed(*this, input);
            }
            if (shown.label) {
                EXPECT_EQ(shownText(shown.label->text(), shown.label->textFormat()), shown.expected);
                paintThroughEvents(shown.label);
            }
            if (shown.tipOf)
                EXPECT_EQ(hoverTip(shown.tipOf, shown.tipOf->rect().center()), shown.expected);
            if (shown.view) {
                shown.view->scrollTo(shown.item);
                const QRect cell = shown.view->visualRect(shown.item);
                EXPECT_FALSE(cell.isEmpty());
                EXPECT_EQ(hoverTip(shown.view->viewport(), cell.center()), shown.expected);
            }
            closeAll();
        }
    }
}

} // namespace
} // namespace sonavi::test
