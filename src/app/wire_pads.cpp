/*
 * Connects one SamplePads object to the main window, the keyboard and the pad windows. wirePads
 * makes the pads and joins them to the decks, the scheduled-play runner and the keyboard control,
 * then gives them to a PadWindows, which makes the sampler, the pad editor and the recorder when
 * they are asked for. Presses from the sampler and from the keys carry the crossfader of the deck
 * mix as it stands at that moment. The runner and the keyboard control are looked up among the
 * form's children, so both must exist before wirePads runs; one that is not found is left
 * unconnected.
 */
#include "app/wiring.h"

#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "app/openwindows.h"
#include "app/keyboardcontrol.h"
#include "automation/terminplayrunner.h"
#include "core/config.h"
#include "core/openwindow.h"
#include "core/twips.h"
#include "core/windowplace.h"
#include "decks/DeckSet.h"
#include "soundtools/frmRecTest.h"
#include "soundtools/frmSample.h"
#include "soundtools/frmSampleEinstellungen.h"
#include "soundtools/samplepads.h"

#include <QAction>

namespace sonavi {

namespace wirepads {

// The sampler window, its pad editor and the keyboard pads over one SamplePads.
class PadWindows : public QObject {
public:
    // The form is the QObject parent and deletes this object with itself. Both references must
    // stay valid until then, because the connected lambdas go on using them.
    PadWindows(Form1& form, SamplePads& pads) : QObject(&form), form_(form), pads_(pads) {}

    // The sampler over the cover picture, made when it is not loaded.
    frmSample& sampler()
    {
        return *sampler_.ensure([this] { return makeSampler(); });
    }

    void showSampler()
    {
        sampler_.show([this] { return makeSampler(); });
        // The menu is told of the shown sampler here and of its end by the destroyed connection in
        // makeSampler, so closeSampler does not have to tell it.
        form_.menuControls()->showSamplerShown(true);
    }

    void closeSampler() { sampler_.close(); }

    // "Sampler anzeigen" chosen: shows the sampler when the click marked the item, else closes it.
    void setSamplerShown(bool shown)
    {
        if (shown)
            showSampler();
        else
            closeSampler();
    }

    void showEditor()
    {
        editor_.open([this] {
            auto* editor = new frmSampleEinstellungen(pads_, &form_);
            QObject::connect(editor, &frmSampleEinstellungen::closed, this, [this] {
                // Closing at the program's end writes the file and shows nothing.
                if (form_.settings().ShutdownPending)
                    return;
                // The pads are refreshed before the window is shown, so it comes up with what the
                // editor left. sampler() makes the window first if none is loaded.
                sampler().refreshPads();
                showSampler();
            });
            return editor;
        });
    }

    void showRecorder()
    {
        recorder_.open([this] {
            // The result can be null; then nothing is moved and the null is passed on. With the
            // form at x 100 and 1000 wide, a recorder 300 wide gets x = 100 + 500 - 150 = 450.
            frmRecTest* recorder = frmRecTest::open(&form_, form_.settings(), {}, form_.windows().recorderDevices);
            // Centred over the main window's width, 4750 twips from the top of the screen.
            if (recorder)
                moveFrame(*recorder, QPoint(form_.x() + form_.width() / 2 - recorder->width() / 2, twipsToPixels(4750)));
            return recorder;
        });
    }

private:
    frmSample* makeSampler()
    {
        auto* sampler = new frmSample(pads_, &form_);
        // The crossfader is read inside the lambda, at the press, so a pad follows a crossfader
        // moved after the sampler was made.
        QObject::connect(sampler, &frmSample::padPressed, &pads_,
                         [this](int pad) { pads_.press(pad, form_.deckSet().mix().crossfader()); });
        QObject::connect(sampler, &frmSample::padReleased, &pads_,
                         [this] { pads_.release(form_.deckSet().mix().crossfader()); });
        QObject::connect(sampler, &frmSample::editorRequested, this, &PadWindows::showEditor);
        QObject::connect(sampler, &QObject::destroyed, this,
                         [this] { form_.menuControls()->showSamplerShown(false); });
        // The layout must know the new window and its frame before Form1_Resize runs, or this pass
        // would lay out the main window without it.
        form_.shellControls()->setSamplerWindow(sampler, sampler->Frame1);
        Form1_Resize(form_.mainControls());
        return sampler;
    }

    Form1& form_;
    SamplePads& pads_;
    OpenWindow<frmSample> sampler_;
    OpenWindow<frmSampleEinstellungen> editor_;
    OpenWindow<frmRecTest> recorder_;
};

void wireKeyboardPads(Form1& form, SamplePads& pads)
{
    auto* keys = form.findChild<KeyboardControl*>();
    if (!keys)
        return;
    // Keys go through pressKey, the sampler's buttons through press; both take the same pad number
    // and crossfader.
    QObject::connect(keys, &KeyboardControl::padPressed, &pads,
                     [&form, &pads](int pad) { pads.pressKey(pad, form.deckSet().mix().crossfader()); });
    QObject::connect(&pads, &SamplePads::captionAsked, &form, &Form1::setWindowTitle);
    QObject::connect(keys, &KeyboardControl::freeSampleStream, &pads, &SamplePads::freeStream);
}

} // namespace wirepads

void wirePads(Form1& form)
{
    auto* pads = new SamplePads(form.settings(), {}, &form);
    pads->setObjectName(QStringLiteral("SamplePads"));
    DeckSet& decks = form.deckSet();
    QObject::connect(pads, &SamplePads::deckVolumeRequested, &form,
                     [&decks](int deck, int volume) { decks.deck(deck).setVolume(volume); });
    // A sounding pad holds off the scheduled-play runner's restore of the crossfader volumes.
    if (auto* runner = form.findChild<TerminPlayRunner*>())
        QObject::connect(pads, &SamplePads::soundingChanged, runner, &TerminPlayRunner::setSamplePadSounding);
    QObject::connect(&form, &Form1::freeSampleStream, pads, &SamplePads::freeStream);
    wirepads::wireKeyboardPads(form, *pads);

    auto* windows = new wirepads::PadWindows(form, *pads);
    QObject::connect(&form, &Form1::unloadSampler, windows, &wirepads::PadWindows::closeSampler);
    MenuControls& menus = *form.menuControls();
    // The signal's checked flag becomes the shown argument, so the item must be checkable for both
    // branches of setSamplerShown to be reached. showRecorder below takes no argument and drops
    // the flag.
    QObject::connect(menus.SampleAnzeigen, &QAction::triggered, windows, &wirepads::PadWindows::setSamplerShown);
    menus.markBuilt(menus.SampleAnzeigen);
    QObject::connect(menus.RekorderAnzeigen, &QAction::triggered, windows, &wirepads::PadWindows::showRecorder);
    menus.markBuilt(menus.RekorderAnzeigen);
}

} // namespace sonavi
