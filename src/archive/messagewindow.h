#pragma once
// The archive's questions through the program's own message window: the usual three buttons
// "Ja", "Nein", "Abbrechen" (or captions of the caller), each shown or hidden.

#include "core/seams.h"

namespace sonavi {

inline QString askMessageWindow(QWidget* parent, const QString& title, const QString& text, bool show0, bool show1,
                                bool show2, const QString& caption0 = QStringLiteral("Ja"),
                                const QString& caption1 = QStringLiteral("Nein"),
                                const QString& caption2 = QStringLiteral("Abbrechen"))
{
    MessageWindowRequest request;
    request.title = title;
    request.text = text;
    request.captions[0] = caption0;
    request.captions[1] = caption1;
    request.captions[2] = caption2;
    request.visible[0] = show0;
    request.visible[1] = show1;
    request.visible[2] = show2;
    return seams().dialogs->messageWindow(parent, request);
}

} // namespace sonavi
