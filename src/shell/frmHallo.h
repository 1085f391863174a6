#pragma once
// The splash window that the main window's loading shows while it works.

#include <QWidget>

class QLabel;

namespace sonavi {

// "Version " and the program's major, minor and revision numbers.
QString versionText();

class frmHallo : public QWidget {
    Q_OBJECT
public:
    explicit frmHallo(QWidget* parent = nullptr);

    QLabel* Picture1;
    QLabel* lblStatus;
    QLabel* lblVersion;
    QLabel* lblText;
};

} // namespace sonavi
