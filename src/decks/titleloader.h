#pragma once
// A title's file work beside the window: its tags (read by a tag session of the load's own) and its opened
// sound are made on a worker and handed to the window queued, so that a slow or hostile file costs a worker,
// never the window. A newer load for a deck supersedes the older one, whose result is dropped and freed.
// A load first looks at its file, for as long as that takes: a share whose server sleeps holds the look, and the
// title loads once the file answers. Only the read after the look has a deadline.

#include "core/seams.h"
#include "decks/Deck.h"
#include "platform/audio/openbeside.h"

#include <QObject>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace sonavi {

class clsAudioGenie;

// What a title's load made.
struct LoadedTitle {
    StartedTitle title; // the load's request, with the values of the file's tags
    // The title and artist the file's tags hold (the Vorbis comment's, else the ID3v1 tag's).
    QString tagTitle;
    QString tagArtist;
    // The session that read the file; it becomes the program's tag access when the title starts, and so
    // holds the file for the cover. nullptr when the load did not answer in time.
    std::shared_ptr<clsAudioGenie> tags;
    std::unique_ptr<audio::Decoder> sound; // nullptr: the file will not play
    bool paused = false; // the deck's Pause came while it loaded: it is to stand paused at its start
    // The read gave up at its deadline: nothing is known of the file, and no title started from it.
    bool late() const { return !tags; }
};

// The load's work, on the calling thread: request's file read by a tag session of its own and opened by
// open.
LoadedTitle readTitle(const StartedTitle& request, const audio::DecoderOpen& open);

class TitleLoader : public QObject {
    Q_OBJECT
public:
    explicit TitleLoader(QObject* parent = nullptr);

    // What opens a title's sound, and how long a load is waited for before its file counts as one that
    // will not play.
    void setOpen(audio::DecoderOpen open, std::chrono::milliseconds deadline = audio::kOpenDeadline);

    // Looks at request.path and then loads it for deck request.deck beside the window; done gets what the load
    // made on this object's thread, unless a newer load for the deck came first. A read past the deadline gives
    // the request with no tags and no sound (late).
    void load(const StartedTitle& request, std::function<void(LoadedTitle)> done);
    // Looks at a row's path for deck beside the window before its load: done gets the look on this object's
    // thread, unless a newer load or look for the deck came first. Until it answers it counts as a load.
    void look(int deck, const QString& path, std::function<void(PathLook)> done);
    // The loads that have not answered yet will start nothing.
    void cancel();
    // The deck's Stop: the loads and looks for the deck that have not answered yet start nothing.
    void drop(int deck);
    // The deck's Pause while a load or look for it has not answered: the title that answer leads to (also through
    // the loads and looks asked for while it is handed on) stands paused at its start. A load or look asked for
    // anew, or Stop, ends the hold. takePause ends it too: true when it was held.
    void holdPause(int deck) { paused_[index(deck)] = true; }
    bool takePause(int deck) { return std::exchange(paused_[index(deck)], false); }
    // A load for the deck, or any load, has not answered yet.
    bool loading(int deck) const { return pending_[index(deck)] > 0; }
    bool busy() const { return loading(1) || loading(2); }

signals:
    // A load answered and its result went to its receiver (or was dropped, superseded).
    void answered();

private:
    static std::size_t index(int deck) { return deck == 2 ? 2 : 1; }
    // A new number for a load or look for deck.
    quint64 ask(std::size_t deck);
    // Hands an answer for deck on: what it asks for meanwhile goes on from it.
    void handOn(std::size_t deck, const std::function<void()>& done);
    // The read of load number for deck, once its file has answered the look.
    void read(const StartedTitle& request, std::size_t deck, quint64 number, std::function<void(LoadedTitle)> done);

    audio::DecoderOpen open_ = audio::openDecoderToPlay;
    std::chrono::milliseconds deadline_ = audio::kOpenDeadline;
    std::array<quint64, 3> latest_ {};
    std::array<int, 3> pending_ {};
    std::array<bool, 3> paused_ {};
    std::array<bool, 3> answering_ {};
};

} // namespace sonavi
