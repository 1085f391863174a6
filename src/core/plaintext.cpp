#include "core/plaintext.h"

#include <QTextDocument>

namespace sonavi {

QString plainToolTip(const QString& text)
{
    // Qt's tooltip takes its text as rich text exactly when this says so; "pre" keeps the lines and blanks as a
    // plain tooltip shows them.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString plainWindowTitle(const QString& text)
{
    // Qt shows each doubled mark as one mark.
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace sonavi
