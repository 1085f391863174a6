/*
 * Makes the burner window on first need and passes exported files to its list. Every access goes
 * through ensureWindow, which also remembers a failed load, so exporting many files tries the
 * library once. showWindow, called after the files, reports that failure and clears it.
 */
#include "cd/burnerexportlist.h"

#include "cd/burnercontrol.h"
#include "cd/frmBrenner.h"
#include "core/appinfo.h"
#include "core/seams.h"

namespace sonavi {

BurnerExportList::BurnerExportList(QWidget* parent, ControlLoader loader)
    : QObject(parent), parentWindow_(parent), loader_(std::move(loader))
{
    if (!loader_)
        loader_ = [](QString* error) { return BurnerControl::load(error); };
}

BurnerExportList::~BurnerExportList() = default;

frmBrenner* BurnerExportList::ensureWindow() const
{
    // A closed window goes once its burn has ended; one still burning is shown again with its list.
    if (window_ && closed_ && !window_->burning()) {
        delete window_;
        window_ = nullptr;
    }
    // After a failed load window_ is null, so callers get nullptr without another attempt.
    if (window_ || loadFailed_)
        return window_;
    std::unique_ptr<BurnerControl> control = loader_(&loadError_);
    if (!control) {
        loadFailed_ = true;
        return nullptr;
    }
    window_ = new frmBrenner(std::move(control), parentWindow_);
    closed_ = false;
    // Only a mark: the window is not deleted inside its own signal, and a running burn keeps it
    // until a later ensureWindow finds the burn ended.
    connect(window_, &frmBrenner::closed, this, [this] { closed_ = true; });
    return window_;
}

bool BurnerExportList::hasFile(const QString& fileName) const
{
    const frmBrenner* window = ensureWindow();
    return window && window->files.hasFile(fileName);
}

void BurnerExportList::addFile(const QString& fileName, const QString& path, const QString& sizeText)
{
    if (frmBrenner* window = ensureWindow())
        window->files.addFile(fileName, path, sizeText);
}

void BurnerExportList::showWindow()
{
    frmBrenner* window = ensureWindow();
    if (!window) {
        // The next run tries again.
        loadFailed_ = false;
        seams().dialogs->messageBox(
            parentWindow_, QMessageBox::Warning, programName(),
            QStringLiteral("Der CD-Brenner kann nicht geöffnet werden: die Brennerbibliothek \"discwright\" "
                           "konnte nicht geladen werden.\n\n%1")
                .arg(loadError_),
            QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // ensureWindow may return a closed window that is still burning; left set, the mark would get
    // the reopened window deleted by the next call after its burn.
    closed_ = false;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace sonavi
