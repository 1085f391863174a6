#include "core/seams.h"
#include "core/toolenvironment.h"

#include "app/translations.h"
#include "support/events_until.h"
#include "support/tag_fixtures.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QTimer>
#include <csignal>
#include <functional>
#include <optional>
#include <taglib/fileref.h>
#include <taglib/tag.h>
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

// Picking an existing file brings Qt's own question, in German as the program speaks it: "Nein" goes back to
// the dialog, "Ja" takes the name. A name typed without its extension is asked about with it. A caller with a
// question of its own gets the name at once.
TEST(RealDialogs, SaveDialogAsksBeforeItReplacesAFile)
{
    struct Translations {
        Translations() { EXPECT_TRUE(installGermanTranslations(*QCoreApplication::instance())); }
        ~Translations() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); }
    } german;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath("liste.m3u"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString question = QStringLiteral("Die Datei liste.m3u existiert bereits.\nSoll sie überschrieben werden?");
    using Overwrite = Dialogs::Overwrite;
    struct Case {
        const char* typed;
        Overwrite overwrite;
        QMessageBox::StandardButton answer; // NoButton: no question expected
        const char* chosen;                 // "" when the dialog was cancelled after "Nein"
    };
    for (const Case c : {Case {"liste", Overwrite::DialogAsks, QMessageBox::No, ""},
                         Case {"liste", Overwrite::DialogAsks, QMessageBox::Yes, "liste.m3u"},
                         Case {"liste.m3u", Overwrite::DialogAsks, QMessageBox::Yes, "liste.m3u"},
                         Case {"neu", Overwrite::DialogAsks, QMessageBox::NoButton, "neu.m3u"},
                         Case {"liste", Overwrite::CallerAsks, QMessageBox::NoButton, "liste.m3u"}}) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(c.answer)));
        QString asked;
        QStringList buttons;
        bool backInTheDialog = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            dialog->selectFile(QString::fromUtf8(c.typed));
            // Runs in the question's own event loop; without a question, gone with the dialog or finding none.
            QTimer::singleShot(0, dialog, [&, dialog] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                asked = box->text();
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text().remove(u'&');
                QAbstractButton* answer = box->button(c.answer == QMessageBox::NoButton ? QMessageBox::No : c.answer);
                ASSERT_NE(answer, nullptr);
                answer->click();
                if (c.answer == QMessageBox::No)
                    QTimer::singleShot(0, dialog, [&, dialog] {
                        backInTheDialog = QApplication::activeModalWidget() == dialog && dialog->isVisible();
                        dialog->reject();
                    });
            });
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the save button
        });
        const QString chosen = seams().dialogs->saveFileName(nullptr, QStringLiteral("Speichern"), dir.path(),
                                                             QStringLiteral("Playliste (m3u) (*.m3u)"),
                                                             QStringLiteral("m3u"), c.overwrite);
        EXPECT_EQ(chosen.toStdString(), *c.chosen ? QDir(dir.path()).filePath(QString::fromUtf8(c.chosen)).toStdString() : "");
        if (c.answer == QMessageBox::NoButton) {
            EXPECT_EQ(asked.toStdString(), "");
            continue;
        }
        EXPECT_EQ(asked.toStdString(), question.toStdString());
        buttons.sort();
        EXPECT_EQ(buttons.join(u' ').toStdString(), "Ja Nein");
        EXPECT_EQ(backInTheDialog, c.answer == QMessageBox::No);
    }
}

