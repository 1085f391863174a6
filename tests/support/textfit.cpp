#include "support/textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QRegularExpression>

#include <optional>

namespace sonavi::test {

namespace {

struct TextfitInk {
    const QWidget* control;
    QRect rect; // in the parent's coordinates
};

QString plainCaption(const QString& text)
{
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return plain;
}

QSize textSize(const QWidget* w, const QString& text)
{
    const QFontMetrics fm(w->font());
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, fm.height() * int(lines.size())};
}

struct TextfitPlace {
    QRect room; // what the control leaves its text
    QRect ink;  // where the text is drawn, aligned in the room
};

// None for controls without a plain one-line text.
std::optional<TextfitPlace> textPlace(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return std::nullopt;
        const QSize size = textSize(w, label->text());
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        return TextfitPlace {room, QStyle::alignedRect(w->layoutDirection(), label->alignment(), size, room)};
    }
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->text().trimmed().isEmpty())
        return std::nullopt;
    const QSize size = textSize(w, plainCaption(button->text()));
    QRect room = w->rect();
    const QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w))
        room.setLeft(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                     + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w));
    else if (qobject_cast<const QRadioButton*>(w))
        room.setLeft(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                     + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w));
    else if (qobject_cast<const QPushButton*>(w))
        room.adjust(2, 1, -2, -1); // the button's frame
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    const Qt::Alignment centre = qobject_cast<const QPushButton*>(w) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    return TextfitPlace {room, QStyle::alignedRect(w->layoutDirection(), centre, size, room)};
}


// A sibling stacked above w hides it whole.
bool covered(const QWidget* w, const QWidget* root)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w == root)
        return false;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
        if (above && !above->isWindow() && above->isVisibleTo(root) && above->geometry().contains(w->geometry()))
            return true;
    }
    return false;
}

} // namespace

std::string clippedTexts(const QWidget* root)
{
    QStringList found;
    QList<TextfitInk> inks;
    QList<const QWidget*> controls {root};
    for (const QWidget* w : root->findChildren<QWidget*>())
        controls.append(w);
    for (const QWidget* w : controls) {
        if (!w->isVisibleTo(root) || covered(w, root))
            continue;
        const auto place = textPlace(w);
        if (!place)
            continue;
        const QRect& ink = place->ink;
        // A pixel of tolerance in height: fonts round their line height up.
        if (!place->room.contains(QRect(ink.left(), ink.top() + 1, ink.width(), std::max(1, ink.height() - 2))))
            found << QStringLiteral("%1 cut: \"%2\" (%3 %4 px: %5 px wide in %6)")
                         .arg(w->objectName(), plainCaption(w->property("text").toString()),
                              QFontInfo(w->font()).family())
                         .arg(QFontInfo(w->font()).pixelSize())
                         .arg(ink.width())
                         .arg(place->room.width());
        inks.append({w, ink.translated(w->pos()) & w->geometry()});
    }
    for (int i = 0; i < inks.size(); ++i)
        for (int k = i + 1; k < inks.size(); ++k)
            if (inks[i].control->parentWidget() == inks[k].control->parentWidget()
                && inks[i].rect.intersects(inks[k].rect))
                found << inks[i].control->objectName() + u'/' + inks[k].control->objectName();
    return found.join(QStringLiteral("; ")).toStdString();
}

} // namespace sonavi::test
