#include "core/seams.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sonavi;

TEST(RealDialogs, SaveDialogAppendsTheDefaultSuffixToANameWithoutExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* typed;
        const char* suffix;
        const char* chosen;
    };
    for (const Case c : {Case {"liste", "m3u", "liste.m3u"}, Case {"liste.m3u", "m3u", "liste.m3u"},
                         Case {"liste", "", "liste"}}) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromUtf8(c.typed));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the save button
        });
        const QString chosen = seams().dialogs->saveFileName(nullptr, QStringLiteral("Speichern"), dir.path(),
                                                             QStringLiteral("Playliste (m3u) (*.m3u)"),
                                                             QString::fromUtf8(c.suffix));
        EXPECT_EQ(chosen, QDir(dir.path()).filePath(QString::fromUtf8(c.chosen))) << c.typed << " " << c.suffix;
    }
}
