#include "app/Form1Load.h"

#include <QFileInfo>
#include <QPointer>

#include "app/Form1.h"
#include "core/appinfo.h"
#include "core/filenumber.h"
#include "core/config.h"
#include "core/datafolder.h"
#include "core/seams.h"
#include "core/settings.h"
#include "app/settingstable.h"
#include "app/soundprobe.h"
#include "core/statefiles.h"
#include "app/Module2.h"
#include "app/ShellControls.h"
#include "core/utilities.h"
#include "core/writewholefile.h"
#include "archive/archivecommands.h"
#include "cd/killedrunleftovers.h"
#include "core/leftovernote.h"
#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivequery.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "decks/DeckClockControls.h"
#include "decks/DeckSet.h"
#include "decks/TransportControls.h"
#include "decks/MixerControls.h"
#include "decks/clsVolume.h"
#include "decks/deckengine.h"
#include "decks/DeckControls.h"
#include "decks/MeterControls.h"
#include "decks/meters.h"
#include "decks/metadat.h"
#include "decks/mixpoint.h"
#include "decks/titleloader.h"
#include "decks/titlestart.h"
#include "playlists/PlaylistControls.h"
#include "playlists/PlaylistView.h"
#include "shell/frmHallo.h"
#include "app/MenuControls.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "options/optionrules.h"
#include "core/twipgeometry.h"
#include "core/twips.h"
#include "core/windowplace.h"
#include "app/Form1Layout.h"
#include "app/wheelhook.h"
#include "app/wiring.h"
#include "tags/TagAccess.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace sonavi {

namespace {

constexpr double kMinimumScreenWidth = 11100;  // twips
constexpr double kMinimumScreenHeight = 8100;

const char* const kSubfolders[] = {"Musikarchiv", "Wiedergabeliste", "Temp", "CdArchiv", "Musik", "Hintergruende",
                                   "Sample"};

// Steps ignore a missing control: each is skipped when its holder has none.
class Loader {
public:
    // A path named on the command line is taken from the folder the program was started from, before the
    // decks' set-up moves the program to its own folder.
    Loader(Form1& form, const QStringList& arguments)
        : form_(form)
        , settings_(form.settings())
        , commandLine_(commandLineFile(arguments))
    {
    }

    void run();

private:
    static void setText(QLabel* label, const QString& text)
    {
        if (label)
            label->setText(text);
    }
    static void check(QAction* item, bool checked)
    {
        if (item) {
            item->setCheckable(true);
            item->setChecked(checked);
        }
    }

    void stage(const QString& text);
    void stage1();
    void stage3();
    bool windowAndControls();
    void placeMainWindow();
    void databasesAndGrid();
    void guardedBlock();
    void playCommandLine(const QString& path);
    void showCounts();
    void stage4();

