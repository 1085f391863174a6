/*
 * Converts between the digits of MetaStatus, the list positions chosen in four boxes and the
 * preview text. All of it rests on the item order in nowPlayingItems, where the leading empty item
 * shifts boxes 2 to 4 by one: "0200" means Interpret in box 1 and Titel in box 2, and previews as
 * "Interpret - Titel".
 */
#include "options/nowplayingline.h"

namespace sonavi {

namespace {

const QString kAlternativeItem = QStringLiteral("Alternativtext");

QString nowPlayingItem(int box, int index)
{
    const QStringList items = nowPlayingItems(box);
    return index >= 0 && index < items.size() ? items[index] : QString();
}

} // namespace

QStringList nowPlayingItems(int box)
{
    QStringList items {QStringLiteral("Interpret"), QStringLiteral("Titel"), QStringLiteral("Album"),
                       QStringLiteral("Jahr"), kAlternativeItem};
    if (box > 1)
        items.prepend(QString());
    return items;
}

NowPlayingChoices nowPlayingChoices(const QString& MetaStatus)
{
    NowPlayingChoices choices {-1, -1, -1, -1};
    for (int k = 0; k < 4 && k < MetaStatus.size(); ++k) {
        const QChar c = MetaStatus.at(k);
        const int index = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
        // "5" is Alternativtext in boxes 2 to 4 but lies past the five items of box 1, which then
        // keeps -1.
        if (index < nowPlayingItems(k + 1).size())
            choices[static_cast<size_t>(k)] = index;
    }
    return choices;
}

QString nowPlayingStatus(const NowPlayingChoices& choices)
{
    QString status;
    // A box 1 without a choice is thus read back as Interpret, its item 0.
    for (int index : choices)
        status += QString::number(index < 0 ? 0 : index);
    return status;
}

QString nowPlayingPreview(const NowPlayingChoices& choices, const QString& alternative)
{
    const auto field = [&](int box) {
        const QString item = nowPlayingItem(box, choices[static_cast<size_t>(box - 1)]);
        return item == kAlternativeItem ? alternative : item;
    };
    QString preview = field(1);
    // The item is tested, not its text: a chosen Alternativtext with an empty alternative still
    // adds its " - ".
    for (int box = 2; box <= 4; ++box)
        if (!nowPlayingItem(box, choices[static_cast<size_t>(box - 1)]).isEmpty())
            preview += QStringLiteral(" - ") + field(box);
    return preview;
}

} // namespace sonavi
