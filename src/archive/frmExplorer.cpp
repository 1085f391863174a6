/*
 * Builds the category files in the background while a small window shows how far the work has
 * come. showWindow creates the window, or returns the open one, and starts a timer whose first
 * tick launches the build. The build passes percentages back to showProgress and its outcome to
 * finish, which closes the window and then either emits built or shows the error. running_ is set
 * from the launch to finish.
 */
#include "archive/frmExplorer.h"

#include "archive/categoryfiles.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace sonavi {

// settings is kept as a reference, so the Config must outlive the window.
frmExplorer::frmExplorer(QWidget* owner, const Config& settings, Mode mode)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , settings_(settings)
    , mode_(mode)
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Aktualisierung"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(twipRect(0, 0, 6405, 1860).size());
    setStyleSheet(QStringLiteral("#frmExplorer { background: black; }"));

    Label1 = new QLabel(QStringLiteral("Sonavi - Explorer durchsucht Ihr Musikarchiv, bitte warten ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: #00FFFF; background: black;"));
    QFont font1(QStringLiteral("MS Sans Serif"));
    font1.setPointSizeF(9.75);
    Label1->setFont(font1);
    Label1->setGeometry(twipRect(120, 150, 6165, 300));

    Label2 = new QLabel(QStringLiteral("..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet(QStringLiteral("color: #00FF00; background: black; font-weight: bold;"));
    Label2->setGeometry(twipRect(120, 600, 6165, 300));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(twipRect(120, 1050, 6165, 300));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmExplorer::KategoriedateienErstellen);
}

frmExplorer::~frmExplorer() = default;

frmExplorer* frmExplorer::showWindow(OpenWindow<frmExplorer>& one, QWidget* owner, const Config& settings, Mode mode,
                                      const QPoint& place)
{
    // An open window is returned before its timer is touched, so a second request neither restarts
    // the build nor changes its mode. The mode of the result can therefore differ from the one
    // asked for.
    if (frmExplorer* running = one.get())
        return running;
    frmExplorer* window = one.show([owner, &settings, mode, &place] {
        auto* made = new frmExplorer(owner, settings, mode);
        // Without an owner there is nothing to centre over, so place is then used in AutoDJ mode
        // too.
        if (mode == Mode::TreeView || !owner) {
            made->move(place);
        } else {
            const QRect over = owner->frameGeometry();
            // An owner at left 100 and 800 wide has its centre at 499; a window 400 wide is then
            // put at left 299.
            made->move(over.center() - QPoint(made->width() / 2, made->height() / 2));
        }
        return made;
    });
    window->Timer1->start();
    return window;
}

void frmExplorer::KategoriedateienErstellen()
{
    // The timer repeats every 10 ms, so it is stopped first to get one build for each start.
    Timer1->stop();
    if (running_)
        return;
    running_ = true;
    wait_ = std::make_unique<WaitCursor>();
    struct Build {
        bool ok = false;
        QString error;
    };
    // The archive is read and the files are written (to the disk) beside the window: a long archive or a slow disk
    // holds only the build.
    runBesideWithNews<Build>(
        *this,
        [archive = settings_.ArchivPfad, folder = settings_.DataFolder, this](const BesideNews& news) {
            // archive and folder are copies made at the launch, so the work does not go back to
            // settings_.
            Build build;
            build.ok = buildCategoryFiles(
                archive, folder,
                [&news, this](int done, int total) {
                    // 3 of 8 gives 300 / 8 = 37; a total of 0 counts as 100 and avoids the
                    // division by zero.
                    news([this, percent = total > 0 ? done * 100 / total : 100] { showProgress(percent); });
                },
                &build.error);
            return build;
        },
        [this](const Build& build) { finish(build.ok, build.error); }, kNoDeadline);
}

void frmExplorer::showProgress(int percent)
{
    Label2->setText(QStringLiteral("%1 %").arg(percent));
    ProgressBar1->setValue(percent);
}

void frmExplorer::finish(bool ok, const QString& error)
{
    // After a failure the label and the bar keep the last progress.
    if (ok) {
        Label2->setText(QStringLiteral("Fertig ..."));
        ProgressBar1->setValue(100);
    }
    // The wait cursor and running_ are cleared first, so building() is already false when built or
    // the message box reaches anyone.
    wait_.reset();
    running_ = false;
    // Unlike before, a failed build stops here: the old files stay and the owner is usable again.
    close();
    // WA_DeleteOnClose deletes the window later through the event loop, so mode_ and
    // parentWidget() can still be read after close().
    if (ok)
        emit built(mode_);
    else
        seams().dialogs->messageBox(parentWidget(), QMessageBox::Warning, QStringLiteral(" Sonavi"),
                                    QStringLiteral("Die Kategorien konnten nicht erstellt werden.\n%1").arg(error),
                                    QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace sonavi