    Form1& form_;
    Config& settings_;
    std::optional<QString> commandLine_;
    std::unique_ptr<frmHallo> splash_;
    ControlSettings controls_;
};

void Loader::stage(const QString& text)
{
    splash_->lblStatus->setText(text);
    QCoreApplication::processEvents();
    Warten(1.0f);
}

void Loader::stage1()
{
    QDir().mkpath(settings_.DataFolder);
    settings_.MetaDatPath = settings_.DataFolder + QStringLiteral("/meta.dat");

    PlaylistControls* playlists = form_.playlistControls();
    for (int n = 1; playlists && n <= 2; ++n) {
        QPlainTextEdit* box = playlists->txtToolTip[n];
        if (!box)
            continue;
        box->setReadOnly(true);
        box->setFrameShape(QFrame::Box);
        box->setLineWidth(1);
        box->hide();
    }

    WriteMetaDat(settings_, QStringLiteral("Start"), {}, {}, {}, {});

    settings_.IniPath = settings_.DataFolder + QStringLiteral("/sonavi.ini");
    const QString name = QStringLiteral("Standard");
    if (playlists) {
        playlists->WiedergabelisteName = name;
        playlists->setCaption(1, {CaptionForm::Start, 7, 0, name});
        playlists->setCaption(2, {CaptionForm::Start, 7, 0, name});
    }

    form_.deckSet().deck(1).setPitchRate(44100);
    form_.deckSet().deck(2).setPitchRate(44100);
    form_.deckSet().BaseSampleRate = 44100;

    // The playlists draw their row icons themselves.

    settings_.SystemFolder = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    if (!settings_.SystemFolder.endsWith(u'/'))
        settings_.SystemFolder += u'/';

    for (const char* folder : kSubfolders)
        QDir(settings_.DataFolder).mkdir(QString::fromLatin1(folder));
    // Which of two data folders this run uses, and nothing of this run could be kept: said once, before the user
    // changes anything.
    if (!settings_.DataFolderNotice.isEmpty())
        seams().dialogs->messageBox(&form_, QMessageBox::Information, programName(), settings_.DataFolderNotice,
                                    QMessageBox::Ok, QMessageBox::Ok);
    if (const QString problem = dataFolderProblem(settings_.DataFolder); !problem.isEmpty())
        seams().dialogs->messageBox(&form_, QMessageBox::Warning, programName(), problem, QMessageBox::Ok,
                                    QMessageBox::Ok);

    // What killed runs left behind, writes of the settings file among them (this run holds the instance lock). Their
    // notes name files beside users' files too: the removal runs beside the window, and the start goes on.
    removeKilledRunLeftoversBeside(form_, settings_.DataFolder);
    // This run's own working files are noted there too.
    setWorkingFilesNoteFolder(settings_.DataFolder);
    controls_ = readSettingsTable(settings_);
    if (DeckClockControls* clock = form_.deckClockControls())
        setText(clock->Label1, settings_.SwitchTime + QStringLiteral(" sec"));

    // The style's item gets its mark; the blinker colours lose theirs.
    if (const MeterControls* meters = form_.meterControls())
        for (const MeterStyleItem& style : meterStyleItems()) {
            QAction* item = meters->styleItem(QString::fromLatin1(style.name));
            if (style.blinker)
                check(item, false);
            else if (settings_.VuStyle == QLatin1String(style.style))
                check(item, true);
        }
    if (const auto colour = fileInt(settings_.VuColor)) {
        settings_.CommonDialog1Color = *colour;
        settings_.CommonDialog1Flags = 1;
    }

    form_.deckSet().mix().setFaderStopsFarDeck(0);
    if (QWidget* icon = form_.archiveCommands() ? form_.archiveCommands()->imgMenue[4] : nullptr)
        icon->setToolTip(QStringLiteral("Lautstärke des Titel anpassen"));
}

void Loader::stage3()
{
    BassInit(form_.deckSet(), &form_);
    form_.deckSet().deck(1).setDeckState(StreamState::Stopped);
    form_.deckSet().deck(2).setDeckState(StreamState::Stopped);
    SoundkartenErmitteln(form_);

    const bool equalizerOn = settings_.EqStatus == EqualizerSwitch::On;
    if (MenuControls* menus = form_.menuControls())
        menus->showEqualizerSwitch(equalizerOn);
    if (MixerControls* mixer = form_.mixerControls())
        mixer->showEqualizerSwitch(equalizerOn);

    settings_.windowState = readWindowState(settings_);
}

// The stored size is that of the inside, the stored place that of the frame. Both are set once, before the
// window exists: a window placed then is placed by its frame, while one moved or resized after it is shown
// but before the window system has told its frame would be placed by its inside, its title bar above it.
// The inside starts as wide as the layout's minimum, so that the layout has nothing to correct once shown.
void Loader::placeMainWindow()
{
    const WindowState& s = settings_.windowState;
    setTwips(&form_, TwipEdge::Width, std::max(s.WindowWidth.toDouble(), kMinimumWindowWidth));
    setTwips(&form_, TwipEdge::Height, s.WindowHeight.toDouble());
    moveFrame(form_, QPoint(twipsToPixels(s.WindowLeft.toDouble()), twipsToPixels(s.WindowTop.toDouble())));
}

// Screen check, window placement and the controls of the window state; false when the screen is too
// small: then the program ends.
bool Loader::windowAndControls()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        if (!screenLargeEnough(size.width() * 15.0, size.height() * 15.0)) {
            seams().dialogs->messageBox(&form_, QMessageBox::NoIcon, programName(),
                                        QStringLiteral("Für Sonavi wird eine Bildschirmeinstellung von mindestens "
                                                       "800 x 600 benötigt, bitte ändern Sie die Eigenschaften Ihrer "
                                                       "Grafikkarte"),
                                        QMessageBox::Ok, QMessageBox::Ok);
            EndProgramNow();
            return false;
        }
    }
    placeMainWindow();

    settings_.MasterVolumeSetting = controls_.masterVolume.value_or(settings_.MasterVolumeSetting);
    form_.deckSet().mix().setMasterVolume(settings_.MasterVolumeSetting);

    settings_.CrossfadeIntervalSetting = controls_.crossfadeInterval.value_or(settings_.CrossfadeIntervalSetting);
    if (QTimer* timer = form_.transportControls() ? form_.transportControls()->TimeDJ : nullptr)
        timer->setInterval(settings_.CrossfadeIntervalSetting);
    // An interval that no speed item carries leaves the marks as they are.
    if (const TransportControls* transport = form_.transportControls()) {
        const auto carries = [this](const QAction* item) {
            return item && item->data().toInt() == settings_.CrossfadeIntervalSetting;
        };
        if (std::any_of(transport->fadeSpeedItems.begin(), transport->fadeSpeedItems.end(), carries))
            for (QAction* item : transport->fadeSpeedItems)
                check(item, carries(item));
    }

    if (ArchiveCommands* commands = form_.archiveCommands())
        commands->showCrossfadeMode(settings_.CrossfadeMode);

    const bool continuous = isContinuousPlayOn(settings_.windowState);
    if (!continuous)
        settings_.windowState.ContinuousPlay = 0;
    DeckClockControls* clock = form_.deckClockControls();
    if (clock)
        showContinuousPlay(*clock, continuous);

    const QVariant& automatic = settings_.windowState.MixerAutomatic;
    const bool automaticOn = isMixerAutomaticOn(settings_.windowState);
    // Any value but 1 and empty leaves the design state.
    if ((automaticOn || automatic.toString().isEmpty()) && clock)
        showMixerAutomatic(*clock, automaticOn);
    return true;
}

