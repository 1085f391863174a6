/*
 * Builds the options window in code, fills it from the settings and the state handed over at its
 * start, and gives the result back as one set of values. The constructor creates the pages first
 * and calls load() last, because loading writes into the controls of every page. On OK the
 * controls are read into an OptionValues, checked for texts that cannot be stored, and sent out
 * with the accepted signal before the window closes. The chart limit and the chosen skin are the
 * exceptions: they go into the shared settings while the window is open. The column lists are a
 * mere view of columns_, which is changed first and then drawn again.
 */
#include "options/frmOptionen.h"

#include "automation/chartslist.h"
#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/program.h"
#include "core/seams.h"
#include "core/twips.h"
#include "look/pictures.h"
#include "look/skins.h"
#include "options/fileassociation.h"
#include "options/optionrules.h"
#include "options/soundcards.h"
#include "automation/charts.h"
#include "shell/weblinks.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QUrl>

namespace sonavi {

namespace {

// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and this width is 559 pixels.
constexpr int kDialogWidth = 8385; // twips
constexpr int kDialogHeight = 5385;
constexpr int kMinimumScreenPixels = 1000;

QLabel* optionsLabel(QWidget* parent, const QString& text, double left, double top, double width, double height = 255,
                     const QString& name = {})
{
    auto* label = placeControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    // The default height of 255 holds one line and stays unwrapped; the explanatory texts pass 420
    // or more and wrap.
    label->setWordWrap(height > 300);
    return label;
}

QPushButton* optionsButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip,
                           double left, double top, double width, double height = 375)
{
    auto* button = placeControl<QPushButton>(parent, name, left, top, width, height);
    button->setText(caption);
    button->setToolTip(toolTip);
    return button;
}

QCheckBox* optionsCheck(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                        double width, double height = 255)
{
    auto* check = placeControl<QCheckBox>(parent, name, left, top, width, height);
    check->setText(caption);
    return check;
}

// Every box has the same height and starts without a choice. The index is reset because adding
// items to an empty box makes Qt select the first one.
QComboBox* optionsCombo(QWidget* parent, const QString& name, bool editable, const QStringList& items, double left,
                        double top, double width)
{
    auto* combo = placeControl<QComboBox>(parent, name, left, top, width, 315);
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    return combo;
}

QGroupBox* optionsFrame(QWidget* parent, const QString& caption, double left, double top, double width,
                        double height)
{
    auto* frame = placeControl<QGroupBox>(parent, {}, left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

// A list box shows its text when it is one of its items, no choice otherwise; an editable box shows any text.
void showComboText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The index is set before the text, since changing the index rewrites the edit field. In the
    // editable box with 5 to 25, the text "30" gives index -1 and is still shown; a fixed list
    // would show nothing for it.
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(text);
}

// The help topic of the sound-card settings, beside the program's help page.
QString soundcardHelpPath() { return QFileInfo(helpFilePath()).absolutePath() + QStringLiteral("/soundkarte.htm"); }

// Both ends are included: 5 to 25 gives 21 texts. With from above to the list is empty.
QStringList numberTexts(int from, int to)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

// Keeps a reference to settings, which must therefore outlive the window.
frmOptionen::frmOptionen(const OptionsStart& start, Config& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , settings_(settings)
{
    setObjectName(QStringLiteral("frmOptionen"));
    // Closing deletes the window, so it has to be created with new, and a pointer kept to it is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Optionen"));
    // A narrow sans font, so that the captions fit the places of the window's fixed size.
    QFont dialogFont(QStringLiteral("Liberation Sans Narrow"));
    dialogFont.setPointSizeF(8.25);
    setFont(dialogFont);
    setStyleSheet(QStringLiteral("QWidget { font-family: \"Liberation Sans Narrow\"; } "
                                 "QPushButton { background: rgb(213,222,236); border: 1px solid rgb(45,80,130); "
                                 "padding: 0px 2px; }"));
    setFixedSize(twipsToPixels(kDialogWidth), twipsToPixels(kDialogHeight));

    TabStrip1 = placeControl<QTabBar>(this, QStringLiteral("TabStrip1"), 50, 50, kDialogWidth - 200, 400);
    // All six tabs in view at once, as on a tab strip.
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setExpanding(false);
    TabStrip1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; border: 1px solid gray; border-bottom: none; "
                                            "background: rgb(225,225,225); } "
                                            "QTabBar::tab:selected { background: white; font-weight: bold; }"));
    // The order of the captions sets the tab numbers that chooseTab and tabClicked use, and
    // values() relies on "Soundkarten" being the fifth. The change signal is connected further
    // down, so the first tab added here does not call tabClicked before the pages exist.
    for (const char* caption : {"Allgemein", "Metadaten für Streaming", "Sonavi Charts", "Player - Mixer",
                                "Soundkarten", "Musikarchiv"})
        TabStrip1->addTab(QString::fromUtf8(caption));
    // The empty name fills place 0, so that pages, like tabs, are counted from 1.
    const char* const pageNames[] = {"", "Picture1", "Picture2", "Picture3", "Picture4", "Picture15", "Picture16"};
    for (int k = 1; k <= 6; ++k) {
        // The pages lie on top of one another, with one shown at a time. Each ends at 450 + 3690 =
        // 4140 twips, above the buttons that start at 4440.
        page[static_cast<size_t>(k)] = placeControl<QFrame>(this, QString::fromLatin1(pageNames[k]), 150, 450,
                                                            kDialogWidth - 400, 4290 - 600);
        page[static_cast<size_t>(k)]->setVisible(k == 1);
    }
    buildGeneralPage();
    buildNowPlayingPage();
    buildChartsPage();
    buildPlayerPage();
    buildSoundcardPage();
    buildColumnsPage();

    Command5 = optionsButton(this, QStringLiteral("Command5"), QStringLiteral(" OK"),
                             QStringLiteral("Optionen speichern"), 4320, 4440, 1620);
    Command6 = optionsButton(this, QStringLiteral("Command6"), QStringLiteral("     Abbrechen"),
                             QStringLiteral("Abbrechen"), 6480, 4440, 1620);
    // OK may leave the window open when a text cannot be stored. Cancel closes it without the
    // accepted signal.
    connect(Command5, &QPushButton::clicked, this, &frmOptionen::OptionenSpeichern);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    // The tab bar counts from 0, the pages from 1.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int index) { tabClicked(index + 1); });

    // The signals are connected by now, so filling the controls already runs the preview, the
    // picture and the scan interval rule.
    load(start);
}

// Takes tab numbers 1 to 6 and ignores others. The tab bar sends no change signal when its index
// stays the same, so for the tab already in front tabClicked is called directly; for the sound
// cards this reads the list again.
void frmOptionen::chooseTab(int tab)
{
    if (tab < 1 || tab > 6)
        return;
    if (TabStrip1->currentIndex() == tab - 1)
        tabClicked(tab);
    else
        TabStrip1->setCurrentIndex(tab - 1);
}

void frmOptionen::buildGeneralPage()
{
    QWidget* p = page[1];
    p->setObjectName(QStringLiteral("Picture1"));
    // The selector by object name keeps the black background to the page itself; the green text
    // applies to the labels and check boxes in it.
    p->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: black; } QLabel, QCheckBox { color: rgb(0,255,0); }"));
    p->setAutoFillBackground(true);
    Image1 = placeControl<QLabel>(p, QStringLiteral("Image1"), 120, 120, 1800, 1800);
    Image1->setScaledContents(true);
    // 1970 twips: the logo's left edge and width plus a gap of 50.
    const double left = 120 + 1800 + 50;
    Label2 = optionsLabel(p, QStringLiteral("Sonavi Website: ") + homePageAddress(), left, 120, 5000, 255,
                          QStringLiteral("Label2"));
    Label3 = optionsLabel(p, QStringLiteral("Sonavi E-Mail:    ") + contactMailAddress(), left, 420, 5000, 255,
                          QStringLiteral("Label3"));
    for (QLabel* link : {Label2, Label3})
        link->setCursor(Qt::PointingHandCursor);
    // This label and the next stay empty here; load() puts in the version and the program folder.
    Label5 = optionsLabel(p, {}, left, 780, 5000, 255, QStringLiteral("Label5"));
    Label6 = optionsLabel(p, {}, left, 1080, 5900, 255, QStringLiteral("Label6"));
    Check5 = optionsCheck(p, QStringLiteral("Check5"),
                          QStringLiteral("Sonavi Bildschirmschoner mit Passwort (Ihre E-Mail-Adresse)"), left, 1500,
                          5900);
    Check6 = optionsCheck(p, QStringLiteral("Check6"), QStringLiteral("Tastatur-Funktionen einblenden"), left, 1800,
                          5900);
    Check8 = optionsCheck(p, QStringLiteral("Check8"), QStringLiteral("ID3Tag in den Wiedergabelisten einblenden"),
                          left, 2100, 5900);
    Command10 = optionsButton(p, QStringLiteral("Command10"), QStringLiteral("Sonavi als Standard-Player verwenden"),
                              QStringLiteral("Sonavi als Standard für MP3-Wiedergabe verwenden"), left, 2640, 3600);
    // Takes effect at the click and does not wait for OK.
    connect(Command10, &QPushButton::clicked, this, &frmOptionen::AlsStandardPlayer);
    // The links react to a click; a label has no click signal of its own.
    Label2->installEventFilter(this);
    Label3->installEventFilter(this);
}

