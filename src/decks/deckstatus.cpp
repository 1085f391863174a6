#include "decks/deckstatus.h"

#include <QLabel>
#include <QPointer>

namespace sonavi {

namespace {

struct StatusLabel {
    QString text = QStringLiteral("bereit"); // the labels' design text
    QPointer<QLabel> label;
};

StatusLabel& status(int deck)
{
    static StatusLabel labels[2];
    return labels[deck == 2 ? 1 : 0];
}

} // namespace

QString DeckStatus(int deck) { return status(deck).text; }

void SetDeckStatus(int deck, const QString& text)
{
    StatusLabel& s = status(deck);
    if (s.text == text)
        return;
    s.text = text;
    if (s.label)
        s.label->setText(text);
    if (DeckStatusChanged)
        DeckStatusChanged(deck);
}

void AttachDeckStatusLabel(int deck, QLabel* label)
{
    StatusLabel& s = status(deck);
    s.label = label;
    if (label)
        label->setText(s.text);
}

} // namespace sonavi
