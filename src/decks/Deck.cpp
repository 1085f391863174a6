#include "decks/Deck.h"

#include <QLabel>

namespace sonavi {

Deck::Deck(int number, QObject* parent)
    : QObject(parent)
    , number_(number)
{
    title_.deck = number;
}

void Deck::setLoaded(audio::Handle stream, const QString& path)
{
    stream_ = stream;
    path_ = path;
}

void Deck::setStatus(const QString& text)
{
    if (status_ == text)
        return;
    status_ = text;
    if (statusLabel_)
        statusLabel_->setText(text);
    // What the new state sets off comes first; the plain announcement after it sees its effects.
    if (isPlaying())
        emit titleStarted(title_);
    else
        emit leftPlay(number_);
    emit stateChanged(number_);
}

void Deck::attachStatusLabel(QLabel* label)
{
    statusLabel_ = label;
    if (label)
        label->setText(status_);
}

bool Deck::isPlaying() const { return status_ == QLatin1String("play") && !(number_ == 2 && audioCd_); }

void Deck::setTitle(const StartedTitle& title)
{
    title_ = title;
    title_.deck = number_;
}

void Deck::setRemainingTime(const QString& text)
{
    if (remainingTime_ == text)
        return;
    remainingTime_ = text;
    emit remainingTimeChanged(number_, text);
}

} // namespace sonavi
