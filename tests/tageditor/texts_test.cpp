// The editor's texts can be read whole: the question about a file with other names wraps a long path and
// stays on the screen, and the status line during a save shows its whole text at both font sizes.
#include "support/textfit.h"
#include "tageditor/tageditorlogic.h"
#include "tageditor/tagwrite.h"
#include "tageditor_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

using namespace sonavi;

namespace {

using test::TagEditorTest;

// A path of 184 characters without a blank, in a question before a save as the program's message box shows it.
TEST(TagEditorTexts, AQuestionWrapsALongPathAndStaysOnTheScreen)
{
    const QString path = QStringLiteral("/musik/") + QString(173, QLatin1Char('x')) + QStringLiteral(".mp3");
    ASSERT_EQ(path.size(), 184);
    const QString question = path + QStringLiteral("\n\nDiese Datei gehört einem anderen Benutzer. Beim Speichern "
                                                   "gehört sie danach Ihnen.\n\nTrotzdem speichern?");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString text = messageBoxText(question, QFontMetrics(QApplication::font("QMessageBox")), screen.width());
    EXPECT_EQ(QString(text).remove(QChar(0x200B)), question);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Datei eines anderen Benutzers"), text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.show();
    QCoreApplication::processEvents();
    EXPECT_LE(box.frameGeometry().width(), std::min(screen.width() / 2, 500) + 100);
    EXPECT_EQ(test::clippedTexts(&box), "");
    // Words that fit stay whole.
    EXPECT_EQ(messageBoxText(QStringLiteral("Trotzdem speichern?"), QFontMetrics(QApplication::font()), 1024),
              QStringLiteral("Trotzdem speichern?"));
}

// The status line's texts during a save, at the window's start size, in its font and in one a quarter larger.
TEST_F(TagEditorTest, TheStatusLineShowsItsTextsWholeAtBothFontSizes)
{
    openEditor({addTitle("a.mp3", "Titel", "Band")});
    editor->show();
    const QWidget* group = editor->lblStatus->parentWidget();
    const QFont normal = editor->font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.25);
    for (const QFont& font : {normal, large}) {
        editor->setFont(font);
        for (const QString& status : {QStringLiteral("Die Tags werden gespeichert; das Fenster schließt sich danach."),
                                      QStringLiteral("20 von 20 bearbeitet bitte warten ...")}) {
            editor->lblStatus->setText(status);
            QCoreApplication::processEvents();
            EXPECT_EQ(test::clippedTexts(group), "") << status.toStdString() << " " << font.pointSizeF();
            EXPECT_TRUE(group->contentsRect().contains(editor->lblStatus->geometry()));
        }
    }
}

} // namespace