void frmOptionen::buildNowPlayingPage()
{
    QWidget* p = page[2];
    QLabel* heading = optionsLabel(p, QStringLiteral("Einstellungen für Internet Broadcast-Software Edcast usw."),
                                   120, 120, 7000, 255, QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QGroupBox* pathFrame = optionsFrame(p, QStringLiteral("Pfad des Metadata Files"), 120, 480, 7700, 700);
    lblPfadMeta = placeControl<QLabel>(pathFrame, QStringLiteral("lblPfadMeta"), 120, 280, 7000, 315);
    lblPfadMeta->setFrameShape(QFrame::Box);
    // Plain text, so that a path containing markup characters is shown as it is.
    lblPfadMeta->setTextFormat(Qt::PlainText);
    Command33 = optionsButton(pathFrame, QStringLiteral("Command33"), QStringLiteral("C"),
                              QStringLiteral("Pfad in die Zwischenablage kopieren"), 7140, 280, 400, 315);
    connect(Command33, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(lblPfadMeta->text());
    });

    QGroupBox* frame = optionsFrame(p, QStringLiteral("Anzeige Optionen"), 120, 1300, 7700, 2300);
    // The boxes stand 1900 twips apart, at 120, 2020, 3920 and 5820. Each is 1500 wide, and the
    // gap of 400 takes the dash, which the fourth box does not need.
    for (int k = 1; k <= 4; ++k) {
        const double left = 120 + (k - 1) * 1900;
        cboOption[static_cast<size_t>(k)] =
            optionsCombo(frame, indexed("cboOption", k), false, nowPlayingItems(k), left, 300, 1500);
        if (k < 4) {
            QLabel* dash = optionsLabel(frame, QStringLiteral(" - "), left + 1520, 300, 360, 315);
            QFont big = dash->font();
            big.setPointSize(12);
            big.setBold(true);
            dash->setFont(big);
        }
        // Connected after the box has its items and its index of -1. Filling it would otherwise
        // call showPreview while txtAlternativ and lblVorschau do not exist yet.
        connect(cboOption[static_cast<size_t>(k)], &QComboBox::currentIndexChanged, this, &frmOptionen::showPreview);
    }
    optionsLabel(frame, QStringLiteral("Alternativtext:"), 120, 780, 2300);
    txtAlternativ = placeControl<QLineEdit>(frame, QStringLiteral("txtAlternativ"), 2450, 740, 5100, 315);
    optionsLabel(frame, QStringLiteral("Text bei Wiedergabestop:"), 120, 1180, 2300);
    txtStop = placeControl<QLineEdit>(frame, QStringLiteral("txtStop"), 2450, 1140, 5100, 315);
    optionsLabel(frame, QStringLiteral("Vorschau:"), 120, 1640, 2300);
    lblVorschau = placeControl<QLabel>(frame, QStringLiteral("lblVorschau"), 2450, 1600, 5100, 315);
    lblVorschau->setFrameShape(QFrame::Box);
    lblVorschau->setAlignment(Qt::AlignCenter);
    lblVorschau->setTextFormat(Qt::PlainText);
    // txtStop needs no such connection, as the preview is made from the four choices and the
    // alternative text alone.
    connect(txtAlternativ, &QLineEdit::textChanged, this, &frmOptionen::showPreview);
}

