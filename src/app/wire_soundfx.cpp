/*
 * Wires the equalizer, the microphone window and the headphone window to the mixer, the decks and
 * the settings. The equalizer's values live in one EqualizerState, which is loaded on first need,
 * passes changes on to the decks and is stored when the form frees its effects. The windows are
 * made on request, and their signals write back to the settings or lock and unlock the controls
 * around them. Nothing is wired without a mixer, and the headphone part also needs the scan
 * controls.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "app/MenuControls.h"
#include "app/openwindows.h"
#include "archive/archivepane.h"
#include "archive/archiveview.h"
#include "core/config.h"
#include "core/filenumber.h"
#include "core/rounding.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/ScanControls.h"
#include "decks/deckengine.h"
#include "decks/titlestart.h"
#include "playlists/Playlist.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "soundtools/equalizer.h"
#include "soundtools/frmFXtest.h"
#include "soundtools/frmKopfhoerer.h"
#include "soundtools/frmMikro.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace sonavi {

namespace {

// Reads a level kept as text, with 0 and 100 as the limits given to fileNumber. When that yields
// no number the fallback counts: 80 for the microphone and 50 for the ducking in wireMicrophone.
// The cast drops any fraction.
int talkOverLevel(const QString& stored, int fallback)
{
    return int(fileNumber(stored, 0, 100).value_or(fallback));
}

// The state is a child of the form and is captured as a plain pointer by the lambdas below, so it
// has to live as long as their connections.
void wireEqualizer(Form1& form, MenuControls& menus, MixerControls& mixer)
{
    DeckSet& decks = form.deckSet();
    auto* state = new EqualizerState(form.settings(), &form);
    // EqApplyBand gets just the band's number, so the new value must be put into the decks first;
    // in the reverse order the band would be applied without it.
    QObject::connect(state, &EqualizerState::valueChanged, &form, [&decks](int band, int value) {
        decks.setEqSliderValue(band, value);
        EqApplyBand(decks, qint16(band));
    });
    QObject::connect(state, &EqualizerState::switched, &form,
                     [&form](bool on) { form.settings().EqStatus = on ? EqualizerSwitch::On : EqualizerSwitch::Off; });
    QObject::connect(state, &EqualizerState::switched, &menus, &MenuControls::showEqualizerSwitch);
    QObject::connect(state, &EqualizerState::switched, &mixer, &MixerControls::showEqualizerSwitch);
    // Until the equalizer has read its values the decks read the stored ones themselves.
    QObject::connect(state, &EqualizerState::loaded, &form, [state, &decks] {
        // Hands over the whole set of bands, 0 to kBands - 1, once the state has read them; later
        // changes arrive singly through valueChanged.
        for (int band = 0; band < EqualizerState::kBands; ++band)
            decks.setEqSliderValue(band, state->value(band));
    });
    // Both decks feed the same state; the title itself says which deck it started on.
    for (int deck : {1, 2})
        QObject::connect(&decks.deck(deck), &Deck::titleStarted, state,
                         [state, &decks](const StartedTitle& title) {
                             // startEffects runs for each started title, whatever it answers; its
                             // result then decides whether the equalizer has anything to do with
                             // this title.
                             if (!startEffects(decks, title).equalizerTitle)
                                 return;
                             // Loading comes before the title is reported, so that titleStarted
                             // works on read values. A session whose titles never need the
                             // equalizer, and whose window stays shut, does not load it here.
                             state->loadOnce();
                             state->titleStarted(title.deck, title.path);
                         });

    // The state is loaded before the window is made, because frmFXtest is built on it by reference
    // and would otherwise start from values not yet read.
    QObject::connect(&mixer, &MixerControls::showEqualizerWindow, &form, [&form, &decks, state] {
        state->loadOnce();
        form.windows().equalizer.open([&form, &decks, state] {
            auto* window = new frmFXtest(*state, &form);
            QObject::connect(window, &frmFXtest::reloadRequested, &form,
                             [&decks](int deck, const QString& path) { reloadForEqualizer(decks, deck, path); });
            return window;
        });
    });
    // By its name and use the store depends on a load: values that were never read must not
    // replace the stored ones.
    QObject::connect(&form, &Form1::freeEffects, state, &EqualizerState::storeIfLoaded);
    menus.markBuilt(menus.Equalizer);
}

void wireMicrophone(Form1& form, MixerControls& mixer)
{
    // The levels are read from the settings when the window is made, and each change is written
    // back as text. A move to 65 is kept as "65", which talkOverLevel turns into 65 for the next
    // window.
    QObject::connect(&mixer, &MixerControls::showMicrophoneWindow, &form, [&form] {
        form.windows().microphone.show([&form] {
            auto* window = new frmMikro(talkOverLevel(form.settings().MicLevel, 80),
                                        talkOverLevel(form.settings().DuckingLevel, 50), &form);
            QObject::connect(window, &frmMikro::micLevelChanged, &form,
                             [&form](int percent) { form.settings().MicLevel = QString::number(percent); });
            QObject::connect(window, &frmMikro::duckingLevelChanged, &form,
                             [&form](int percent) { form.settings().DuckingLevel = QString::number(percent); });
            return window;
        });
    });
}

// What the headphone window plays: the archive's current record, or the selected row of a playlist with
// its cue and its place on the screen.
HeadphoneTitle headphoneTitle(Form1& form, int source, const QString& title, const QString& artist)
{
    // Fields that cannot be filled keep their defaults: without an archive pane or a playlist view
    // the caller still gets source, title and artist, but no path.
    HeadphoneTitle t;
    t.source = source;
    t.title = title;
    t.artist = artist;
    // Source 0 is the archive and leaves cue and row unset; other numbers are looked up as
    // playlists.
    if (source == 0) {
        if (ArchivePane* archive = form.archivePane())
            t.path = archive->Data1->value(Field::Pfad);
        return t;
    }
    PlaylistControls* playlists = form.playlistControls();
    const PlaylistView* view = playlists ? playlists->list(source) : nullptr;
    if (!view)
        return t;
    const int row = view->selectedRow();
    t.path = view->playlist().path(row);
    t.cue = view->playlist().subItem(row, SubCue);
    const QRect rect = view->rowRect(row);
    // The row is mapped from the viewport to screen coordinates to match the frame's bottom edge.
    // QRect::bottom() is the last line inside: a frame at y 100 with height 800 gives 899.
    t.row = QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    t.screenBottom = form.frameGeometry().bottom();
    return t;
}

// Closing has several triggers (the scan controls, a title starting on either deck, the freeing of
// the effects), and all of them share one lambda. It holds the OpenWindow by reference, so that
// must live in form.windows() as long as the connections do.
void wireHeadphones(Form1& form, MixerControls& mixer)
{
    ScanControls& scan = *form.scanControls();
    PlaylistControls* playlists = form.playlistControls();
    OpenWindow<frmKopfhoerer>& window = form.windows().headphones;
    // Each opening's window goes on from the last one's play state.
    auto playState = std::make_shared<HeadphonePlayState>();
    const auto close = [&window] { window.close(); };
    QObject::connect(&scan, &ScanControls::closeHeadphoneWindow, &form, close);
    for (int deck : {1, 2})
        QObject::connect(&form.deckSet().deck(deck), &Deck::titleStarting, &form, close);
    QObject::connect(&form, &Form1::freeEffects, &form, close);

    // Connected before the opening lambda on the same signal, so the playlists are locked first
    // and the window is shown after that. The window's closed signal takes the lock off again.
    if (playlists)
        QObject::connect(&scan, &ScanControls::showHeadphoneWindow, playlists, &PlaylistControls::lockForHeadphones);
    QObject::connect(&scan, &ScanControls::showHeadphoneWindow, &form,
                     [&form, &mixer, &scan, playlists, &window, playState](int source, const QString& title,
                                                                const QString& artist) {
                         // The factory makes the connections together with the window, so a window
                         // that is still loaded is reused without being connected a second time.
                         // The shared pointer is captured by value, which keeps the play state
                         // alive between two windows.
                         frmKopfhoerer* opened = window.ensure([&form, &mixer, &scan, playlists, playState] {
                             const Config& settings = form.settings();
                             // The devices go in as a pair, the headphone device first and the
                             // playback device second.
                             auto* made = new frmKopfhoerer({settings.HeadphoneDevice, settings.PlaybackDevice},
                                                            settings, &form);
                             made->sharePlayState(playState);
                             QObject::connect(made, &frmKopfhoerer::mainControlsLocked, &mixer,
                                              &MixerControls::setLocked);
                             if (playlists) {
                                 QObject::connect(made, &frmKopfhoerer::cueChanged, playlists,
                                                  &PlaylistControls::setSelectedCue);
                                 QObject::connect(made, &frmKopfhoerer::closed, playlists,
                                                  &PlaylistControls::unlockFromHeadphones);
                             }
                             QObject::connect(made, &frmKopfhoerer::closed, &scan,
                                              &ScanControls::headphoneWindowClosed);
                             return made;
                         });
                         // The title first: a new window places itself by it before it shows.
                         opened->showTitle(headphoneTitle(form, source, title, artist));
                         window.show();
                     });
}

} // namespace

// The menus are taken as present, while the mixer and the scan controls are tested. A missing
// mixer ends the wiring here, before the equalizer's menu item is marked as built.
void wireSoundFx(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    MixerControls* mixer = form.mixerControls();
    if (!mixer)
        return;
    wireEqualizer(form, menus, *mixer);
    wireMicrophone(form, *mixer);
    if (form.scanControls())
        wireHeadphones(form, *mixer);
}

} // namespace sonavi
