#include "app/wiring.h"

#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"
#include "app/keyboardcontrol.h"
#include "automation/terminplayrunner.h"
#include "app/programsettings.h"
#include "core/twips.h"
#include "decks/DeckSet.h"
#include "soundtools/frmRecTest.h"
#include "soundtools/frmSample.h"
#include "soundtools/frmSampleEinstellungen.h"
#include "soundtools/samplepads.h"

#include <QAction>
#include <QPointer>

namespace sonavi {

namespace wirepads {

// The sampler window, its pad editor and the keyboard pads over one SamplePads.
class PadWindows : public QObject {
public:
    PadWindows(Form1& form, SamplePads& pads) : QObject(&form), form_(form), pads_(pads) {}

    // The sampler over the cover picture, made when it is not loaded.
    frmSample& sampler()
    {
        if (!sampler_) {
            sampler_ = new frmSample(pads_, &form_);
            QObject::connect(sampler_, &frmSample::padPressed, &pads_,
                             [this](int pad) { pads_.press(pad, form_.deckSet().mix().crossfader()); });
            QObject::connect(sampler_, &frmSample::padReleased, &pads_,
                             [this] { pads_.release(form_.deckSet().mix().crossfader()); });
            QObject::connect(sampler_, &frmSample::editorRequested, this, &PadWindows::showEditor);
            QObject::connect(sampler_, &QObject::destroyed, this,
                             [this] { form_.menuControls()->showSamplerShown(false); });
            form_.shellControls()->setSamplerWindow(sampler_, sampler_->Frame1);
            Form1_Resize(form_.mainControls());
        }
        return *sampler_;
    }

    void showSampler()
    {
        sampler().show();
        form_.menuControls()->showSamplerShown(true);
    }

    void closeSampler()
    {
        if (sampler_)
            sampler_->close();
    }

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
        if (!editor_) {
            editor_ = new frmSampleEinstellungen(pads_, &form_);
            QObject::connect(editor_, &frmSampleEinstellungen::closed, this, [this] {
                // Closing at the program's end writes the file and shows nothing.
                if (config().ShutdownPending)
                    return;
                sampler().refreshPads();
                showSampler();
            });
        }
        editor_->show();
        editor_->raise();
        editor_->activateWindow();
    }

    void showRecorder()
    {
        if (recorder_) {
            recorder_->raise();
            recorder_->activateWindow();
            return;
        }
        recorder_ = frmRecTest::open(&form_, config());
        if (!recorder_)
            return;
        // Centred over the main window's width, 4750 twips from the top of the screen.
        recorder_->move(form_.x() + form_.width() / 2 - recorder_->width() / 2, twipsToPixels(4750));
        recorder_->show();
    }

private:
    Form1& form_;
    SamplePads& pads_;
    QPointer<frmSample> sampler_;
    QPointer<frmSampleEinstellungen> editor_;
    QPointer<frmRecTest> recorder_;
};

void wireKeyboardPads(Form1& form, SamplePads& pads)
{
    auto* keys = form.findChild<KeyboardControl*>();
    if (!keys)
        return;
    QObject::connect(keys, &KeyboardControl::padPressed, &pads,
                     [&form, &pads](int pad) { pads.pressKey(pad, form.deckSet().mix().crossfader()); });
    QObject::connect(&pads, &SamplePads::captionAsked, &form, &Form1::setWindowTitle);
    QObject::connect(keys, &KeyboardControl::freeSampleStream, &pads, &SamplePads::freeStream);
}

} // namespace wirepads

void wirePads(Form1& form)
{
    auto* pads = new SamplePads(config(), {}, &form);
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
    QObject::connect(menus.SampleAnzeigen, &QAction::triggered, windows, &wirepads::PadWindows::setSamplerShown);
    menus.markBuilt(menus.SampleAnzeigen);
    QObject::connect(menus.RekorderAnzeigen, &QAction::triggered, windows, &wirepads::PadWindows::showRecorder);
    menus.markBuilt(menus.RekorderAnzeigen);
}

} // namespace sonavi