void frmOptionen::buildChartsPage()
{
    QWidget* p = page[3];
    optionsLabel(p, QStringLiteral("Geben Sie hier bitte die maximale Titelanzahl an, die in den Charts verarbeitet "
                                   "werden soll:"),
                 120, 120, 7700, 480);
    optionsLabel(p, QStringLiteral("Derzeitige Titel in den Charts:"), 120, 720, 3000);
    // Shows the present number of titles and cannot be edited. The limit in Text2 is a free text
    // that values() passes on unchanged.
    Text1 = placeControl<QLineEdit>(p, QStringLiteral("Text1"), 120, 1000, 1500, 315);
    Text1->setEnabled(false);
    Text1->setReadOnly(true);
    optionsLabel(p, QStringLiteral("Begrenzen auf:"), 3500, 720, 3000);
    Text2 = placeControl<QLineEdit>(p, QStringLiteral("Text2"), 3500, 1000, 1500, 315);
    optionsLabel(p, QStringLiteral("Ist die Begrenzung kleiner als die momentane Titelanzahl in den Charts, entfallen "
                                   "die übrigen Titel."),
                 120, 1600, 7700, 480);
    optionsLabel(p, QStringLiteral("Es entfallen immer die Titel, die am längsten nicht gespielt wurden."), 120, 2140,
                 7700);
    optionsLabel(p, QStringLiteral("Der Übersicht wegen wird eine Begrenzung auf grösser 100 Titel empfohlen."), 120,
                 2500, 7700);
}