// A yes/no question whose default is Yes still answers No to Escape and to the close box: the callers act on Yes only.
TEST(RealDialogs, EscapeOrTheCloseBoxOnAYesNoQuestionIsNo)
{
    const std::function<void(QMessageBox*)> ways[] {
        [](QMessageBox* box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box->button(QMessageBox::Yes), &escape);
        },
        [](QMessageBox* box) { box->close(); },
    };
    for (const auto& way : ways) {
        QTimer::singleShot(0, [way] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Yes)->setFocus();
            way(box);
            if (box->isVisible()) {
                ADD_FAILURE() << "still shown";
                box->done(QMessageBox::Cancel);
            }
        });
        EXPECT_EQ(seams().dialogs->messageBox(nullptr, QMessageBox::Question, QStringLiteral("Sonavi"),
                                              QStringLiteral("Soll die Wiedergabeliste wirklich gelöscht werden?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                  QMessageBox::No);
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
    EXPECT_TRUE(seams().drives->answers(QStringLiteral("/")));
    EXPECT_FALSE(seams().drives->answers(QStringLiteral("/no such mount")));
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

#ifdef Q_OS_LINUX
// The helper of the next test, run as a process of its own: starts a program through the seam, says so, and
// waits to be killed.
TEST(RealProcesses, HelperStartsAProgramAndWaits)
{
    const QString pidFile = qEnvironmentVariable("SONAVI_TEST_CHILD_PID_FILE");
    if (pidFile.isEmpty())
        GTEST_SKIP() << "only as the helper of StartedProgramsEndWithTheProgramEvenWhenItIsKilled";
    seams().processes->start(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0.part\" && mv \"$0.part\" \"$0\" && exec sleep 600"),
                              pidFile});
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// An encoder started for a window would write on for nobody after a kill -9 of the program.
TEST(RealProcesses, StartedProgramsEndWithTheProgramEvenWhenItIsKilled)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("kind.pid");
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SONAVI_TEST_CHILD_PID_FILE", pidFile);
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=RealProcesses.HelperStartsAProgramAndWaits"});
    ASSERT_TRUE(helper.waitForStarted());
    QDeadlineTimer deadline(test::kGenerousWait);
    while (!QFile::exists(pidFile) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the helper started nothing";
    const pid_t child = pid_t(file.readAll().trimmed().toInt());
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(child, 0), 0);

    ::kill(pid_t(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished());
    // Gone, or a zombie its new parent has not reaped yet.
    const auto ended = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().split(')').last().trimmed().startsWith('Z');
    };
    deadline.setRemainingTime(test::kGenerousWait);
    while (!ended() && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(ended());
    if (!ended())
        ::kill(child, SIGKILL);
}

// Only the character set changes, and only where the locale named is not UTF-8 or does not exist here: the
// language of a tool's messages and every other variable stay.
TEST(RealProcesses, AToolsEnvironmentNamesAUtf8CharacterSet)
{
    const struct {
        const char* all;
        const char* ctype;
        const char* lang;
        const char* allAfter;
        const char* ctypeAfter;
    } cases[] {
        {nullptr, nullptr, nullptr, nullptr, "C.UTF-8"},
        {nullptr, nullptr, "C", nullptr, "C.UTF-8"},
        {nullptr, nullptr, "C.UTF-8", nullptr, nullptr},
        {nullptr, "", "C.utf8", nullptr, ""},
        {nullptr, nullptr, "xx_YY.UTF-8", nullptr, "C.UTF-8"}, // a locale not made here gives C
        {nullptr, "POSIX", "C.UTF-8", nullptr, "C.UTF-8"},
        {"C", "C.UTF-8", nullptr, "C.UTF-8", "C.UTF-8"},
        {"POSIX", nullptr, "C.UTF-8", "C.UTF-8", nullptr},
        {"C.UTF-8", "POSIX", "C", "C.UTF-8", "POSIX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.ctype ? c.ctype : "-") + " " + (c.lang ? c.lang : "-"));
        QProcessEnvironment given;
        given.insert("LANGUAGE", "de");
        given.insert("LC_MESSAGES", "de_DE");
        given.insert("PATH", "/usr/bin");
        for (const auto& [name, value] : {std::pair {"LC_ALL", c.all}, {"LC_CTYPE", c.ctype}, {"LANG", c.lang}})
            if (value)
                given.insert(name, value);
        QProcessEnvironment expected = given;
        for (const auto& [name, value] : {std::pair {"LC_ALL", c.allAfter}, {"LC_CTYPE", c.ctypeAfter}})
            if (value)
                expected.insert(name, value);
        const QProcessEnvironment made = toolEnvironment(given);
        EXPECT_EQ(made.toStringList(), expected.toStringList());
    }
}

// A tool reads the text it is handed by its locale: with none (a service's, a bare container's) lame cut
// "Künstler" at the "ü". Each way the seam starts a program gives it UTF-8, and the rest of the environment.
TEST(RealProcesses, ProgramsGetTheirTextWholeWithoutALocale)
{
    const std::vector<const char*> locales {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<QByteArray>> before;
    for (const char* name : locales) {
        before.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    qputenv("SONAVI_TEST_KEPT", "bleibt");
    const auto restore = qScopeGuard([&] {
        for (size_t i = 0; i < locales.size(); ++i)
            before[i] ? qputenv(locales[i], *before[i]) : qunsetenv(locales[i]);
        qunsetenv("SONAVI_TEST_KEPT");
    });
    QTemporaryDir dir;
    const QString wav = dir.filePath("ton.wav");
    ASSERT_TRUE(test::writeToneWav(wav, 0.3, 44100, 1));
    const QStringList tagged {"--quiet", "--ta", "Künstler", "--tt", "Töne Zwei", wav};
    Processes& processes = *seams().processes;
    ASSERT_EQ(processes.run("lame", tagged + QStringList {dir.filePath("run.mp3")}, 60000), 0);
    std::optional<int> ended;
    ChildProcess* started = processes.start("lame", tagged + QStringList {dir.filePath("start.mp3")});
    QObject::connect(started, &ChildProcess::finished, [&ended](int exitCode, const QString&) { ended = exitCode; });
    const QString charmap = QStringLiteral("{ locale charmap; printf %s \"$SONAVI_TEST_KEPT\"; } > \"$0.part\"; mv \"$0.part\" \"$0\"");
    ASSERT_TRUE(processes.startDetached("/bin/sh", {"-c", charmap, dir.filePath("detached.txt")}));
    ASSERT_EQ(processes.run("/bin/sh", {"-c", charmap, dir.filePath("run.txt")}, 60000), 0);
    QDeadlineTimer deadline(test::kGenerousWait);
    while ((!ended || !QFile::exists(dir.filePath("detached.txt"))) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(ended, 0);

    for (const char* name : {"run.mp3", "start.mp3"}) {
        SCOPED_TRACE(name);
        const TagLib::FileRef file(QFile::encodeName(dir.filePath(name)).constData());
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(file.tag()->artist().to8Bit(true), "Künstler");
        EXPECT_EQ(file.tag()->title().to8Bit(true), "Töne Zwei");
    }
    for (const char* name : {"run.txt", "detached.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), "UTF-8\nbleibt") << name;
    }
}
#endif

// Letting the window answer runs what is pending and returns without waiting for anything: a loop that calls it
// once per block never sleeps. The timed wait does sleep between its looks (the dispatcher blocks), and lets the
// window answer too. Whether a pass of the events may block is told by the dispatcher, not by a stopwatch.
TEST(RealClock, LettingTheWindowAnswerNeverWaitsButTheTimedWaitSleeps)
{
    Clock& clock = *seams().clock;
    int blocked = 0;
    const QMetaObject::Connection watch = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&blocked] { ++blocked; });
    int ran = 0;
    const auto post = [&ran] { QMetaObject::invokeMethod(qApp, [&ran] { ++ran; }, Qt::QueuedConnection); };
    for (int i = 0; i < 100; ++i) {
        post();
        clock.letWindowAnswer();
    }
    EXPECT_EQ(ran, 100) << "each call ran what was pending";
    EXPECT_EQ(blocked, 0) << "a call waited for more events";

    post();
    clock.waitBriefly();
    QObject::disconnect(watch);
    EXPECT_EQ(ran, 101);
    EXPECT_GT(blocked, 0) << "the timed wait spins instead of sleeping";
}

// Once the end has begun (exit called), every event loop returns at once. The timed wait still sleeps between its
// looks: a wait that goes on then (the start's loading runs to its end) takes its time instead of spinning, and
// leaves no timer per look behind.
TEST(RealClock, TheTimedWaitSleepsAlsoOnceTheEndHasBegun)
{
    Clock& clock = *seams().clock;
    qint64 took = -1;
    QTimer::singleShot(0, qApp, [&clock, &took] {
        QCoreApplication::exit(0);
        const qint64 start = clock.steadyMsecs();
        for (int i = 0; i < 10; ++i)
            clock.waitBriefly();
        took = clock.steadyMsecs() - start;
    });
    QCoreApplication::exec(); // lets the next test's loops run again once it returns
    EXPECT_GE(took, 50) << "the waits spun";
}
