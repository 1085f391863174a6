#pragma once
// One row of the keyboard-help panel: a picture of frmSteuerElemente.imgMenue and its text.

#include <QList>
#include <QString>

namespace sonavi {

struct KeyHelpRow {
    int picture;
    QString text;
};

} // namespace sonavi
