/*
 * Drives one engine stream per deck and keeps two states beside it: what was last done with the
 * stream, and the play state shown to the user. Loading frees the old stream, takes the new handle
 * and announces it; starting, pausing and seeking then act on that handle. Changes are stored
 * before their signal goes out, so receivers that ask the deck back see the new values. Whether an
 * audio CD plays is asked of the set each time, not kept here.
 */
#include "decks/Deck.h"

#include "core/rounding.h"
#include "decks/DeckSet.h"
#include "decks/deckengine.h"
#include "decks/enginewrappers.h"
#include "platform/audio/decoder.h"

#include <QLabel>

namespace sonavi {

namespace {

// Halves go to the even second: 2.5 gives 2, 3.5 gives 4.
qint32 roundedSeconds(audio::Handle stream, qint64 bytes)
{
    // Only the low 32 bits of a byte count travel.
    return static_cast<qint32>(roundHalfEven(ChannelBytes2Seconds(stream, static_cast<qint32>(bytes))));
}

} // namespace

Deck::Deck(int number, DeckSet& set)
    : number_(number)
    , set_(set)
{
    title_.deck = number;
}

audio::Handle Deck::load(const QString& path)
{
    audio::StreamFree(stream_);
    return takeStream(path, audio::StreamCreateFile(false, path, 0, 0, 0));
}

audio::Handle Deck::load(const QString& path, std::unique_ptr<audio::Decoder> sound)
{
    audio::StreamFree(stream_);
    return takeStream(path, audio::StreamCreateDecoder(std::move(sound), 0));
}

// The caller has already freed the old stream. Handle and path are stored even when the handle is
// 0, and loaded is emitted then too.
audio::Handle Deck::takeStream(const QString& path, audio::Handle stream)
{
    stream_ = stream;
    path_ = path;
    equipWithEffects(set_, stream_);
    // A file that will not play shows nothing of the title before it.
    if (!stream_)
        resetClock(QStringLiteral("00:00/00:00"));
    emit loaded(number_);
    return stream_;
}

void Deck::start()
{
    // The start is announced before the stream sounds.
    announcePlay();
    streamState_ = audio::StreamPlay(stream_, false, audio::kLoop) ? StreamState::Playing : StreamState::Stopped;
}

void Deck::startPaused()
{
    // The volume is read before muting and put back only after the pause; restored earlier, the
    // start could be heard.
    int volume = 0;
    audio::ChannelGetAttributes(stream_, nullptr, &volume, nullptr);
    setVolume(0);
    const bool started = audio::StreamPlay(stream_, false, audio::kLoop);
    audio::ChannelPause(stream_);
    setVolume(volume);
    streamState_ = started ? StreamState::Paused : StreamState::Stopped;
    // The clock ticks for a playing deck only: without this it would go on showing the title before.
    if (started)
        showTime();
}

void Deck::pause()
{
    audio::ChannelPause(stream_);
    streamState_ = StreamState::Paused;
}

void Deck::stop()
{
    audio::ChannelPause(stream_);
    streamState_ = StreamState::Stopped;
}

void Deck::resume()
{
    audio::ChannelResume(stream_);
    streamState_ = StreamState::Playing;
}

void Deck::freeStream() { audio::StreamFree(stream_); }

// Unlike freeStream alone, this also forgets the handle. The values are cleared before
// startFailed, so its receivers find an empty title; path_ keeps the file that failed.
void Deck::failStart()
{
    setState(PlayState::Failed);
    stop();
    freeStream();
    stream_ = 0;
    title_ = StartedTitle {};
    title_.deck = number_;
    resetClock(QStringLiteral("00:00/00:00"));
    emit startFailed(number_);
}

void Deck::setVolume(int volume)
{
    audio::ChannelSetAttributes(stream_, audio::kLeaveRate, volume, audio::kLeavePan);
}

bool Deck::sounds() const
{
    const int active = audio::ChannelIsActive(stream_);
    return active == audio::kActivePlaying || active == audio::kActiveStalled;
}

qint32 Deck::positionSeconds() const { return roundedSeconds(stream_, audio::ChannelGetPosition(stream_)); }

qint32 Deck::positionMinutes() const { return positionSeconds() / 60; }

qint32 Deck::positionSecondsPart() const
{
    // At 125 seconds the minutes are 2 and this part 5. For -1 the division already gives 0
    // minutes, but % would give -1 here, hence the test.
    const qint32 s = positionSeconds();
    return s < 0 ? 0 : s % 60;
}

qint32 Deck::lengthSeconds() const { return roundedSeconds(stream_, audio::StreamGetLength(stream_)); }

bool Deck::wentRound() const { return audio::ChannelGetEndCount(stream_) > 0; }

void Deck::seekPercent(int percent)
{
    // 50 percent of 245 seconds: 12250 / 100 = 122.5, rounded to the even 122, then turned into
    // bytes.
    const qint32 product = lengthSeconds() * static_cast<qint16>(percent);
    const auto seconds = static_cast<float>(roundHalfEven(product / 100.0));
    const qint64 bytes = audio::ChannelSeconds2Bytes(stream_, seconds);
    ChannelSetPosition(stream_, static_cast<qint32>(bytes));
}

void Deck::fetchSpectrum() { audio::ChannelGetData(stream_, spectrum_.data(), audio::kDataFft512); }

void Deck::setState(PlayState state)
{
    // Setting the same state again emits nothing, which is why announcePlay takes a detour.
    if (state_ == state)
        return;
    state_ = state;
    if (statusLabel_)
        statusLabel_->setText(status());
    // What the new state sets off comes first; the plain announcement after it sees its effects.
    if (isPlaying())
        emit playing(title_);
    else
        emit stopped(number_);
    emit stateChanged(number_);
}

// On a deck already playing, receivers get stopped for Starting first, then playing, each followed
// by stateChanged.
void Deck::announcePlay()
{
    setState(PlayState::Starting);
    setState(PlayState::Playing);
}

void Deck::attachStatusLabel(QLabel* label)
{
    // Filled at once, since setState writes the label only on a change. The QPointer turns null
    // when the label is destroyed, so a deck may outlive it.
    statusLabel_ = label;
    if (label)
        label->setText(status());
}

bool Deck::isPlaying() const { return state_ == PlayState::Playing && !playsAudioCd(); }

bool Deck::playsAudioCd() const { return number_ == 2 && set_.audioCd().on(); }

audio::Handle Deck::cdStream() const { return number_ == 2 ? set_.audioCd().stream() : 0; }

void Deck::setTitle(const StartedTitle& title)
{
    title_ = title;
    // The deck's own number wins over the one handed in, so the signals that carry title_ name the
    // right deck.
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
