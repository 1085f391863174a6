#include "app/Form1Close.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "core/besidework.h"
#include "core/endingwork.h"
#include "core/filewrites.h"
#include "core/printjob.h"
#include "core/programend.h"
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
#include "cd/AudioCdPlayer.h"
#include "playlists/playlistdatabase.h"
#include "app/wheelhook.h"
#include "core/quitsignals.h"
#include "core/appinfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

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
    request.quitQuestion = true;
    return seams().dialogs->messageWindow(&form, request);
}

// What the next start reads: the window's place and size (not those of a minimised window), the settings and
// both playlists, in the default playlist database. While Player 2 shows an audio CD its own rows, stored when the
// mode began, stay as they are. A step that fails is skipped; what could not be saved comes back, a line each.
QStringList saveForNextStart(Form1& form)
{
    QStringList unsaved;
    if (!form.isMinimized() && !writeWindowStateNow(form.settings(), form))
        unsaved << QStringLiteral("die Fensterposition");
    const QTimer* crossfade = form.transportControls() ? form.transportControls()->TimeDJ : nullptr;
    if (!writeSettingsAtClosing(form.settings(), form.deckSet().mix().masterVolume(),
                                crossfade ? crossfade->interval() : form.settings().CrossfadeIntervalSetting))
        unsaved << QStringLiteral("die Einstellungen");
    if (const PlaylistControls* playlists = form.playlistControls()) {
        const AudioCdPlayer* cd = form.audioCdPlayer();
        const bool showsDisc = cd && cd->state.AudioCdMode();
        QString error;
        if (!writePlaylists(defaultPlaylistDatabasePath(form.settings()), playlists->playlist(1),
                            showsDisc ? nullptr : playlists->playlist(2), false, &error))
            unsaved << QStringLiteral("die Wiedergabelisten (%1)").arg(error);
    }
    return unsaved;
}

// How long the end waits for the files still being written beside the window (the now-playing file, the
// settings): a share that stalls holds the end no longer.
constexpr std::chrono::seconds kEndWritesBound {5};

// The files written beside the window whose last write failed or did not finish within the bound, a line each.
QStringList unfinishedWrites(const Config& settings)
{
    QStringList lines;
    for (const FailedWrite& failed : takeFailedWrites()) {
        const QString why = failed.reason.isEmpty() ? QStringLiteral("nicht rechtzeitig fertig geschrieben")
                                                    : failed.reason;
        if (failed.path == settings.IniPath)
            lines << QStringLiteral("die Einstellungen (%1)").arg(why);
        else if (failed.path == windowStatePath(settings))
            lines << QStringLiteral("die Fensterposition (%1)").arg(why);
        else if (failed.path == settings.MetaDatPath)
            lines << QStringLiteral("die Titelanzeige „%1“ (%2)").arg(QDir::toNativeSeparators(failed.path), why);
        else
            lines << QStringLiteral("„%1“ (%2)").arg(QDir::toNativeSeparators(failed.path), why);
    }
    return lines;
}

// The one word on what the saving lost: in a message where the user is there to read it, else (at a signal, a
// session manager's request) on standard error.
void tellUnsaved(Form1& form, const QStringList& unsaved, bool userAsked)
{
    if (unsaved.isEmpty())
        return;
    const QString text = QStringLiteral("Nicht gespeichert werden konnten:\n%1").arg(unsaved.join(u'\n'));
    if (userAsked) {
        nextDialogWaitsForWhoAskedToEnd();
        seams().dialogs->messageBox(&form, QMessageBox::Warning, programName(), text, QMessageBox::Ok, QMessageBox::Ok);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
}

// A window that the end closes may still have code of its own below the end: a handler that let events run
// (letWindowAnswer, processEvents) or waited for a message when the end came goes on with its window once that
// returns. Qt deletes a window closed with WA_DeleteOnClose at the first event processing below the end, inside
// such a handler; from the end's start, widgets are deleted only once the event loop has ended, when nothing of
// theirs runs any more.
class DeletionsHeldToTheLoopsEnd : public QObject {
public:
    explicit DeletionsHeldToTheLoopsEnd(QCoreApplication& app)
        : QObject(&app)
    {
        app.installEventFilter(this);
        connect(&app, &QCoreApplication::aboutToQuit, this, &DeletionsHeldToTheLoopsEnd::release);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete || !watched->isWidgetType())
            return false;
        held_.append(watched);
        return true;
    }

private:
    void release()
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QObject>& held : std::exchange(held_, {}))
            delete held.data(); // one that went with its parent is null
    }

    QList<QPointer<QObject>> held_;
};

// Once for the end; without an event loop (a test that calls the end) nothing runs below it.
void holdDeletionsToTheLoopsEnd()
{
    static bool held = false;
    if (QThread::currentThread()->loopLevel() > 0 && !std::exchange(held, true))
        new DeletionsHeldToTheLoopsEnd(*qApp);
}

void saveState(Form1& form, bool userAsked)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteMetaDat(form.settings(), QStringLiteral("Beendet"), {}, {}, {}, {});
    emit form.unlockCdDoor();
    emit form.stopCdStream();
    BassFreeAll(form.deckSet());
    QStringList unsaved = saveForNextStart(form);

    BassFreeAll(form.deckSet());
    WheelUnhook(&form);
    QCoreApplication::processEvents();
    // The windows hand their files over as they close: the wait below takes them in, and names what failed.
    UnloadAllForms(&form);
    QCoreApplication::processEvents();
    waitForWritesBeside(kEndWritesBound);
    unsaved << unfinishedWrites(form.settings());
    QApplication::restoreOverrideCursor();
    tellUnsaved(form, unsaved, userAsked);
    // The archive whole in its file, nothing of it left in the log beside it: a copy of the file alone (a backup,
    // a move to another machine) holds every title.
    if (ArchivePane* archive = form.archivePane())
        archive->Data1->closeDatabase();
}

