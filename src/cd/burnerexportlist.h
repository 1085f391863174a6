#pragma once
// The export run's burner list: the burner window's file list. The window is made at the first access, which
// loads the burner library; when that fails, the run's rows go nowhere and showing says why.

#include "archivetools/exportrun.h"
#include "cd/frmBrenner.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace sonavi {

class BurnerControl;

class BurnerExportList final : public QObject, public ExportBurnerList {
    Q_OBJECT
public:
    // Makes the control; nullptr with the reason in error when the library cannot be loaded.
    using ControlLoader = std::function<std::unique_ptr<BurnerControl>(QString* error)>;

    // parent: the main window, which the burner window belongs to. Without a loader the library in the program
    // folder is loaded.
    explicit BurnerExportList(QWidget* parent, ControlLoader loader = {});
    ~BurnerExportList() override;

    bool hasFile(const QString& fileName) const override;
    void addFile(const QString& fileName, const QString& path, const QString& sizeText) override;
    void showWindow() override;

    // The window of the current list; nullptr before the first access or when the library could not be loaded.
    frmBrenner* window() const { return window_; }

private:
    // The window, made when there is none yet or the user has closed the last one.
    frmBrenner* ensureWindow() const;

    QWidget* parentWindow_;
    ControlLoader loader_;
    mutable QPointer<frmBrenner> window_;
    mutable bool closed_ = false;    // the user closed the window: the next access makes a new one
    mutable bool loadFailed_ = false; // tried since the last showing, in vain
    mutable QString loadError_;
};

} // namespace sonavi
