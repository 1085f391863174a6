#pragma once
// The control's about window: name, what it does, a web address, and "OK".

#include <QDialog>

namespace discwright {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

} // namespace discwright
