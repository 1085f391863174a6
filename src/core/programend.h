#pragma once
// The program's end as its windows see it. From the moment it begins (a quit signal, the session's end, an answer
// to the quit question that ends the program) no window waits for a person: the dialogs seam answers every message,
// question and file dialog at once as its close box would. While the quit question is up, no other dialog of the
// seam opens over it and takes its keys: one that comes due waits beneath it until it is answered.

#include <QMessageBox>
#include <QString>

class QDialog;

namespace sonavi {

class xMessageBox;

bool programEnding();
void beginProgramEnd();
// For tests, which run many ends in one process.
void resetProgramEnd();

// Whether an answer to the quit question ends the program: any but "Nein", and none.
bool answerEndsTheProgram(const QString& answer);

// The end's own word to the person who answered its question (what could not be saved): the next dialog of the seam
// waits for them as before the end. A quit signal still closes it.
void nextDialogWaitsForWhoAskedToEnd();

// For the dialogs seam, just before it shows a dialog: whether a person answers it. A dialog due while the quit
// question is up waits beneath it (the window answers meanwhile) until the question has been answered.
bool aPersonAnswers();

// The quit question while it is shown: an answer that ends the program begins the end before anything beneath it
// goes on.
class QuitQuestionShown {
public:
    explicit QuitQuestionShown(xMessageBox& question);
    ~QuitQuestionShown();
    QuitQuestionShown(const QuitQuestionShown&) = delete;
    QuitQuestionShown& operator=(const QuitQuestionShown&) = delete;
};

// What a message box with these buttons answers to its close box (and Escape): its Cancel, else its only button,
// else its one button that rejects, else its one "No"; NoButton where there is none of these (such a box does not
// close without a button).
QMessageBox::StandardButton closeBoxButton(QMessageBox::StandardButtons buttons);

// Closes a dialog that is shown as its close box would; one that does not close so is rejected.
void closeAsByCloseBox(QDialog& dialog);

} // namespace sonavi
