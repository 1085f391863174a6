#include "app/wiring.h"

#include "app/Form1.h"
#include "archive/archivepane.h"
#include "core/statefiles.h"
#include "decks/DeckControls.h"
#include "decks/TransportControls.h"
#include "decks/DeckSet.h"
#include "decks/MixerControls.h"
#include "decks/deckstatus.h"
#include "decks/titlestart.h"
#include "decks/transport.h"
#include "playlists/PlaylistControls.h"
#include "playlists/mixswitches.h"
#include "look/menupictures.h"

#include <QSlider>
#include <QLabel>
#include <QPushButton>

namespace sonavi {

namespace {

bool isDeck(int deck)
{
    return deck == 1 || deck == 2;
}

// The mix switches as the decks hold them today: the automatic mix in the decks' mix, continuous play in
// the loaded window state.
class MainWindowSwitches final : public MixSwitches {
public:
    bool autoDjOn() const override { return deckMix().autoMixOn(); }
    bool continuousPlay() const override { return isContinuousPlayOn(CurrentWindowState); }
    bool preListening() const override { return deckMix().PlayMode == QLatin1String("Probehoeren"); }
};

} // namespace

void wirePlaylists(Form1& form)
{
    PlaylistControls& playlists = *form.playlistControls();
    DeckControls& decks = *form.deckControls();
    TransportControls& transport = *form.transportControls();
    static const MainWindowSwitches switches;
    playlists.mixSwitches = &switches;
    playlists.archivePane = form.archivePane();

    QObject::connect(&playlists, &PlaylistControls::PlaySelected, &form, [&decks](int deck) {
        if (isDeck(deck))
            PlaySelected(decks, static_cast<qint16>(deck));
    });
    QObject::connect(&playlists, &PlaylistControls::showFileNotFound, &form, [&decks](int deck) {
        if (!isDeck(deck))
            return;
        setCaption(decks.LSong[deck], QString());
        setCaption(decks.LArtist[deck], QStringLiteral("Datei nicht gefunden"));
    });
    QObject::connect(&playlists, &PlaylistControls::startTitleAnimation, &form, [&decks](int deck) {
        if (!isDeck(deck))
            return;
        decks.analyzer[deck]->setVisible(true);
        emit sonavi::decks().startTitleAnimation(deck);
    });
    QObject::connect(&playlists, &PlaylistControls::enablePlayer1PauseAndNext, &form,
                     [&transport] { transport.enablePlayer1PauseAndNext(); });
    QObject::connect(&playlists, &PlaylistControls::resetMuteButtonColours, &form,
                     [&transport] { transport.resetMuteButtonColours(); });
    QObject::connect(&playlists, &PlaylistControls::setCueButton, &form,
                     [&transport](int deck, bool enabled, const std::optional<QString>& toolTip) {
                         if (!isDeck(deck))
                             return;
                         transport.Command7[deck]->setEnabled(enabled);
                         if (toolTip)
                             transport.Command7[deck]->setToolTip(*toolTip);
                     });
    QObject::connect(&playlists, &PlaylistControls::setDeckStatus, &form, [](int deck, const QString& text) {
        if (isDeck(deck))
            SetDeckStatus(deck, text);
    });
    QObject::connect(&playlists, &PlaylistControls::enterPressed, &form, [&transport](int deck) {
        if (isDeck(deck))
            cmdPlay_Click(transport, deck);
    });
    QObject::connect(&playlists, &PlaylistControls::focusMasterVolume, &form, [&form] {
        if (MixerControls* mixer = form.mixerControls())
            mixer->hscroll1->setFocus();
    });
    QObject::connect(&playlists, &PlaylistControls::setCoverCaption, &form,
                     [](const QString& caption) { emit sonavi::decks().setCoverCaption(caption); });
    QObject::connect(&playlists, &PlaylistControls::SetMenuBitmaps, &form,
                     [&form](const QString& popupMenuName) { SetMenuBitmaps(&form, popupMenuName); });
}

} // namespace sonavi