// The steps after "Ja" (or a signal: userAsked false), run once.
void saveAfterConfirmation(Form1& form, bool userAsked)
{
    // From here on a message that a timer, a deadline or a worker's answer brings waits for no one.
    beginProgramEnd();
    form.setQuitting();
    holdDeletionsToTheLoopsEnd();
    // A window's wait for a worker (a disc's open on a share that does not answer) holds no step of the end.
    endWaitsBeside();
    // A printout under way is given up: the end does not wait for its pages.
    giveUpPrintouts();
    // A save of tags that runs finishes first, with the decks that hold its files and the archive that takes
    // its records.
    emit form.closingConfirmed();
    // Released only now: a "Nein" leaves the sample pads, the sampler and the effects as they were.
    emit form.freeSampleStream();
    emit form.freeEffects();
    emit form.unloadSampler();
    saveState(form, userAsked);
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
    if (!answerEndsTheProgram(answer)) {
        form.settings().ShutdownPending = false;
        return true;
    }
    saveAfterConfirmation(form, true);
    return false;
}

void Form1_SaveWithoutQuestion(Form1& form)
{
    // A quit saves anyway; a window still loading has nothing new to save.
    if (!form.quitting() && form.loaded())
        tellUnsaved(form, saveForNextStart(form), false);
}

void Form1_QuitWithoutQuestion(Form1& form)
{
    if (form.quitting())
        return; // the running quit ends the program
    // A window still loading has nothing new to save; its saving would store playlists not yet filled.
    if (form.loaded()) {
        form.settings().ShutdownPending = true;
        saveAfterConfirmation(form, false);
    }
    Form1_Unload();
}

namespace {

// The main window, where there is one.
Form1* mainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Form1*>(window))
            return form;
    return nullptr;
}

// Closes the open menus, and the modal dialogs as their close boxes would; gives how many there were, each of which may
// run an event loop.
int closeMenusAndDialogs()
{
    int closed = 0;
    for (QWidget* menu = QApplication::activePopupWidget(); menu && closed < 16;
         menu = QApplication::activePopupWidget(), ++closed)
        menu->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal()) {
            closeAsByCloseBox(*dialog);
            ++closed;
        }
    return closed;
}

// The quit closes the windows that opened a message or a menu and go on after its answer: those are closed
// first, and the quit waits until the event loops they ran have ended and their callers have returned. The waits
// for a worker end first: their work may never answer.
void quitAtLoopLevel(int allowed)
{
    endWaitsBeside();
    const int level = QThread::currentThread()->loopLevel();
    if (const int closed = closeMenusAndDialogs())
        allowed = std::min(allowed, std::max(1, level - closed));
    if (level > allowed) {
        QTimer::singleShot(10, qApp, [allowed] { quitAtLoopLevel(allowed); });
        return;
    }
    if (Form1* form = mainWindow())
        Form1_QuitWithoutQuestion(*form);
    else
        Form1_Unload();
}

// Qt ends the application with a quit event when the session manager says the session is over ("die"): the
// program saves and ends as at a signal. Qt's own handling would close the windows, and the main window would
// ask its question with no one left to answer it.
class QuitEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        // Later: the session manager's message that brings it is still being read.
        QTimer::singleShot(0, qApp, [] { QuitWithoutQuestion(); });
        return true;
    }
};

} // namespace

void QuitWithoutQuestion()
{
    // A message that comes due while the windows that wait for answers close waits for no one.
    beginProgramEnd();
    quitAtLoopLevel(std::numeric_limits<int>::max());
}

void SaveWithoutQuestion()
{
    if (Form1* form = mainWindow())
        Form1_SaveWithoutQuestion(*form);
}

void quitWithoutQuestionOn(const QuitSignals& quitSignals, QGuiApplication& app)
{
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [] { QuitWithoutQuestion(); });
    app.installEventFilter(new QuitEvents(&app));
    // A session manager asks every program to save when it joins the session, at each checkpoint and before
    // the session ends, which the user may still cancel: the program saves and runs on.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [] { SaveWithoutQuestion(); });
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, [] { SaveWithoutQuestion(); });
}

// Not quit(): that asks every window again and gives up at one that refuses to close, such as a loudness
// window whose mp3gain still runs.
void Form1_Unload() { QCoreApplication::exit(0); }

int RunUntilTheEnd(const Config& settings)
{
    const int status = QApplication::exec();
    // A file a closed tool is still finishing (a cut WAV export) gets its end; a read that hangs holds it a few
    // seconds at most.
    waitForEndingWork(std::chrono::seconds(5));
    // A quit that came while the main window was loading had nothing to save, and the loading went on to its end:
    // the now-playing file says that the program ended also then.
    if (status == 0 && !settings.MetaDatPath.isEmpty())
        WriteMetaDat(settings, QStringLiteral("Beendet"), {}, {}, {}, {});
    waitForWritesBeside(kEndWritesBound);
    return status;
}

} // namespace sonavi