void Loader::databasesAndGrid()
{
    const GridLayout grid = readGridLayout(settings_);
    settings_.ArchivPfad = grid.ArchivPfad.toString();
    settings_.WiedergabelistePfad = grid.WiedergabelistePfad.toString();
    // A database that cannot be made (a full disk) is said; the loading goes on without it.
    const auto tell = [this](const QString& text) {
        seams().dialogs->messageBox(&form_, QMessageBox::Warning, programName(), text, QMessageBox::Ok,
                                    QMessageBox::Ok);
    };
    QString error;
    if (!DateiExistiert(defaultArchivePath(settings_))) {
        settings_.ArchivPfad = defaultArchivePath(settings_);
        if (MusikarchivErstellen(settings_, &form_, &error) == CreateResult::Failed)
            tell(QStringLiteral("Das Musikarchiv:\n%1\nkonnte nicht erstellt werden:\n%2").arg(settings_.ArchivPfad, error));
    }
    if (!DateiExistiert(defaultPlaylistDatabasePath(settings_))) {
        settings_.WiedergabelistePfad = defaultPlaylistDatabasePath(settings_);
        if (WiedergabelisteErstellen(settings_, &form_, &error) == CreateResult::Failed)
            tell(QStringLiteral("Die Wiedergabeliste:\n%1\nkonnte nicht erstellt werden:\n%2")
                     .arg(settings_.WiedergabelistePfad, error));
    }
    settings_.WiedergabelistePfad = defaultPlaylistDatabasePath(settings_);

    ArchivePane* pane = form_.archivePane();
    if (pane)
        pane->DataGrid2->applyLayout(readArchiveGridLayout(settings_));

    if (const std::optional<int> points = fontPointSize(settings_.FontSizeName)) {
        if (pane)
            pane->DataGrid2->setFontPointSize(*points);
        if (PlaylistControls* playlists = form_.playlistControls())
            playlists->setListFontSize(*points);
    }

    if (pane) {
        pane->Data1->setDatabaseName(settings_.ArchivPfad);
        pane->Data1->setRecordSource(ArchiveQuery::defaultQuery());
        // An archive that cannot be opened is not an empty one.
        if (!pane->Data1->refresh() && (QFileInfo::exists(settings_.ArchivPfad) || error.isEmpty()))
            tell(QStringLiteral("Das Musikarchiv:\n%1\nkann nicht geöffnet werden:\n%2")
                     .arg(settings_.ArchivPfad, pane->Data1->lastError()));
    }

    if (MixerControls* mixer = form_.mixerControls())
        mixer->SystemMixer = std::make_unique<clsVolume>();
    audio::SetVolume(form_.deckSet().mix().masterVolume());
    if (const MenuControls* menus = form_.menuControls())
        SetMenuBitmaps(*menus, form_.playlistControls());
}

void Loader::guardedBlock()
{
    ShellControls* shell = form_.shellControls();
    QTreeWidget* images = shell ? shell->lstImages : nullptr;
    if (images)
        images->clear();
    NewTagAccess();
    if (images) {
        images->setRootIsDecorated(false);
        images->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Size"), QStringLiteral("MIMEType")});
        setColumnTwips(images, 0, 3000);
    }
    if (QLabel* cover = shell ? shell->imgV2 : nullptr)
        cover->setPixmap(defaultCoverPicture());

    // An unreadable playlist database is reported; the loading goes on without its rows.
    if (PlaylistControls* playlists = form_.playlistControls()) {
        QString error;
        // One that could not be made was told when it was to be made.
        if (!playlists->ListeFuellen(&error) && DateiExistiert(settings_.WiedergabelistePfad))
            seams().dialogs->messageBox(&form_, QMessageBox::NoIcon, programName(), error, QMessageBox::Ok,
                                        QMessageBox::Ok);
    }

    if (commandLine_)
        playCommandLine(*commandLine_);
}