void frmOptionen::buildPlayerPage()
{
    QWidget* p = page[4];
    QGroupBox* mixer = optionsFrame(p, QStringLiteral("Mixer"), 60, 60, 4300, 1900);
    optionsLabel(mixer, QStringLiteral("Überblend Geschwindigkeit:"), 120, 300, 2200);
    Combo3 = optionsCombo(mixer, QStringLiteral("Combo3"), false, crossfadeSpeedTexts(), 2350, 270, 1800);
    optionsLabel(mixer, QStringLiteral("Überblenden:"), 120, 680, 2200);
    Check2 = optionsCheck(mixer, QStringLiteral("Check2"), QStringLiteral("automatisch"), 2350, 680, 1800);
    optionsLabel(mixer, QStringLiteral("Umschaltzeitpunkt:"), 120, 1040, 2200);
    // Editable, so a time outside 5 to 25 can be typed and a stored one can be shown.
    Combo5 = optionsCombo(mixer, QStringLiteral("Combo5"), true, numberTexts(5, 25), 2350, 1010, 900);
    optionsLabel(mixer, QStringLiteral("sec"), 3300, 1040, 500);
    optionsLabel(mixer, QStringLiteral("Überblend Modus:"), 120, 1440, 2200);
    Combo7 = optionsCombo(mixer, QStringLiteral("Combo7"), false,
                          {QStringLiteral("No Fading"), QStringLiteral("Fade-CrossOver")}, 2350, 1410, 1500);
    Image2 = placeControl<QLabel>(mixer, QStringLiteral("Image2"), 3880, 1380, 360, 360);
    Image2->setFrameShape(QFrame::Box);
    Image2->setScaledContents(true);
    connect(Combo7, &QComboBox::currentIndexChanged, this, &frmOptionen::showCrossfadeModePicture);

    QGroupBox* player = optionsFrame(p, QStringLiteral("Player"), 4420, 60, 3500, 1900);
    optionsLabel(player, QStringLiteral("Wiedergabemodus:"), 120, 300, 1500);
    Check1 = optionsCheck(player, QStringLiteral("Check1"), QStringLiteral("kontinuierlich"), 1650, 300, 1750);
    const QString scanTip = QStringLiteral("Legt die Dauer für die Anspielfunktion fest");
    optionsLabel(player, QStringLiteral("Zeitintervall Scan:"), 120, 640, 1500)->setToolTip(scanTip);
    Text3 = placeControl<QLineEdit>(player, QStringLiteral("Text3"), 1650, 610, 700, 315);
    Text3->setToolTip(scanTip);
    optionsLabel(player, QStringLiteral("sec"), 2400, 640, 500)->setToolTip(scanTip);
    // Corrects the text while it is being typed. setText sends textChanged again, so this runs a
    // second time and stops once scanIntervalRule returns its input unchanged; a rule that kept
    // altering its own result would never end.
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString corrected = scanIntervalRule(text);
        if (corrected != text)
            Text3->setText(corrected);
    });
    QGroupBox* skin = optionsFrame(player, {}, 60, 980, 3380, 860);
    optionsLabel(skin, QStringLiteral("Auswahl vorgefertigter Oberflächengrafik (Skin):"), 60, 30, 3260, 420);
    QStringList schemes;
    for (const ColourScheme& scheme : colourSchemes())
        schemes << scheme.name;
    Combo4 = optionsCombo(skin, QStringLiteral("Combo4"), true, schemes, 60, 480, 2400);
    // activated comes from the user's choice and not from setting the index in code, so load() can
    // show the stored skin without running skinChosen, which changes the settings and moves the
    // focus.
    connect(Combo4, &QComboBox::activated, this, &frmOptionen::skinChosen);

    // The long captions need the page's whole width.
    QGroupBox* other = optionsFrame(p, QStringLiteral("Diverse"), 60, 2020, 7860, 1640);
    optionsLabel(other, QStringLiteral("Schriftgröße:"), 120, 300, 1200);
    Combo8 = optionsCombo(other, QStringLiteral("Combo8"), false,
                          {QStringLiteral("klein"), QStringLiteral("mittel"), QStringLiteral("groß")}, 1350, 270, 1300);
    Check3 = optionsCheck(other, QStringLiteral("Check3"), QStringLiteral("große Button für Play und Stop"), 3000,
                          300, 4700);
    Check4 = optionsCheck(other, QStringLiteral("Check4"),
                          QStringLiteral("Abgespielte Titel aus Wiedergabeliste löschen"), 120, 680, 7600);
    // The caption holds a line break, hence the height of 520 for two lines.
    Check7 = optionsCheck(other, QStringLiteral("Check7"),
                          QStringLiteral("Im Modus \"Automixer\" bei fehlendem Titel automatisch per Zufall einen Titel "
                                         "aus dem Musikarchiv\nin die Wiedergabeliste nachladen"),
                          120, 1000, 7600, 520);
}

