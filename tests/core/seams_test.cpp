#include "core/seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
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

// A message without an owner during the start (no mixer, for one) stands above the splash window, which
// stays on top of everything else.
TEST(RealDialogs, AMessageStandsAboveTheSplash)
{
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.show();
    QWidget* owner = nullptr;
    bool onTop = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->done(QMessageBox::Ok);
    });
    seams().dialogs->messageBox(nullptr, QMessageBox::NoIcon, QStringLiteral("Sonavi"),
                                QStringLiteral("No mixer found!"), QMessageBox::Ok, QMessageBox::Ok);
    EXPECT_EQ(owner, &splash);
    EXPECT_TRUE(onTop);
}

TEST(RealDrives, ListsMountsInOrderAndSearchesNoPseudoFileSystems)
{
    const QList<MountedDrive> drives = seams().drives->mounted();
    ASSERT_FALSE(drives.isEmpty());
    for (qsizetype k = 1; k < drives.size(); ++k)
        EXPECT_LT(drives[k - 1].root, drives[k].root);
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no mount table";
    // Every mount is listed, so a walk never crosses into one; pseudo and temporary ones are never searched.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[1].contains('\\'))
            continue;
        const QString root = QDir::cleanPath(QString::fromUtf8(fields[1]));
        const auto drive = std::find_if(drives.cbegin(), drives.cend(),
                                        [&](const MountedDrive& d) { return d.root == root; });
        ASSERT_NE(drive, drives.cend()) << root.toStdString();
        if (QList<QByteArray> {"proc", "sysfs", "tmpfs", "devtmpfs", "overlay", "cgroup", "devpts"}.contains(fields[2]))
            EXPECT_NE(drive->type, MountedDrive::Fixed) << root.toStdString();
    }
}
