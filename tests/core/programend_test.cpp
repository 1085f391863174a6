// The program's dialogs at its end, through the real dialogs seam: once the end has begun none waits for a person,
// and none opens over the quit question.
#include "core/programend.h"
#include "core/seams.h"
#include "core/xMessageBox.h"
#include "support/events_until.h"
#include "support/person_key.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace sonavi;

namespace {

// Closes every window the seam shows, as a person would, and notes it: a dialog that waited for a person.
class ShownWindows {
public:
    ShownWindows()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                auto* box = qobject_cast<QMessageBox*>(shown);
                texts << (box ? box->text() : shown->metaObject()->className());
                shown->close();
            }
        });
        timer_.start(5);
    }
    QStringList texts;

private:
    QTimer timer_;
};

void press(Qt::Key key) { EXPECT_TRUE(test::pressOnTopWindow(key)); }

MessageWindowRequest quitQuestion()
{
    MessageWindowRequest request;
    request.title = QStringLiteral(" Achtung!");
    request.text = QStringLiteral("Wollen Sie Sonavi wirklich beenden?");
    request.captions[0] = QStringLiteral("Ja");
    request.captions[1] = QStringLiteral("Nein");
    request.visible[2] = false;
    request.quitQuestion = true;
    return request;
}

QMessageBox::StandardButton cannotPlay()
{
    return seams().dialogs->messageBox(nullptr, QMessageBox::NoIcon, QStringLiteral("Sonavi"),
                                       QStringLiteral("Kann diese Datei nicht wiedergeben!"), QMessageBox::Ok,
                                       QMessageBox::Ok);
}

} // namespace

// What the end answers for a message box without showing it is what the box itself answers to its close box.
TEST(ProgramEnd, TheCloseBoxButtonIsTheBoxsOwnAnswerToItsCloseBox)
{
    using B = QMessageBox;
    const QMessageBox::StandardButtons sets[] {
        B::Ok,          B::Yes | B::No,        B::Yes | B::No | B::Cancel, B::Ok | B::Cancel, B::Save | B::Discard | B::Cancel,
        B::Yes,         B::Retry | B::Abort,   B::Abort | B::Close,        B::Yes | B::Ok,    B::No | B::NoToAll | B::Yes,
        B::NoButton,
    };
    for (const QMessageBox::StandardButtons buttons : sets) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Sonavi"), QStringLiteral("Frage"), buttons);
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QTimer::singleShot(0, &box, [&box] {
            box.close();
            if (box.isVisible()) // no close box answer: the box stays
                box.done(QMessageBox::NoButton);
        });
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
        EXPECT_EQ(closeBoxButton(buttons), answer) << buttons.toInt();
    }
}

// Once the end has begun, every dialog of the seam answers at once as its close box would, and none shows.
TEST(ProgramEnd, OnceTheEndHasBegunNoDialogWaitsForAPerson)
{
    const auto reset = qScopeGuard([] { resetProgramEnd(); });
    beginProgramEnd();
    ShownWindows shown;
    Dialogs& dialogs = *seams().dialogs;
    EXPECT_EQ(dialogs.messageBox(nullptr, QMessageBox::Question, "Sonavi", "Löschen?", QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes),
              QMessageBox::No);
    EXPECT_EQ(cannotPlay(), QMessageBox::Ok);
    EXPECT_EQ(dialogs.messageWindow(nullptr, quitQuestion()), "");
    EXPECT_EQ(dialogs.openFileName(nullptr, "Öffnen", QDir::tempPath(), {}), "");
    EXPECT_EQ(dialogs.openFileNames(nullptr, "Öffnen", QDir::tempPath(), {}), QStringList());
    EXPECT_EQ(dialogs.saveFileName(nullptr, "Speichern", QDir::tempPath(), {}), "");
    EXPECT_EQ(dialogs.existingDirectory(nullptr, "Ordner", QDir::tempPath()), "");
    bool accepted = true;
    EXPECT_EQ(dialogs.inputText(nullptr, "Name", "Name:", "Vorgabe", &accepted), "");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(shown.texts.join('|').toStdString(), "");
}

// A message that comes due while the quit question is up waits beneath it: the question keeps the keys. Its "Ja"
// ends the program, and the message then answers without a person; closed without an answer, the program goes on
// and the message shows.
TEST(ProgramEnd, AMessageDueWhileTheQuitQuestionIsUpWaitsBeneathIt)
{
    const auto reset = qScopeGuard([] { resetProgramEnd(); });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        resetProgramEnd();
        bool due = false;
        std::optional<QMessageBox::StandardButton> message;
        bool messageShown = false;
        bool questionKept = false;
        QTimer driver;
        int step = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (step == 0 && qobject_cast<xMessageBox*>(top)) {
                step = 1;
                QTimer::singleShot(0, [&] { // a deadline's message
                    due = true;
                    message = cannotPlay();
                });
            } else if (step == 1 && due) {
                step = 2;
                press(key);
            } else if (step == 2 && qobject_cast<QMessageBox*>(top)) {
                messageShown = true;
                press(Qt::Key_Return);
            } else if (step == 2 && qobject_cast<xMessageBox*>(top)) {
                questionKept = true; // the key went elsewhere
                top->close();
            }
        });
        driver.start(5);

        const QString answer = seams().dialogs->messageWindow(nullptr, quitQuestion());
        ASSERT_TRUE(test::processEventsUntil([&] { return message.has_value(); }));
        EXPECT_EQ(message, QMessageBox::Ok);
        EXPECT_FALSE(questionKept) << "the key did not reach the question";
        if (key == Qt::Key_Return) {
            EXPECT_EQ(answer, "Ja");
            EXPECT_TRUE(programEnding());
            EXPECT_FALSE(messageShown);
        } else {
            EXPECT_EQ(answer, "");
            EXPECT_FALSE(programEnding());
            EXPECT_TRUE(messageShown) << "the message shows once the question is answered";
        }
    }
}

// The end's own word to the person who answered "Ja" waits for them; a message that comes due meanwhile does not.
TEST(ProgramEnd, TheEndsOwnWordWaitsForWhoAskedAndNothingElseDoes)
{
    const auto reset = qScopeGuard([] { resetProgramEnd(); });
    beginProgramEnd();
    ShownWindows shown;
    std::optional<QMessageBox::StandardButton> due;
    QTimer::singleShot(0, [&] { due = cannotPlay(); }); // comes due while the word is up
    nextDialogWaitsForWhoAskedToEnd();
    EXPECT_EQ(seams().dialogs->messageBox(nullptr, QMessageBox::Warning, "Sonavi", "Nicht gespeichert werden konnten:",
                                          QMessageBox::Ok, QMessageBox::Ok),
              QMessageBox::Ok);
    EXPECT_EQ(due, QMessageBox::Ok);
    EXPECT_EQ(cannotPlay(), QMessageBox::Ok);
    EXPECT_EQ(shown.texts.join('|').toStdString(), "Nicht gespeichert werden konnten:")
        << "the word is taken by one message only";
}