void frmOptionen::buildSoundcardPage()
{
    QWidget* p = page[5];
    QGroupBox* playback = optionsFrame(p, QStringLiteral("Soundkarte für Wiedergabe"), 60, 60, 7860, 1400);
    // Left empty here, because fillSoundcards fills both boxes each time the tab is opened. They
    // are editable so that they can show a text such as "keine vorhanden#0" that is not among
    // their items.
    cboSoundkarteW = optionsCombo(playback, QStringLiteral("cboSoundkarteW"), true, {}, 120, 280, 7600);
    optionsLabel(playback,
                 QStringLiteral("Dies ist die Soundkarte für Audio-Wiedergabe, abspielen der Samples, den Rekorder und "
                                "das Mikrofon. Dies sollte die qualitativ hochwertigere Soundkarte sein. Schliessen Sie "
                                "bitte an den Audio-Ausgang dieser Soundkarte Ihren Verstärker mit den Lautsprechern und "
                                "das Mikrofon an."),
                 120, 640, 7600, 720);
    QGroupBox* headphone = optionsFrame(p, QStringLiteral("Soundkarte für Kopfhörer (Titelvorhören)"), 60, 1500,
                                        7860, 1700);
    cboSoundkarteV = optionsCombo(headphone, QStringLiteral("cboSoundkarteV"), true, {}, 120, 280, 7600);
    optionsLabel(headphone,
                 QStringLiteral("Dies ist die Soundkarte (falls vorhanden) für das Vorhören mit Kopfhörer. Hierfür "
                                "reicht, je nach Anspruch, ein einfacher USB-Audio-Stick."),
                 120, 640, 7600, 420);
    QLabel* note = optionsLabel(headphone,
                                QStringLiteral("Sollte in der obigen Liste keine Soundkarte zur Auswahl stehen und Sie "
                                               "das Vorhören mit Kopfhörer trotzdem nutzen wollen, müssen Sie eine "
                                               "2.Soundkarte installieren."),
                                120, 1080, 7600, 560);
    note->setStyleSheet(QStringLiteral("color: rgb(0,128,0);"));
    Command20 = optionsButton(p, QStringLiteral("Command20"), QStringLiteral("Hilfe"), QStringLiteral("Hilfe"), 60,
                              3240, 1500, 375);
    // The help path is worked out at the click, not when the page is built.
    connect(Command20, &QPushButton::clicked, this, [] { openWebTarget(QUrl::fromLocalFile(soundcardHelpPath())); });
}

// The two lists keep no state of their own. Each handler passes the action to columns_ and then
// calls showColumns, which draws lists, selection and arrow buttons afresh; a new button should
// follow the same two steps.
void frmOptionen::buildColumnsPage()
{
    QWidget* p = page[6];
    QGroupBox* hiddenFrame = optionsFrame(p, QStringLiteral("Versteckte Spalten"), 120, 120, 3495, 2175);
    List1 = placeControl<QListWidget>(hiddenFrame, QStringLiteral("List1"), 120, 240, 3255, 1815);
    QGroupBox* visibleFrame = optionsFrame(p, QStringLiteral("Sichtbare Spalten"), 4320, 120, 3495, 2775);
    List2 = placeControl<QListWidget>(visibleFrame, QStringLiteral("List2"), 120, 240, 3255, 1815);
    Command21 = optionsButton(visibleFrame, QStringLiteral("Command21"), QStringLiteral("Spalte nach unten"),
                              QStringLiteral("Spalte nach unten"), 120, 2280, 1545);
    Command22 = optionsButton(visibleFrame, QStringLiteral("Command22"), QStringLiteral("Spalte noch oben"),
                              QStringLiteral("Spalte noch oben"), 1920, 2280, 1500);
    Command23 = optionsButton(p, QStringLiteral("Command23"), QStringLiteral(">>"),
                              QStringLiteral("ausgewählte Spalte nach rechts"), 3720, 480, 500);
    Command24 = optionsButton(p, QStringLiteral("Command24"), QStringLiteral("<<"),
                              QStringLiteral("ausgewählte Spalte nach links"), 3720, 960, 500);
    for (QPushButton* arrow : {Command23, Command24}) {
        QFont font = arrow->font();
        font.setPointSizeF(9.75);
        font.setBold(true);
        arrow->setFont(font);
    }
    Command26 = optionsButton(p, QStringLiteral("Command26"), QStringLiteral("Standard"),
                              QStringLiteral("Standard herstellen"), 120, 2400, 3420);
    QGroupBox* wheel = optionsFrame(p, QStringLiteral("Einstellung Maus-Scrollen (Wheel)"), 120, 2940, 7700, 700);
    optionsLabel(wheel, QStringLiteral("Zeilen-Sprung pro Radbewegung:"), 120, 300, 2800);
    // Eleven choices: the numbers 1 to 10 and a whole page.
    QStringList rows = numberTexts(1, 10);
    rows << QStringLiteral("Ganze Seite");
    Combo6 = optionsCombo(wheel, QStringLiteral("Combo6"), true, rows, 3000, 270, 1500);
    optionsLabel(wheel, QStringLiteral("Zeilen"), 4600, 300, 1000);

    // itemClicked follows the user's mouse, so the rows that showColumns selects in code do not
    // come back here as clicks.
    connect(List1, &QListWidget::itemClicked, this, [this] {
        columns_.clickHidden(List1->currentRow());
        showColumns();
    });
    connect(List2, &QListWidget::itemClicked, this, [this] {
        columns_.clickVisible(List2->currentRow());
        showColumns();
    });
    connect(Command23, &QPushButton::clicked, this, [this] {
        columns_.SpalteEinblenden();
        showColumns();
    });
    connect(Command24, &QPushButton::clicked, this, [this] {
        // With two or fewer columns visible the editor answers TooFewVisible, and the user is told
        // why nothing was moved.
        if (columns_.SpalteAusblenden() == ColumnEditor::Outcome::TooFewVisible)
            seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                        QStringLiteral("Es müssen mindestens 2 Spalten im Musikarchiv angezeigt werden!"),
                                        QMessageBox::Ok, QMessageBox::Ok);
        showColumns();
    });
    connect(Command21, &QPushButton::clicked, this, [this] {
        columns_.SpalteNachUnten();
        showColumns();
    });
    connect(Command22, &QPushButton::clicked, this, [this] {
        columns_.SpalteNachOben();
        showColumns();
    });
    connect(Command26, &QPushButton::clicked, this, [this] {
        columns_.SpaltenStandard();
        showColumns();
    });
}

