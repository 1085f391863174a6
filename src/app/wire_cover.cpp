#include "app/wiring.h"

#include "app/Form1.h"
#include "core/program.h"
#include "decks/DeckSet.h"
#include "decks/titlestart.h"
#include "platform/desktop/passwordcheck.h"
#include "playlists/PlaylistControls.h"
#include "platform/desktop/screensaverinhibit.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "core/openwindow.h"
#include "shell/coverpicture.h"
#include "shell/frmBildschirmschoner.h"

#include <QAction>

namespace sonavi {

namespace {

// The screensaver window with what it needs from the desktop, made at its first use and kept until the
// main window goes; the inhibition it may hold is given back then.
class ScreensaverHost : public QObject {
public:
    ScreensaverHost(Form1& form, CoverPicture& cover)
        : QObject(&form), form_(form), cover_(cover), inhibitor_(bus_),
          passwordCheck_(ProgramFolder() + QStringLiteral("/pam.d")), source_(form.deckSet())
    {
    }
    ~ScreensaverHost() override { delete window_.get(); }

    frmBildschirmschoner& window()
    {
        return *window_.ensure([this] {
            return new frmBildschirmschoner(form_.settings(), source_, inhibitor_, passwordCheck_,
                                            [cover = &cover_] { return cover->picture(); }, &form_);
        });
    }
    // The whole screen, in front.
    void open()
    {
        frmBildschirmschoner& w = window();
        w.showFullScreen();
        w.raise();
        w.activateWindow();
    }

private:
    Form1& form_;
    CoverPicture& cover_;
    platform::desktop::QtSessionBus bus_;
    platform::desktop::ScreenSaverInhibitor inhibitor_;
    platform::desktop::PamPasswordCheck passwordCheck_;
    DeckScreensaverSource source_;
    OpenWindow<frmBildschirmschoner> window_;
};

} // namespace

CoverPicture* wireCover(Form1& form)
{
    MenuControls& menus = *form.menuControls();
    DeckSet& decks = form.deckSet();
    auto* cover = new CoverPicture(form.settings(), form.shellControls()->imgV2, &form);
    auto* screensaver = new ScreensaverHost(form, *cover);

    // A title started: the cover window's caption, its cover, and the screensaver (loaded hidden at the
    // first start) takes the cover along and shows the title, as far as the start asks for them.
    for (int n = 1; n <= 2; ++n)
        QObject::connect(&decks.deck(n), &Deck::titleStarted, cover,
                         [&decks, cover, screensaver](const StartedTitle& title) {
                             const StartEffects effects = startEffects(decks, title);
                             cover->setCaption(effects.coverCaption);
                             if (effects.cover) {
                                 cover->updatePictures(title.deck);
                                 screensaver->window().setCover(cover->picture());
                             }
                             if (effects.screensaverText)
                                 screensaver->window().setNowPlaying(*effects.screensaverText);
                         });
    // A failed start shows no cover of the title its deck played before.
    for (int n = 1; n <= 2; ++n)
        QObject::connect(&decks.deck(n), &Deck::startFailed, cover, [cover, screensaver](int deck) {
            if (cover->dropCoverOf(deck))
                screensaver->window().setCover(cover->picture());
        });
    // A double click on a playlist row names the row's artist before the start.
    QObject::connect(form.playlistControls(), &PlaylistControls::setCoverCaption, cover, &CoverPicture::setCaption);

    QObject::connect(cover, &CoverPicture::popupAsked, &menus, &MenuControls::popUpCoverMenu);
    QObject::connect(menus.BildKopieren, &QAction::triggered, cover, &CoverPicture::BildKopieren_Click);
    QObject::connect(menus.BildSpeichern, &QAction::triggered, cover, &CoverPicture::BildSpeichern_Click);
    QObject::connect(menus.Bildschirmschoner, &QAction::triggered, screensaver, [screensaver] { screensaver->open(); });
    for (QAction* item : {menus.BildKopieren, menus.BildSpeichern, menus.Bildschirmschoner})
        menus.markBuilt(item);
    return cover;
}

} // namespace sonavi
