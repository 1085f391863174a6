#include "app/Module2.h"

#include "core/program.h"

#include "core/appinfo.h"
#include "app/frmStart.h"
#include "core/seams.h"
#include "app/updatewindow.h"
#include "decks/enginewrappers.h"
#include "shell/weblinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

namespace sonavi {

namespace {

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// False only when another running instance holds the lock; a lock that cannot be made at all does not
// stop the start.
bool claimInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(Module2::instanceLockPath());
    lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    if (lock->tryLock(0)) {
        instanceLock() = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

QString failedStartText(const QString& missing)
{
    return QStringLiteral("Sonavi konnte nicht gestartet werden!, Führen Sie Sonavi erneut aus und downloaden "
                          "Sie %1 aus dem Internet, oder Downloaden Sie das komplette Setup unter %2 herunter!")
        .arg(missing, productWebAddress());
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    return seams().dialogs->messageBox(nullptr, icon, title, text, buttons, def);
}

// Offers the update window for the missing component; Ended when the user declines or there is none.
Module2::StartOutcome offerUpdate(UpdateWindow* updateWindow, const QString& question, const QString& mode,
                                  const QString& missing)
{
    const auto answer = ask(QMessageBox::Warning, programName(), question,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        if (!updateWindow)
            return Module2::StartOutcome::Ended;
        updateWindow->show(mode);
        return Module2::StartOutcome::UpdateWindow;
    }
    ask(QMessageBox::NoIcon, programName(), failedStartText(missing), QMessageBox::Ok, QMessageBox::Ok);
    return Module2::StartOutcome::Ended;
}

} // namespace

ComponentChecks ComponentChecks::installed()
{
    return {
        [] { return BassVersionString(); },
        [] { return !findHelperProgram(QStringLiteral("lame")).isEmpty(); },
        // The CDDB client is part of the program.
        [] { return true; },
    };
}

QString productWebAddress() { return homePageAddress(); }

namespace Module2 {

QString instanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/sonavi.lock");
}

void ReleaseInstanceLock() { instanceLock().reset(); }

StartOutcome Main(Config& settings) { return Main(settings, ComponentChecks::installed()); }

StartOutcome Main(Config& settings, const ComponentChecks& checks, UpdateWindow* updateWindow)
{
    if (!claimInstanceLock())
        return StartOutcome::Ended;

    // The audio engine is linked into the program; updates come from packages, so no replacement
    // library is ever put in place at start.
    if (checks.audioVersion() != QStringLiteral("2.0") || !checks.encoderPresent()) {
        ask(QMessageBox::Critical, QStringLiteral("bass.dll"), QStringLiteral("Version der bass.dll ist veraltet!"),
            QMessageBox::Ok, QMessageBox::Ok);
        return offerUpdate(updateWindow,
                           QStringLiteral("Sonavi konnte nicht gestartet werden, es fehlt die aktuelle DLL, soll "
                                          "diese jetzt aus dem Internet heruntergeladen werden?"),
                           QStringLiteral("quarn"), QStringLiteral("die aktuelle quarn.dll"));
    }
    if (!checks.cddbPresent()) {
        return offerUpdate(updateWindow,
                           QStringLiteral("Sonavi konnte nicht gestartet werden, für die Funktion CDDB fehlt eine "
                                          "Komponente, soll diese jetzt aus dem Internet heruntergeladen werden?"),
                           QStringLiteral("CDDB"), QStringLiteral("die fehlende Komponente"));
    }

    auto* start = new frmStart(ProgramFolder(), settings);
    start->setAttribute(Qt::WA_DeleteOnClose);
    start->show();
    return StartOutcome::StartWindow;
}

} // namespace Module2
} // namespace sonavi