// Must follow each change to columns_, or the lists and buttons show an older state. Both lists
// are emptied and filled again, so the selection has to be restored from the row that the editor
// remembers.
void frmOptionen::showColumns()
{
    // Pairs each list with its names and its selected row. The pointers lead into columns_, which
    // must not change during the loop.
    const std::pair<QListWidget*, std::pair<const QStringList*, int>> lists[] = {
        {List1, {&columns_.hidden(), columns_.hiddenSelection()}},
        {List2, {&columns_.visible(), columns_.visibleSelection()}},
    };
    for (const auto& [list, content] : lists) {
        // Holds back the list's signals while it is emptied and refilled.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(*content.first);
        list->setCurrentRow(content.second);
        // Row -1 means no selection, and no row may stay highlighted then.
        if (content.second < 0)
            list->clearSelection();
    }
    Command23->setEnabled(columns_.showEnabled());
    Command24->setEnabled(columns_.hideEnabled());
}

// Reads the settings and the state in start into controls that must exist already. Some steps also
// call a display method directly, because setting a control to the value it already has sends no
// signal.
void frmOptionen::load(const OptionsStart& start)
{
    const Config& c = settings_;
    // The now-playing line.
    lblPfadMeta->setText(c.MetaDatPath);
    const NowPlayingChoices choices = sonavi::nowPlayingChoices(c.MetaStatus);
    // The choices are counted from 0 and the boxes from 1; boxChoices makes the same shift on the
    // way back.
    for (int k = 1; k <= 4; ++k)
        cboOption[static_cast<size_t>(k)]->setCurrentIndex(choices[static_cast<size_t>(k - 1)]);
    txtAlternativ->setText(c.MetaAlternativ);
    txtStop->setText(c.MetaStop);
    // Needed when the stored values equal the empty state of the controls: no signal is sent then,
    // and the preview would stay blank.
    showPreview();

    Check4->setChecked(c.RemovePlayed.on());
    Check5->setChecked(c.ScreensaverLocked);
    Check6->setChecked(c.KeyHelpEnabled);
    Check7->setChecked(c.RefillFromArchive);
    Check8->setChecked(c.TagTooltips);

    // The editor takes over the grid's columns first; showColumns then has something to draw.
    columns_.fill(start.gridColumns);
    showColumns();

    // Large buttons are offered with start.wideWindow alone. Without it the box is greyed and
    // unticked, whatever the settings hold.
    Check3->setEnabled(start.wideWindow);
    Check3->setChecked(start.wideWindow && c.bigButtons);

    showComboText(Combo4, c.SkinName);
    // Gives the skin box the grid's present colours, as skinChosen later does with those of a
    // newly chosen scheme.
    QPalette palette = Combo4->palette();
    palette.setColor(QPalette::Base, start.gridBack);
    palette.setColor(QPalette::Text, start.gridFore);
    Combo4->setPalette(palette);
    showComboText(Combo6, c.WheelRows);
    showComboText(Combo7, c.CrossfadeMode);
    showCrossfadeModePicture();
    showComboText(Combo8, c.FontSizeName);

    QPixmap logo(ProgramFolder() + QStringLiteral("/Sonavi.bmp"));
    // A bitmap that is missing or unreadable gives a null pixmap, and the built-in drawing takes
    // its place in the label's size.
    Image1->setPixmap(logo.isNull() ? shellDrawing(QStringLiteral("logo"), Image1->size()) : logo);

    // The change signal sends this text through scanIntervalRule, so a stored interval that breaks
    // the rule already appears corrected.
    Text3->setText(c.ScanInterval);
    showComboText(Combo5, c.SwitchTime);
    Check1->setChecked(start.continuousPlay);
    Check2->setChecked(start.mixerAutomatic);
    showComboText(Combo3, start.crossfadeSpeed);

    Text1->setText(QString::number(chartTitleCount(chartsPath(c.DataFolder))));
    Label5->setText(QStringLiteral("Produkt-Version: ") + installedVersionText());
    Label6->setText(QStringLiteral("Ort der Datei: ") + ProgramFolder());
    Label6->setToolTip(plainToolTip(ProgramFolder()));

    // The limit is read for the data folder and put into the shared settings before it is shown,
    // so this changes the settings without an OK.
    settings_.Titelbegrenzung = readTitelbegrenzung(c.DataFolder, settings_.Titelbegrenzung);
    Text2->setText(chartLimitText(settings_.Titelbegrenzung));

    // Without a primary screen the check is skipped. Only the width decides: 800 x 600 brings the
    // message, a width of 1000 does not.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        if (size.width() < kMinimumScreenPixels)
            seams().dialogs->messageBox(
                this, QMessageBox::Question, programName(),
                QStringLiteral("Die momentane Bildschirmauflösung beträgt: %1 x %2 Pixel.\nFür die bestmögliche "
                               "Darstellung sollte die Auflösung des Bildschirmes auf mindestens 1024 x 768 Pixel "
                               "eingestellt sein.")
                    .arg(size.width())
                    .arg(size.height()),
                QMessageBox::Ok, QMessageBox::Ok);
    }
}

