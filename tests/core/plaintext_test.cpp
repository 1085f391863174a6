// Text from outside shown as written by Qt's own tooltip and window title.
#include "core/plaintext.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace sonavi {
namespace {

// The text of the tooltip that Qt shows for w, as a person reads it.
QString shownToolTip(QWidget& w)
{
    // Sent by hand in place of a resting mouse; QWidget's own handler then shows the tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), w.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&w, &help);
    // Qt draws the tip in a top-level label of its own, which can be told only by its object name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<QLabel*>(top);
        if (tip && tip->objectName() == QLatin1String("qtooltip_label") && tip->isVisible()) {
            // AutoText lets Qt guess from the content, so the same guess is repeated to get the
            // text as displayed, with markup and entities resolved.
            const bool rich = tip->textFormat() == Qt::RichText ||
                              (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(tip->text()));
            const QString text = rich ? QTextDocumentFragment::fromHtml(tip->text()).toPlainText() : tip->text();
            // Otherwise the next call could find this tip still visible.
            tip->hide();
            return text;
        }
    }
    return {};
}

TEST(PlainTextTest, ATooltipShowsItsTextAsWritten)
{
    QWidget w;
    w.resize(20, 20);
    for (const QString& text : {QStringLiteral("<b>x</b>"), QStringLiteral("a &lt; b & c"),
                                QStringLiteral("<i>zwei</i>\nZeilen,  zwei Leerzeichen"),
                                QStringLiteral("AC/DC - T.N.T.")}) {
        SCOPED_TRACE(text.toStdString());
        w.setToolTip(plainToolTip(text));
        EXPECT_EQ(shownToolTip(w), text);
    }
}

TEST(PlainTextTest, AWindowTitleShowsTheChangedMarkAsWritten)
{
    QWidget w;
    w.show();
    ASSERT_TRUE(w.windowHandle());
    for (const QString& text :
         {QStringLiteral("Interpret [*] - Titel"), QStringLiteral("[*][*]"), QStringLiteral("[*]")}) {
        w.setWindowTitle(plainWindowTitle(text));
        // Read from the native window, because windowTitle() returns the string as set. Qt takes a
        // single "[*]" as the place of the changed mark and shows "[*][*]" as a literal "[*]".
        EXPECT_EQ(w.windowHandle()->title(), text);
    }
}

} // namespace
} // namespace sonavi
