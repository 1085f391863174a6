#pragma once
// The start window: fixes the data folder and lets the user choose the full program or the playback console.

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace sonavi {

struct Config;

// Width of the primary screen in pixels (0 without a screen).
int GetScreenWidth();

// The console program, relative to the program folder.
QString consoleProgramPath(const QString& programFolder);

// Why the playback console cannot be offered, or "" when it can.
QString ConsoleRefusalReason(int screenWidthPx, const QString& programFolder, const QString& dataFolder);

class frmStart : public QWidget {
    Q_OBJECT
public:
    frmStart(const QString& programFolder, Config& settings, QWidget* parent = nullptr);

    // "Weiter".
    void MyButton1_Click();

    // Width of the primary screen in pixels, taken when the window loads.
    int ScreenWidthPx = 0;

private:
    void Form_Load();
    QLabel* descriptionLabel(const QString& name, const QString& text, const QRect& geometry);

    QString programFolder_;
    Config& settings_;
    QRadioButton* Option1_;
    QRadioButton* Option2_;
    QLabel* Label1_;
    QLabel* Label2_;
    QLabel* Label19_;
    QPushButton* MyButton1_;
};

} // namespace sonavi