// Takes a tab number counted from 1 and shows that page alone.
void frmOptionen::tabClicked(int index)
{
    for (int k = 1; k <= 6; ++k)
        page[static_cast<size_t>(k)]->setVisible(k == index);
    // The devices are read each time the page comes to the front, not once at the start, so the
    // list is as new as the visit.
    if (index == 5)
        fillSoundcards();
}

// Rebuilds both boxes from the device list and selects the devices in the settings, so a choice
// not yet saved is replaced when the tab is opened again. The steps are ordered: enable and empty,
// add the entries, settle the cases of one and of no device, then select.
void frmOptionen::fillSoundcards()
{
    cboSoundkarteW->clear();
    cboSoundkarteV->clear();
    // An earlier call may have disabled the boxes when fewer devices were found.
    cboSoundkarteW->setEnabled(true);
    cboSoundkarteV->setEnabled(true);
    const QStringList entries = soundcardEntries(deviceListPath(settings_.DataFolder));
    cboSoundkarteW->addItems(entries);
    cboSoundkarteV->addItems(entries);
    // Adding the entries has selected the first one. Without this reset it would look chosen
    // although the settings name another device.
    cboSoundkarteW->setCurrentIndex(-1);
    cboSoundkarteV->setCurrentIndex(-1);
    // A single device serves playback, which leaves none for the headphones: that box shows a
    // fixed text and is locked.
    if (entries.size() == 1) {
        cboSoundkarteV->setEditText(QStringLiteral("keine vorhanden#0"));
        cboSoundkarteV->setEnabled(false);
    }
    // Compares by device number, not by name. With no match a box stays without a choice; if two
    // entries had the same number, the later one would win.
    for (int j = 0; j < entries.size(); ++j) {
        const int device = soundcardEntryDevice(entries[j]);
        if (device == settings_.PlaybackDevice)
            cboSoundkarteW->setCurrentIndex(j);
        // The locked box must keep its fixed text, even where the one device present is the stored
        // headphone device.
        if (device == settings_.HeadphoneDevice && cboSoundkarteV->isEnabled())
            cboSoundkarteV->setCurrentIndex(j);
    }
    // Without entries both boxes show a fixed text and are locked.
    if (entries.isEmpty()) {
        cboSoundkarteV->setEditText(QStringLiteral("keine vorhanden#0"));
        cboSoundkarteW->setEditText(QStringLiteral("undefiniert#1"));
        cboSoundkarteW->setEnabled(false);
        cboSoundkarteV->setEnabled(false);
    }
}

// The four positions, with -1 for a box without a choice. Preview and saved status are both made
// from this, so they cannot differ in what they read.
NowPlayingChoices frmOptionen::boxChoices() const
{
    NowPlayingChoices choices {};
    for (int k = 1; k <= 4; ++k)
        choices[static_cast<size_t>(k - 1)] = cboOption[static_cast<size_t>(k)]->currentIndex();
    return choices;
}

// Also runs during load(), once for each control that changes, and shows a mix of old and new
// values until the last call.
void frmOptionen::showPreview() { lblVorschau->setText(nowPlayingPreview(boxChoices(), txtAlternativ->text())); }

