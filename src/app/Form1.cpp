/*
 * Builds the main window, connects its parts and handles its closing. The constructor places the
 * frames first, then creates the control groups in the order of their dependencies, as later ones
 * take references to earlier ones, and finally passes the whole window to the wire functions. The
 * widget pointers are gathered into plain structures for functions outside the class, which
 * therefore depend on the window staying alive. A close request is put to Form1_QueryUnload first,
 * and Form1_Unload runs only if that lets it pass.
 */
#include "app/Form1.h"

#include "app/Form1Close.h"
#include "app/Form1Layout.h"
#include "app/fullviews.h"
#include "app/keyhelp.h"
#include "app/openwindows.h"
#include "app/wiring.h"
#include "core/appinfo.h"
#include "core/placecontrol.h"
#include "core/twips.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivestate.h"
#include "archive/playlistseam.h"
#include "automation/ArchivePlayTimer.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckControls.h"
#include "decks/DeckSet.h"
#include "decks/DeckTransport.h"
#include "decks/MeterControls.h"
#include "decks/MixerControls.h"
#include "decks/ScanControls.h"
#include "decks/TransportControls.h"
#include "decks/deckplaylist.h"
#include "look/skins.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "app/MenuControls.h"
#include "app/ShellControls.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace sonavi {

// Members are initialised in the order the class declares them, so settings_ has to be declared
// before decks_, which is built from it. deckLists is optional: when given, it takes the place of
// the playlist controls' own deck side.
Form1::Form1(Config& settings, QWidget* parent, DeckPlaylist* deckLists)
    : QMainWindow(parent)
    , settings_(settings)
    , decks_(std::make_unique<DeckSet>(settings_))
    , windows_(std::make_unique<OpenWindows>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sonavi"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    setCentralWidget(client);
    // Sizes and positions are in twips: at 15 twips to the pixel, 11835 by 6480 is 789 by 432.
    resize(twipRect(0, 0, 11835, 6480).size());

    Frame1 = placeControl<QFrame>(client, QStringLiteral("Frame1"), 120, 50, 4935, 3975);
    Frame2 = placeControl<QFrame>(client, QStringLiteral("Frame2"), 6960, 50, 4935, 3975);
    Frame4 = placeControl<QFrame>(client, QStringLiteral("Frame4"), 120, 4100, 11055, 1935);
    // A child's position counts from its parent's corner, so Picture3 and Picture4 can share the
    // same numbers in different frames.
    Picture3 = placeControl<QWidget>(Frame1, QStringLiteral("Picture3"), 70, 240, 4500, 1410);
    Picture4 = placeControl<QWidget>(Frame2, QStringLiteral("Picture4"), 70, 240, 4500, 1410);
    // Picture3 ends at 70 + 4500 = 4570, so this strip at 4620 leaves a gap of 50 and ends at
    // 4875, inside the frame's width of 4935. The index starts at 1, as in the control groups.
    Picture2[1] = placeControl<QWidget>(Frame1, QStringLiteral("Picture2(1)"), 4620, 280, 255, 1400);
    Picture2[2] = placeControl<QWidget>(Frame2, QStringLiteral("Picture2(2)"), 4620, 280, 255, 1400);
    archivePane_ = new ArchivePane(this, archiveDatabase(), settings_);
    // The pane creates the grid and its label, but they are displayed in Frame4. Qt hides a widget
    // when its parent changes, hence the calls to show() once both are placed.
    archivePane_->DataGrid2->setParent(Frame4);
    placeTwips(archivePane_->DataGrid2, 400, 250, 8775, 975);
    archivePane_->Label19->setParent(Frame4);
    placeTwips(archivePane_->Label19, 600, 15, 2205, 225);
    archivePane_->DataGrid2->show();
    archivePane_->Label19->show();
    // This copies the pointers as they are now, so the frames and pictures have to be created
    // before it.
    const MainFrames containers = frames();
    deckControls_ = std::make_unique<DeckControls>(containers, *decks_);
    archivePlayTimer_ = std::make_unique<ArchivePlayTimer>(containers, *archivePane_->Data1, settings_);
    playlistControls_ = std::make_unique<PlaylistControls>(containers, settings_);
    // The grid was made before the playlist controls existed, so it gets its link to them
    // afterwards.
    archivePane_->DataGrid2->setPlaylists(&playlistControls_->archiveSide());
    // The transport and the meters are given this same reference, so both work on one set of lists
    // whichever side was chosen.
    DeckPlaylist& playlists = deckLists ? *deckLists : playlistControls_->deckSide();
    deckTransport_ = std::make_unique<DeckTransport>(*decks_, settings_, playlists, *deckControls_);
    transportControls_ = std::make_unique<TransportControls>(containers, *deckControls_, *decks_, *deckTransport_);
    mixerControls_ = std::make_unique<MixerControls>(containers, *transportControls_, *decks_, settings_);
    scanControls_ = std::make_unique<ScanControls>(containers, *transportControls_, *decks_, settings_,
                                                   archivePane_, archivePlayTimer_.get());
    deckClockControls_ =
        std::make_unique<DeckClockControls>(containers, *deckControls_, *transportControls_, *decks_, settings_);
    meterControls_ = std::make_unique<MeterControls>(containers, *deckControls_, *decks_, settings_, playlists,
                                                     archivePane_->DataGrid2);
    shellControls_ = std::make_unique<ShellControls>(containers);
    // The controls are collected anew at each resize instead of being captured once, so parts
    // created further down are included as soon as they exist.
    connect(shellControls_.get(), &ShellControls::windowResized, this,
            [this] { Form1_Resize(mainControls(), shellControls_->wideLayoutTimer()); });
    menuControls_ = new MenuControls(this);
    buildMenuBar(*this);
    // From here on the functions get the whole window, so the control groups above must be
    // complete. Some return objects that are kept in members: mainControls() reads keyHelp_ and
    // fullViewButtons_ later.
    wireDecks(*this);
    wirePlaylists(*this);
    wireArchive(*this);
    archiveSearch_ = wireArchiveSearch(*this);
    archiveCommands_ = wireArchiveCommands(*this);
    keyHelp_ = wireShell(*this);
    fullViewButtons_ = wireMenus(*this);
    wireCharts(*this);
    wireScheduledPlay(*this);
    coverPicture_ = wireCover(*this);
    // After the cover: the editor's pictures go to its popup.
    wireTagEditor(*this);
    wireAutoDj(*this);
    wireSoundTools(*this);
    wireArchiveTools(*this);
    audioCdPlayer_ = wireCd(*this);
    wireSoundFx(*this);
    wirePads(*this);
    wireOptions(*this);
}

