#pragma once
// frmExplorer ("Aktualisierung"): builds the category files while the user waits. Shown by the category
// tree ("TreeView") and by the Auto DJ ("AutoDJ"); it blocks the window that showed it (window-modal),
// runs the build once 10 ms after it is shown, tells whoever asked (built) and closes itself.

#include "core/openwindow.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace sonavi {

struct Config;
class WaitCursor;

class frmExplorer : public QDialog {
    Q_OBJECT
public:
    // ExplorerModus: who showed the window and what is refreshed afterwards.
    enum class Mode { TreeView, AutoDJ };

    // Shows the window over owner (the main window or the Auto DJ window) as the one build of one (both
    // ask for the same files). TreeView: at place (in global pixels, the archive frame's left and its top
    // + 500 twips); AutoDJ: centred over owner. A window that is already building is returned as it is.
    // The build reads the archive and writes the data folder of settings.
    static frmExplorer* showWindow(OpenWindow<frmExplorer>& one, QWidget* owner, const Config& settings, Mode mode,
                                   const QPoint& place = {});

    ~frmExplorer() override;

    Mode mode() const { return mode_; }

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    // The build (the first tick of Timer1): the five files from the archive at ArchivPfad into the data
    // folder, beside the window (its progress shown here); then built (or a message why not), and the window closes.
    void KategoriedateienErstellen();
    // Whether the build runs.
    bool building() const { return running_; }

signals:
    // The files were written: the tree or the Auto DJ lists read them again.
    void built(sonavi::frmExplorer::Mode mode);

private:
    frmExplorer(QWidget* owner, const Config& settings, Mode mode);
    void showProgress(int percent);
    void finish(bool ok, const QString& error);

    const Config& settings_;
    Mode mode_;
    bool running_ = false;
    std::unique_ptr<WaitCursor> wait_; // while the build runs
};

} // namespace sonavi