// Borrows the picture from the control that steuerElement finds for the mode. For another text, or
// where no control is found, the present picture stays.
void frmOptionen::showCrossfadeModePicture()
{
    const QString mode = Combo7->currentText();
    const QLabel* picture = mode == QLatin1String("No Fading")        ? steuerElement(QStringLiteral("ImgUEModus(1)"))
                            : mode == QLatin1String("Fade-CrossOver") ? steuerElement(QStringLiteral("ImgUEModus(3)"))
                                                                      : nullptr;
    if (picture)
        Image2->setPixmap(picture->pixmap());
}

// Puts the name into the shared settings at once, before OK, and shows the scheme's colours in the
// box as a sample.
void frmOptionen::skinChosen()
{
    settings_.SkinName = Combo4->currentText();
    // The box is editable, so the name may belong to no scheme; the colours then stay as they are.
    if (const ColourScheme* scheme = colourScheme(settings_.SkinName)) {
        QPalette palette = Combo4->palette();
        palette.setColor(QPalette::Base, scheme->background);
        palette.setColor(QPalette::Text, scheme->text);
        Combo4->setPalette(palette);
    }
    // With the focus on OK, the arrow keys no longer step through the skins.
    Command5->setFocus();
}

// Collects the controls without changing anything. Free texts are passed on as typed, and
// OptionenSpeichern checks the result before it is sent.
OptionValues frmOptionen::values() const
{
    OptionValues v;
    v.MetaStatus = nowPlayingStatus(boxChoices());
    v.MetaAlternativ = txtAlternativ->text();
    v.MetaStop = txtStop->text();
    v.RemovePlayed = Check4->isChecked();
    v.Titelbegrenzung = Text2->text();
    v.SwitchTime = Combo5->currentText();
    v.ScanInterval = Text3->text();
    v.continuousPlay = Check1->isChecked();
    v.mixerAutomatic = Check2->isChecked();
    v.bigButtons = Check3->isChecked();
    v.ScreensaverLocked = Check5->isChecked();
    v.KeyHelpEnabled = Check6->isChecked();
    v.crossfadeSpeed = Combo3->currentText();
    v.SkinName = Combo4->currentText();
    // Index 4 is the "Soundkarten" tab. Its boxes are filled when the tab is opened, so they are
    // read only while it is in front; otherwise the two devices are not set here.
    if (TabStrip1->currentIndex() == 4) {
        const auto device = [](const QComboBox* box) -> std::optional<int> {
            const int number = soundcardEntryDevice(box->currentText());
            // A negative number means that the text names no device, and becomes "no value" rather
            // than a device number.
            return number >= 0 ? std::optional<int>(number) : std::nullopt;
        };
        v.HeadphoneDevice = device(cboSoundkarteV);
        v.PlaybackDevice = device(cboSoundkarteW);
    }
    v.WheelRows = Combo6->currentText();
    v.CrossfadeMode = Combo7->currentText();
    v.FontSizeName = Combo8->currentText();
    v.RefillFromArchive = Check7->isChecked();
    v.TagTooltips = Check8->isChecked();
    // The editor knows the new order but not the settings, so it asks through this function for
    // the width stored for each position.
    v.columns = columns_.columns(
        [this](int position, double whenMissing) { return storedColumnWidth(settings_, position, whenMissing); });
    return v;
}

// The values are read once, and the same set is checked and sent. The check comes first, so a text
// that cannot be stored sends nothing.
void frmOptionen::OptionenSpeichern()
{
    const OptionValues v = values();
    const QStringList unstorable = unstorableOptionTexts(v);
    if (!unstorable.isEmpty()) {
        seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                    QStringLiteral("Diese Angaben enthalten Zeichen, die Sonavi nicht speichern kann: "
                                                   "%1\nBitte ändern Sie sie; es wurde nichts gespeichert.")
                                        .arg(unstorable.join(QStringLiteral(", "))),
                                    QMessageBox::Ok, QMessageBox::Ok);
        // The window stays open with its entries, so the user can correct the texts listed in the
        // message.
        return;
    }
    // Sent before close(), because closing leads to the window's deletion.
    emit accepted(v);
    close();
}

// registerFileTypes reads and writes files and must not hold up the window, so it runs beside it.
// The message appears only when there are failures; success stays silent.
void frmOptionen::AlsStandardPlayer()
{
    // The program path is fetched before the work starts and captured by value, so the work uses
    // nothing of the window.
    runBeside<QString>(
        *this, [program = QCoreApplication::applicationFilePath()] { return registerFileTypes(program); },
        [this](const QString& failures) {
            if (!failures.isEmpty())
                seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                            fileAssociationFailureText(failures), QMessageBox::Ok, QMessageBox::Ok);
        },
        kNoDeadline);
}

// Stands in for the click signal that labels lack: releasing a mouse button over one of the two
// watched labels opens the website or a mail to the author.
bool frmOptionen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label2)
            openWebTarget(QUrl(homePageAddress()));
        else if (watched == Label3)
            openWebTarget(mailToAuthorUrl());
    }
    // The event is passed on and not swallowed, so the labels still handle it themselves.
    return QWidget::eventFilter(watched, event);
}

} // namespace sonavi
