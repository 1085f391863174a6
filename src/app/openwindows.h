#pragma once
// The windows that the main window opens at most once each, and what outlives their openings. The main
// window holds them; the wiring opens the windows through them.

#include "core/openwindow.h"
#include "options/versionquery.h"
#include "soundtools/recorder.h"

#include <memory>

namespace sonavi {

class frmAutoDj;
class frmCDRipper;
class frmCharts;
class frmDoubletten;
class frmExport;
class frmFXtest;
class frmInfo;
class frmJingle;
class frmKopfhoerer;
class frmMikro;
class frmOptionen;
class frmPrint;
class frmTitelEinlesen;
class frmUpgrade;
class OptionsApply;

struct OpenWindows {
    OpenWindow<frmAutoDj> autoDj;
    OpenWindow<frmCDRipper> ripper;
    OpenWindow<frmCharts> charts;
    OpenWindow<frmDoubletten> duplicates;
    OpenWindow<frmExport> exporter;
    OpenWindow<frmFXtest> equalizer;
    OpenWindow<frmInfo> info;
    OpenWindow<frmJingle> scheduledPlay;
    OpenWindow<frmKopfhoerer> headphones;
    OpenWindow<frmMikro> microphone;
    OpenWindow<frmOptionen> options;
    OpenWindow<frmPrint> print;
    OpenWindow<frmTitelEinlesen> import;
    OpenWindow<frmUpgrade> upgrade;
    // Takes up an accepted options dialog; a child of the main window.
    OptionsApply* optionsApply = nullptr;
    // The ripper's folder of this run, kept between its openings.
    QString ripFolder;
    // What the recorder records from; the card's when empty (a test hands in its own).
    RecorderDevices recorderDevices;
    // What the version window offers, kept between its openings.
    std::shared_ptr<UpdateState> update = std::make_shared<UpdateState>();
};

} // namespace sonavi
