#include "core/seams.h"

#include "core/xMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

namespace sonavi {

int Random::between(int low, int high)
{
    const int value = low + static_cast<int>((static_cast<double>(high) - low + 1) * next());
    return std::clamp(value, low, high);
}

namespace {

class RealDialogs final : public Dialogs {
public:
    QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        QMessageBox box(icon, title, text, buttons, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    QString messageWindow(QWidget* parent, const MessageWindowRequest& request) override
    {
        return xMessageBox::ShowMe(parent, request);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override
    {
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(defaultSuffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    QString inputText(QWidget* parent, const QString& title, const QString& prompt,
                      const QString& defaultText) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }
};

class RealClock final : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void idle() override { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }
};

class RealRandom final : public Random {
public:
    double next() override { return QRandomGenerator::global()->generateDouble(); }
};

class RealUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class RealProcesses final : public Processes {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override
    {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }
    int run(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output) override
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return -1;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

} // namespace

Seams& seams()
{
    static RealDialogs dialogs;
    static RealClock clock;
    static RealRandom random;
    static RealUrlOpener urls;
    static RealProcesses processes;
    static Seams current {&dialogs, &clock, &random, &urls, &processes};
    return current;
}

} // namespace sonavi