void Loader::playCommandLine(const QString& path)
{
    DeckSet& decks = form_.deckSet();
    decks.deck(1).stop();
    decks.deck(1).seekPercent(0);
    decks.deck(2).stop();
    decks.mix().setCrossfader(-100);
    decks.mix().setPlayMode(QStringLiteral("Probehoeren"));

    DeckControls* display = form_.deckControls();
    if (!display)
        return;
    // Whether the file exists is looked at beside the window (a share whose server is gone holds the look, not the
    // start); the title loads when the answer comes, a missing one under no path.
    TitleLoader& loader = decks.loader();
    loader.look(1, path, [&loader, display, path](PathLook look) {
        // The file's tags name the title and its artist (its version 1 texts, or the Vorbis comment).
        const StartedTitle request{.deck = 1, .path = look.exists ? path : QString(), .by = StartedBy::CommandLine};
        loader.load(request, [display](LoadedTitle loaded) {
            loaded.title.title = loaded.tagTitle.isEmpty() ? loaded.title.path : loaded.tagTitle;
            loaded.title.artist = loaded.tagArtist;
            // A file the deck cannot read shows as a failed start.
            StartLoadedTitle(*display, std::move(loaded));
        });
    });
}

void Loader::showCounts()
{
    ArchivePane* pane = form_.archivePane();
    const auto show = [pane, search = QPointer<ArchiveSearch>(form_.archiveSearch())](int count) {
        if (pane)
            pane->Label19->setText(archiveCountCaption(count));
        // A search typed meanwhile tells its own count there.
        if (search && !(pane && pane->Data1->searching()))
            search->Label23->setText(foundText(count));
    };
    if (pane && !pane->Data1->hasRecordSet()) {
        pane->Label19->setText(archiveCountCaption(std::nullopt));
        return;
    }
    if (!pane || pane->Data1->countKnown()) {
        show(pane ? pane->Data1->recordCount().value_or(0) : 0);
        return;
    }
    // A large archive counts its titles in the background: the labels take the count when it comes,
    // unless a search has replaced the archive's titles by then.
    QObject::connect(
        pane->Data1, &ArchiveView::recordCountKnown, pane,
        [pane, show](int count) {
            if (pane->Data1->recordSource() == ArchiveQuery::defaultQuery())
                show(count);
        },
        Qt::SingleShotConnection);
}

void Loader::stage4()
{
    ArchivePane* pane = form_.archivePane();
    // The start does not wait for the count of a large archive: the stage then keeps its text.
    if (!pane || !pane->Data1->hasRecordSet() || pane->Data1->countKnown())
        stage(stage4Text(pane ? pane->Data1->recordCount().value_or(0) : 0));
    WheelHook(&form_, form_.archivePane() ? form_.archivePane()->DataGrid2 : nullptr, form_.settings());
    // The crossfader's change handling runs at each value; it ends in the centre.
    Mix& mix = form_.deckSet().mix();
    for (const int value : {100, -100, 0})
        mix.setCrossfader(value);
}

void Loader::run()
{
    splash_ = std::make_unique<frmHallo>();
    splash_->show();
    QCoreApplication::processEvents();

    stage(kStage1Text);
    stage1();

    stage(kStage2Text);
    SkinAnwenden(form_.skinControls(), settings_.SkinName);

    stage(kStage3Text);
    stage3();
    if (!windowAndControls())
        return;
    databasesAndGrid();
    guardedBlock();
    showCounts();

    stage4();
    splash_.reset();
}

} // namespace

std::optional<QString> commandLineFile(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    if (arguments.size() > 1 || arguments.first().isEmpty())
        return QString();
    return QFileInfo(arguments.first()).absoluteFilePath();
}

bool screenLargeEnough(double widthTwips, double heightTwips)
{
    return widthTwips >= kMinimumScreenWidth && heightTwips >= kMinimumScreenHeight;
}

QString stage4Text(int titles) { return QStringLiteral("%1 Titel im Musikarchiv...").arg(titles); }

void Form1_Load(Form1& form, const QStringList& arguments)
{
    Loader(form, arguments).run();
    form.setLoaded();
}

Form1* ShowMainWindow(Config& settings)
{
    auto* form = new Form1(settings);
    form->setAttribute(Qt::WA_DeleteOnClose);
    Form1_Load(*form, QCoreApplication::arguments().mid(1));
    form->show();
    return form;
}

} // namespace sonavi
