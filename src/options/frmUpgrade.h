#pragma once
// The window "Sonavi Versionsabfrage": compares the installed version with the one the download server
// offers. Whatever UpdateMode names, its one working button runs only the version query; the main window
// takes no input while it is open.

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sonavi {

class VersionQuery;
struct Config;

class frmUpgrade : public QWidget {
    Q_OBJECT
public:
    // mainWindow is disabled while the window is open; the server is the one of the settings file.
    frmUpgrade(QWidget* mainWindow, const Config& settings);
    ~frmUpgrade() override;

    // Shows the one window for UpdateMode (left as it is when empty).
    static frmUpgrade* showWindow(QWidget* mainWindow, const Config& settings, const QString& UpdateMode = {});

    QLabel* lblStatus;
    QLabel* Label1;
    QPushButton* Command1; // the query
    QPushButton* Command2; // "&Upgrade", never enabled
    QLabel* lblProzent;
    QProgressBar* ProgressBar1;

    VersionQuery& query() const { return *query_; }
    void Command1_Click();

private:
    void answered(bool answered, const QByteArray& reply);
    void fitResult();

    QPointer<QWidget> mainWindow_;
    const Config& settings_;
    VersionQuery* query_;
    bool querying_ = false;
};

} // namespace sonavi
