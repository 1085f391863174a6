#pragma once
// The about box: the program's name, the maker's home page and mail address (each opens on a click), the
// version and a fixed line. A click anywhere else or any key closes it.

#include <QWidget>

class QLabel;

namespace sonavi {

class frmInfo : public QWidget {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* parent = nullptr);

    QLabel* Label1; // "Sonavi"
    QLabel* Label2; // home page
    QLabel* Label6; // mail address
    QLabel* Label5; // version
    QLabel* Label4; // fixed line

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace sonavi
