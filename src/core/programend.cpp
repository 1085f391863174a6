/*
 * Keeps a process-wide flag for the end and a guarded pointer to the quit question, both consulted
 * by aPersonAnswers before a dialog opens. QuitQuestionShown sets the pointer and hooks the
 * question's closing, so an ending answer raises the flag before a waiting loop returns.
 * closeBoxButton and closeAsByCloseBox settle the outcome for dialogs not shown and for those
 * already up.
 */
#include "core/programend.h"

#include "core/besidework.h"
#include "core/xMessageBox.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <initializer_list>
#include <utility>

namespace sonavi {

namespace {

bool ending = false;
bool wordForWhoAsked = false;
QPointer<xMessageBox> quitQuestion; // while it is shown

// The one of these buttons that the box has, when it has exactly one of them.
QMessageBox::StandardButton onlyOneOf(QMessageBox::StandardButtons buttons,
                                      std::initializer_list<QMessageBox::StandardButton> kind)
{
    QMessageBox::StandardButton found = QMessageBox::NoButton;
    for (const QMessageBox::StandardButton button : kind) {
        if (!buttons.testFlag(button))
            continue;
        // A second match is ambiguous: No together with NoToAll gives NoButton.
        if (found != QMessageBox::NoButton)
            return QMessageBox::NoButton;
        found = button;
    }
    return found;
}

} // namespace

bool programEnding() { return ending; }

void beginProgramEnd() { ending = true; }

void resetProgramEnd()
{
    ending = false;
    wordForWhoAsked = false;
}

bool answerEndsTheProgram(const QString& answer) { return !answer.isEmpty() && answer != QLatin1String("Nein"); }

void nextDialogWaitsForWhoAskedToEnd() { wordForWhoAsked = true; }

bool aPersonAnswers()
{
    // Taken and cleared before the wait, so the word serves one dialog, even once the end has
    // begun.
    const bool word = std::exchange(wordForWhoAsked, false);
    // Looked at afresh after each loop, since the question may be closed, hidden or destroyed by
    // then.
    while (quitQuestion && quitQuestion->isVisible() && !ending) {
        QEventLoop wait;
        const WaitGivingWayToTheEnd givesWay(wait);
        QObject::connect(quitQuestion, &QDialog::finished, &wait, &QEventLoop::quit);
        QObject::connect(quitQuestion, &QObject::destroyed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return word || !ending;
}

QuitQuestionShown::QuitQuestionShown(xMessageBox& question)
{
    quitQuestion = &question;
    // Runs as the question closes, before anything that waits beneath it goes on.
    QObject::connect(&question, &QDialog::finished, &question, [&question] {
        if (answerEndsTheProgram(question.result()))
            beginProgramEnd();
    });
}

QuitQuestionShown::~QuitQuestionShown() { quitQuestion = nullptr; }

QMessageBox::StandardButton closeBoxButton(QMessageBox::StandardButtons buttons)
{
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    const int bits = buttons.toInt();
    if (bits == 0) // the box shows OK alone
        return QMessageBox::Ok;
    // Clearing the lowest set bit leaves 0 for one button: 0x400 & 0x3FF is 0, but 0xC00 & 0xBFF
    // is 0x800.
    if ((bits & (bits - 1)) == 0) // a single button
        return static_cast<QMessageBox::StandardButton>(bits);
    if (const auto rejects = onlyOneOf(buttons, {QMessageBox::Abort, QMessageBox::Close}); rejects != QMessageBox::NoButton)
        return rejects;
    return onlyOneOf(buttons, {QMessageBox::No, QMessageBox::NoToAll});
}

void closeAsByCloseBox(QDialog& dialog)
{
    const QPointer<QDialog> shown(&dialog);
    dialog.close();
    // The dialog may have ignored close(), or been deleted by it, which leaves the pointer null.
    if (shown && shown->isVisible())
        shown->reject();
}

} // namespace sonavi
