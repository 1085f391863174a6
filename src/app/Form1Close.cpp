#include "app/Form1Close.h"

#include "app/Form1.h"
#include "archive/archivesearchpane.h"
#include "decks/TransportControls.h"
#include "decks/DeckSet.h"
#include "decks/mixpoint.h"
#include "core/config.h"
#include "core/seams.h"
#include "app/settingstable.h"
#include "core/statefiles.h"
#include "decks/deckengine.h"
#include "decks/metadat.h"
#include "playlists/PlaylistControls.h"
#include "app/menulaunchers.h"
#include "app/wheelhook.h"
#include "core/quitsignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace sonavi {

namespace {

QString askToQuit(Form1& form)
{
    MessageWindowRequest request;
    request.title = QStringLiteral(" Achtung!");
    request.text = QStringLiteral("Wollen Sie Sonavi wirklich beenden?");
    request.captions[0] = QStringLiteral("Ja");
    request.captions[1] = QStringLiteral("Nein");
    request.captions[2] = QStringLiteral("Abbrechen");
    request.visible[2] = false;
    return seams().dialogs->messageWindow(&form, request);
}

void saveState(Form1& form)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteMetaDat(form.settings(), QStringLiteral("Beendet"), {}, {}, {}, {});
    emit form.unlockCdDoor();
    emit form.stopCdStream();
    BassFreeAll(form.deckSet());

    if (!form.isMinimized()) {
        writeWindowStateNow(form.settings(), form);
    }

    const QTimer* crossfade = form.transportControls() ? form.transportControls()->TimeDJ : nullptr;
    writeSettingsAtClosing(form.settings(), form.deckSet().mix().masterVolume(),
                           crossfade ? crossfade->interval() : form.settings().CrossfadeIntervalSetting);

    emit form.restoreCdPlaylist();
    form.settings().WiedergabelistePfad = defaultPlaylistDatabasePath(form.settings());
    if (PlaylistControls* playlists = form.playlistControls())
        playlists->ListeSpeichern();
    QApplication::restoreOverrideCursor();

    BassFreeAll(form.deckSet());
    WheelUnhook(&form);
    QCoreApplication::processEvents();
    UnloadAllForms(&form);
    QCoreApplication::processEvents();
}

// The steps after "Ja", run once.
void saveAfterConfirmation(Form1& form)
{
    form.setQuitting();
    // A save of tags that runs finishes first, with the decks that hold its files and the archive that takes
    // its records.
    emit form.closingConfirmed();
    // Released only now: a "Nein" leaves the sample pads, the sampler and the effects as they were.
    emit form.freeSampleStream();
    emit form.freeEffects();
    emit form.unloadSampler();
    saveState(form);
}

} // namespace

bool Form1_QueryUnload(Form1& form)
{
    if (form.quitting())
        return false;
    form.settings().ShutdownPending = true;
    form.Frame4->show();
    if (QAbstractButton* reset = form.archiveSearch() ? form.archiveSearch()->Command13 : nullptr) {
        reset->show();
        reset->setFocus();
        reset->click();
    }
    QCoreApplication::processEvents();

    const QString answer = askToQuit(form);
    // A signal while the question was open has saved already.
    if (form.quitting())
        return false;
    if (answer == QLatin1String("Nein") || answer.isEmpty()) {
        form.settings().ShutdownPending = false;
        return true;
    }
    saveAfterConfirmation(form);
    return false;
}

void Form1_QuitWithoutQuestion(Form1& form)
{
    if (form.quitting())
        return; // the running quit ends the program
    // A window still loading has nothing new to save; its saving would store playlists not yet filled.
    if (form.loaded()) {
        form.settings().ShutdownPending = true;
        saveAfterConfirmation(form);
    }
    Form1_Unload();
}

namespace {

// Closes the open menus and modal dialogs; gives how many there were, each of which may run an event loop.
int closeMenusAndDialogs()
{
    int closed = 0;
    for (QWidget* menu = QApplication::activePopupWidget(); menu && closed < 16;
         menu = QApplication::activePopupWidget(), ++closed)
        menu->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
            ++closed;
        }
    return closed;
}

// The quit closes the windows that opened a message or a menu and go on after its answer: those are closed
// first, and the quit waits until the event loops they ran have ended and their callers have returned.
void quitAtLoopLevel(int allowed)
{
    const int level = QThread::currentThread()->loopLevel();
    if (const int closed = closeMenusAndDialogs())
        allowed = std::min(allowed, std::max(1, level - closed));
    if (level > allowed) {
        QTimer::singleShot(10, qApp, [allowed] { quitAtLoopLevel(allowed); });
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form1*>(window)) {
            Form1_QuitWithoutQuestion(*form);
            return;
        }
    Form1_Unload();
}

} // namespace

void QuitWithoutQuestion() { quitAtLoopLevel(std::numeric_limits<int>::max()); }

void quitWithoutQuestionOn(const QuitSignals& quitSignals, QGuiApplication& app)
{
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [] { QuitWithoutQuestion(); });
    // The session's end is not held by a question; the program saves and ends before the session does.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [] { QuitWithoutQuestion(); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, [] { QuitWithoutQuestion(); });
}

// Not quit(): that asks every window again and gives up at one that refuses to close, such as a loudness
// window whose mp3gain still runs.
void Form1_Unload() { QCoreApplication::exit(0); }

} // namespace sonavi
