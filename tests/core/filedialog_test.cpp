// The program's file dialog looks at nothing on the window's thread while the user types a path through it.
#include "core/seams.h"
#include "core/windowthreadread.h"
#include "support/events_until.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

class FileDialogLooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!windowThreadCheckBuilt())
            GTEST_SKIP() << "this build does not check";
        ASSERT_TRUE(QDir(user.path()).mkpath(QStringLiteral("Musik/Alben")));
        QFile song(user.filePath(QStringLiteral("Musik/Lied.mp3")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        earlier = installWindowThreadCheck([this](const QString& what, const QString& path, const QString& stack) {
            (typing ? whileTyping : whileOpening) << what + u' ' + path;
            if (typing)
                stacks << stack;
        });
    }
    void TearDown() override
    {
        if (windowThreadCheckBuilt())
            installWindowThreadCheck(earlier);
    }

    // Types text into the shown dialog's name field key by key, as the user does, and lets each key's work end.
    void typeInto(QFileDialog& dialog, const QString& text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        typing = true;
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(edit->text(), text);
    }

    QTemporaryDir user;
    UserFileAccessReport earlier;
    bool typing = false;
    QStringList whileOpening;
    QStringList whileTyping;
    QStringList stacks;
};

TEST_F(FileDialogLooks, TypingAPathThroughTheUsersFoldersLooksAtNothingOnTheWindowsThread)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        // Once the dialog shows, modal, the user types.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            typeInto(*dialog, user.filePath(QStringLiteral("Musik/Al")));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
            typeInto(*dialog, QStringLiteral("Musik/Li"));
            dialog->reject();
        });
        seams().dialogs->openFileName(nullptr, QStringLiteral("Datei öffnen"), user.path(), QStringLiteral("*"));
        done = true;
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    EXPECT_TRUE(whileTyping.isEmpty()) << whileTyping.join(u'\n').toStdString() << "\n"
                                       << stacks.join(u'\n').toStdString();
    // The one look Qt 6.4 makes where nothing can stop it: the folder the dialog opens in, and those above it.
    for (const QString& opening : whileOpening)
        EXPECT_TRUE(opening.endsWith(user.path()) || user.path().startsWith(opening.section(u' ', 1))) << opening.toStdString();
}

} // namespace
} // namespace sonavi