// Defined here, where the headers of the control groups are included, so that the unique_ptr
// members delete complete types.
Form1::~Form1()
{
}

MainFrames Form1::frames()
{
    // Slot 0 is null so that Picture2 can be indexed with 1 and 2.
    return MainFrames {this, centralWidget(), Frame1, Frame2, Frame4, Picture3, Picture4, {nullptr, Picture2[1], Picture2[2]}};
}

// Needs the control groups that the constructor creates before the wiring, since they are
// dereferenced without a test. The menu, key help and full view parts come later and are tested;
// while one is absent, its fields keep what MainControls starts them with.
MainControls Form1::mainControls()
{
    MainControls m;
    m.frames = frames();
    m.settings = &settings_;
    const ShellControls& shell = *shellControls_;
    m.Image15 = shell.Image15;
    m.Label2 = shell.Label2;
    m.imgV2 = shell.imgV2;
    m.Image16 = shell.Image16;
    m.DataGrid2 = archivePane_->DataGrid2;
    m.Image19 = shell.Image19;
    m.Image20 = shell.Image20;
    // The target has to hold at least as many entries as the shell's Image17, as copy doesn't
    // check.
    std::copy(shell.Image17.begin(), shell.Image17.end(), m.Image17.begin());
    m.sampler = shell.samplerWindow();
    m.samplerFrame = shell.samplerFrame();
    if (menuControls_)
        m.SampleAnzeigen = menuControls_->SampleAnzeigen;
    m.hscroll1 = mixerControls_->hscroll1;
    m.cmdMikro = mixerControls_->cmdMikro;
    const TransportControls& transport = *transportControls_;
    m.SFader = transport.SFader;
    m.Command5 = transport.Command5;
    m.Command6 = transport.Command6;
    m.Label6 = transport.Label6;
    m.Command8 = deckClockControls_->Command8;
    m.Command9 = deckClockControls_->Command9;
    m.Label1 = deckClockControls_->Label1;
    if (keyHelp_) {
        m.FrameTastatur = keyHelp_->FrameTastatur;
        m.Label26 = keyHelp_->Label26[0];
    }
    for (int n = 1; n <= 2; ++n) {
        m.List[n] = playlistControls_->List[n];
        m.txtToolTip[n] = playlistControls_->txtToolTip[n];
        // The large buttons sit two places further in the same arrays: 3 for n = 1 and 4 for n =
        // 2.
        m.largePlay[n] = transport.cmdPlay[n + 2];
        m.largeStop[n] = transport.cmdStop[n + 2];
        m.panelLabels[n] = {meterControls_->ledLabel(n), deckControls_->statusLabel(n), meterControls_->Label24[n],
                            meterControls_->Label25[n]};
        if (fullViewButtons_) {
            m.Image11[n] = fullViewButtons_->Image11[n];
            m.Image12[n] = fullViewButtons_->Image12[n];
        }
    }
    if (fullViewButtons_)
        m.Command11 = fullViewButtons_->Command11;
    return m;
}

SkinControls Form1::skinControls()
{
    SkinControls s;
    s.Picture2 = {nullptr, Picture2[1], Picture2[2]};
    s.Picture3 = Picture3;
    s.Picture4 = Picture4;
    s.DataGrid2 = archivePane_->DataGrid2;
    // Each pass adds eleven labels, so those of n = 2 start at index 11; with the two added after
    // the loop the list holds 24.
    for (int n = 1; n <= 2; ++n) {
        s.List[n] = playlistControls_->List[n];
        s.labels << deckControls_->LArtist[n] << deckControls_->LSong[n] << deckControls_->lblbitrate[n]
                 << deckControls_->statusLabel(n) << deckClockControls_->LTiempo[n] << deckClockControls_->lblCount[n]
                 << meterControls_->kbpsLabel(n) << meterControls_->ledLabel(n) << meterControls_->Label24[n]
                 << meterControls_->Label25[n] << mixerControls_->pitchLabel(n);
    }
    s.labels << deckClockControls_->Label8 << deckClockControls_->Label9;
    return s;
}

void Form1::closeEvent(QCloseEvent* event)
{
    // True means that the close is refused: the ignored event keeps the window open, and the
    // unload step is skipped.
    if (Form1_QueryUnload(*this)) {
        event->ignore();
        return;
    }
    event->accept();
    Form1_Unload();
}

void Form1::showProgramCaption()
{
    // While checkRunning is set the caption is left as it is. The null test lets the call work
    // before the playlist controls exist, and the name is then set.
    if (!playlistControls_ || !playlistControls_->checkRunning)
        setWindowTitle(programName());
}

} // namespace sonavi
