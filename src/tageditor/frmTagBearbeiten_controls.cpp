// The tag editor's controls: built group by group, connected, and filled with the genre lists and the
// field histories.
#include "tageditor/frmTagBearbeiten.h"

#include "core/config.h"
#include "core/seams.h"
#include "core/twips.h"
#include "tageditor/bpmdetection.h"
#include "tageditor/tageditorlogic.h"
#include "tags/clsAudioGenie.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

namespace sonavi {

namespace {

// Every control here is made through this helper. The parent passed to the constructor owns the
// widget, so nothing in this class has to delete it. T must be constructible from a parent alone,
// which is why captionLabel, whose label takes its text in the constructor, does not use it.
template <typename T>
T* makeNamed(QWidget* parent, const QString& name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// Captions get no object name and are not kept in members: the parent deletes them and nothing
// changes them later. Plain text format stops Qt from reading a caption as rich text.
QLabel* captionLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

// setEditable(true) is what gives the box its inner line edit; buildControls calls lineEdit() on
// four of these boxes and would get null without it. NoInsert keeps text typed and confirmed with
// Enter out of the list, so the list holds only what the fill methods put there.
QComboBox* freeTextBox(QWidget* parent, const QString& name)
{
    auto* box = makeNamed<QComboBox>(parent, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    return box;
}

} // namespace

// Must run before connectBoxes, fillGenreLists and LoadFieldHistory, since all three use the
// pointers set here. The groups do not depend on one another, but the steps after them need the
// finished controls.
void frmTagBearbeiten::buildControls()
{
    buildId3v2Group();
    buildCoverGroup();
    buildLyricsGroup();
    buildInfoGroup();
    buildWritingGroup();
    buildTempoGroup();
    buildFilesGroup();
    buildHiddenState();

    // The cover controls start in the state of an unticked chkBild. The handler of that box in
    // connectBoxes calls the same method with the tick.
    enableCoverButtons(false);

    // For the combo boxes the filter goes on the inner line edit, because that child receives the
    // mouse and key events of the text area; a filter on the box itself would miss them. The year
    // and genre boxes are left out.
    for (QWidget* field : std::initializer_list<QWidget*> {txtTitelV2, txtInterpretV2->lineEdit(), txtAlbumV2->lineEdit(),
                                                         txtBewertungV2->lineEdit(), txtKommentarV2->lineEdit()})
        field->installEventFilter(this);
}

// Works in two passes: first all fields and boxes are created, then a table of rows places them.
// The table copies the pointers, so a field has to exist before the table is built. A new field
// needs its creation above and a row in the table.
void frmTagBearbeiten::buildId3v2Group()
{
    // ID3v2 group: one row per field, the box of multi-file mode right of it.
    fraV2 = makeNamed<QGroupBox>(this, QStringLiteral("fraV2"));
    fraV2->setTitle(QStringLiteral("ID3V2 Tag"));
    fraV2->setGeometry(twipRect(120, 60, 5800, 4200));
    txtTitelV2 = makeNamed<QLineEdit>(fraV2, QStringLiteral("txtTitelV2"));
    // The right button selects the whole title; no menu pops up over it.
    txtTitelV2->setContextMenuPolicy(Qt::NoContextMenu);
    txtInterpretV2 = freeTextBox(fraV2, QStringLiteral("txtInterpretV2"));
    txtAlbumV2 = freeTextBox(fraV2, QStringLiteral("txtAlbumV2"));
    txtJahrV2 = freeTextBox(fraV2, QStringLiteral("txtJahrV2"));
    txtZeit = makeNamed<QLineEdit>(fraV2, QStringLiteral("txtZeit"));
    txtZeit->setReadOnly(true);
    txtZeit->setEnabled(false);
    cmbStilV2 = freeTextBox(fraV2, QStringLiteral("cmbStilV2"));
    txtKommentarV2 = freeTextBox(fraV2, QStringLiteral("txtKommentarV2"));
    txtBewertungV2 = freeTextBox(fraV2, QStringLiteral("txtBewertungV2"));
    txtTrackV2 = makeNamed<QLineEdit>(fraV2, QStringLiteral("txtTrackV2"));
    txtBPMV2 = makeNamed<QLineEdit>(fraV2, QStringLiteral("txtBPMV2"));
    // Limits typing to three characters, so 999 is the largest whole number that fits.
    txtBPMV2->setMaxLength(3);
    chkInterpret = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkInterpret"));
    chkAlbum = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkAlbum"));
    chkJahr = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkJahr"));
    chkStil = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkStil"));
    chkKommentar = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkKommentar"));
    chkBewertung = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkBewertung"));
    // The order of the rows is the order on screen. A null box marks a field without a tick box:
    // title, time, track and BPM.
    const struct {
        const char* label;
        QWidget* field;
        QCheckBox* box;
    } rows[] = {{"Titel:", txtTitelV2, nullptr},         {"Interpret:", txtInterpretV2, chkInterpret},
                {"Album:", txtAlbumV2, chkAlbum},        {"Jahr:", txtJahrV2, chkJahr},
                {"Zeit:", txtZeit, nullptr},             {"Stil:", cmbStilV2, chkStil},
                {"Kommentar:", txtKommentarV2, chkKommentar}, {"Bewertung:", txtBewertungV2, chkBewertung},
                {"Track:", txtTrackV2, nullptr},         {"BPM:", txtBPMV2, nullptr}};
    // Each row is 385 twips below the one before. The ten rows start at 300, 685 and so on up to
    // 300 + 9 * 385 = 3765, and the last field ends at 3765 + 330 = 4095, just inside the group's
    // height of 4200. An eleventh row would need a taller group.
    int top = 300;
    for (const auto& row : rows) {
        captionLabel(fraV2, QString::fromUtf8(row.label), twipRect(120, top + 30, 1200, 285));
        // Narrow fields end at 1350 + 1500 = 2850, wide ones at 1350 + 3850 = 5200, which leaves
        // 100 twips before the tick boxes at 5300. The boxes stay in that one column even beside
        // the narrow year field.
        const bool narrow = row.field == txtZeit || row.field == txtTrackV2 || row.field == txtBPMV2
                            || row.field == txtJahrV2;
        row.field->setGeometry(twipRect(1350, top, narrow ? 1500 : 3850, 330));
        // This also enables the field, so it undoes the setEnabled(false) given to txtZeit above.
        setLook(row.field, Look::Normal);
        if (row.box) {
            row.box->setGeometry(twipRect(5300, top + 30, 330, 285));
            row.box->setVisible(false);
        }
        top += 385;
    }
    // Has to come after the loop, which gave every field the normal look and enabled it. Greyed
    // disables the playing time again.
    setLook(txtZeit, Look::Greyed);
}

void frmTagBearbeiten::buildCoverGroup()
{
    // Cover.
    auto* cover = makeNamed<QGroupBox>(this, QStringLiteral("fraCover"));
    cover->setTitle(QStringLiteral("Cover"));
    cover->setGeometry(twipRect(6000, 60, 2900, 4200));
    imgV2 = makeNamed<QLabel>(cover, QStringLiteral("imgV2"));
    imgV2->setGeometry(twipRect(390, 300, 2100, 2100));
    // The pixmap is stretched to fill the label, whatever its own size, so imgV2 can be handed
    // pictures of any resolution without scaling them first.
    imgV2->setScaledContents(true);
    imgV2->setStyleSheet(QStringLiteral("background: rgb(0, 0, 64);"));
    Command2 = makeNamed<QPushButton>(cover, QStringLiteral("Command2"));
    Command2->setText(QStringLiteral("Bild aus Datei hinzufügen"));
    Command2->setGeometry(twipRect(120, 2500, 2660, 360));
    Command9 = makeNamed<QPushButton>(cover, QStringLiteral("Command9"));
    Command9->setText(QStringLiteral("Kopieren"));
    Command9->setGeometry(twipRect(120, 2900, 1300, 360));
    Command10 = makeNamed<QPushButton>(cover, QStringLiteral("Command10"));
    Command10->setText(QStringLiteral("Einfügen"));
    Command10->setGeometry(twipRect(1480, 2900, 1300, 360));
    Command11 = makeNamed<QToolButton>(cover, QStringLiteral("Command11"));
    Command11->setText(QStringLiteral("Bild aus Web hinzufügen"));
    // Splits the button in two: the arrow opens the menu, while a click on the button itself emits
    // clicked, which connectBoxes ties to the search for artist and title, the same as the first
    // menu entry.
    Command11->setPopupMode(QToolButton::MenuButtonPopup);
    Command11->setGeometry(twipRect(120, 3300, 2660, 360));
    Command11->setToolTip(QStringLiteral("Bild im Web suchen"));
    // setMenu does not take ownership, so the button is also made the parent of the menu and
    // deletes it.
    MTest = new QMenu(QStringLiteral("Mtest"), Command11);
    MTest->setObjectName(QStringLiteral("MTest"));
    const struct {
        const char* name;
        const char* caption;
        PictureSearch kind;
    } searches[] = {{"m1", "Interpret, Titel", PictureSearch::ArtistTitle},
                    {"m2", "Interpret", PictureSearch::Artist},
                    {"m3", "Titel", PictureSearch::Title},
                    {"m4", "Album", PictureSearch::Album},
                    {"m5", "Interpret, Album", PictureSearch::ArtistAlbum}};
    // The menu owns the actions it creates. The lambda copies the kind because the table is a
    // local array that is gone by the time an entry is chosen; capturing the loop reference would
    // leave it dangling.
    for (const auto& search : searches) {
        QAction* item = MTest->addAction(QString::fromUtf8(search.caption));
        item->setObjectName(QString::fromLatin1(search.name));
        connect(item, &QAction::triggered, this, [this, kind = search.kind] { webPictureSearch(kind); });
    }
    Command11->setMenu(MTest);
    chkBild = makeNamed<QCheckBox>(cover, QStringLiteral("chkBild"));
    chkBild->setGeometry(twipRect(120, 3750, 330, 285));
    chkBild->setVisible(false);
    // Belongs to the window rather than to the cover group, and stays hidden. It shares its
    // handler with Command2.
    Command3 = makeNamed<QPushButton>(this, QStringLiteral("Command3"));
    Command3->setText(QStringLiteral("Ändern"));
    Command3->setVisible(false);
    // Kept for the names only: nothing fills them.
    lstImages = makeNamed<QListWidget>(cover, QStringLiteral("lstImages"));
    lstImages->setVisible(false);
    fraMode = makeNamed<QWidget>(cover, QStringLiteral("fraMode"));
    fraMode->setVisible(false);
}

void frmTagBearbeiten::buildLyricsGroup()
{
    // Lyrics.
    auto* lyrics = makeNamed<QGroupBox>(this, QStringLiteral("fraLyrics"));
    lyrics->setTitle(QStringLiteral("Lyrics (Songtext)"));
    lyrics->setGeometry(twipRect(9000, 60, 3000, 4200));
    Text1 = makeNamed<QPlainTextEdit>(lyrics, QStringLiteral("Text1"));
    Text1->setGeometry(twipRect(120, 300, 2760, 3350));
    // With the bar permanently visible the text width stays the same, so lines do not wrap anew
    // when the lyrics grow past the visible height.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLook(Text1, Look::Normal);
    MyButton3 = makeNamed<QPushButton>(lyrics, QStringLiteral("MyButton3"));
    MyButton3->setText(QStringLiteral("Lyrics im Web suchen"));
    MyButton3->setToolTip(QStringLiteral("Passende Lyric im Web suchen"));
    MyButton3->setGeometry(twipRect(120, 3720, 2760, 360));
}

void frmTagBearbeiten::buildInfoGroup()
{
    // Information about the audio stream.
    auto* info = makeNamed<QGroupBox>(this, QStringLiteral("fraInfo"));
    info->setTitle(QStringLiteral("Info - Audio"));
    info->setGeometry(twipRect(120, 4320, 2900, 1900));
    List1 = makeNamed<QListWidget>(info, QStringLiteral("List1"));
    List1->setGeometry(twipRect(120, 280, 2660, 1500));
}

void frmTagBearbeiten::buildWritingGroup()
{
    // Writing and renaming.
    auto* writing = makeNamed<QGroupBox>(this, QStringLiteral("fraSchreiben"));
    writing->setTitle(QStringLiteral("ID3Tag editieren"));
    writing->setGeometry(twipRect(3100, 4320, 2820, 1900));
    Command7 = makeNamed<QPushButton>(writing, QStringLiteral("Command7"));
    Command7->setText(QStringLiteral("Datei umbenennen"));
    Command7->setGeometry(twipRect(120, 300, 2580, 390));
    Command6 = makeNamed<QPushButton>(writing, QStringLiteral("Command6"));
    Command6->setText(QStringLiteral("Tag schreiben"));
    Command6->setToolTip(QStringLiteral("ID3Tag schreiben und in Datei speichern"));
    Command6->setGeometry(twipRect(120, 750, 2580, 390));
    lblStatus = makeNamed<QLabel>(writing, QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setText(QStringLiteral("0 Titel bearbeitet"));
    lblStatus->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    // Room for three lines: the texts during a save wrap.
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setGeometry(twipRect(120, 1170, 2580, 690));
}

void frmTagBearbeiten::buildTempoGroup()
{
    // Tempo detection.
    auto* bpm = makeNamed<QGroupBox>(this, QStringLiteral("fraBPM"));
    bpm->setTitle(QStringLiteral("BPM auslesen"));
    bpm->setGeometry(twipRect(6000, 4320, 6000, 1900));
    // Index 0 is the start of the stretch to analyse, index 1 its end, both in percent of the
    // file. The pairs sit side by side: slider 0 covers 120 to 2320 with its label from 2380,
    // slider 1 covers 3020 to 5220 with its label from 5280.
    for (int i = 0; i < 2; ++i) {
        Slider1[i] = makeNamed<QSlider>(bpm, QStringLiteral("Slider1(%1)").arg(i));
        Slider1[i]->setOrientation(Qt::Horizontal);
        // The start runs from 1 to 90 and the end from 10 to 99. Slider1_Change keeps the end
        // ahead of the start, and the upper limit of 99 bounds how far it can push.
        Slider1[i]->setRange(i == 0 ? 1 : 10, i == 0 ? 90 : 99);
        Slider1[i]->setValue(i == 0 ? 10 : 90);
        Slider1[i]->setSingleStep(1);
        Slider1[i]->setPageStep(5);
        Slider1[i]->setTickPosition(QSlider::NoTicks);
        Slider1[i]->setToolTip(i == 0 ? QStringLiteral("Start bei") : QStringLiteral("Ende bei"));
        Slider1[i]->setGeometry(twipRect(120 + i * 2900, 300, 2200, 300));
        lblSlider[i] = makeNamed<QLabel>(bpm, QStringLiteral("lblSlider(%1)").arg(i));
        lblSlider[i]->setTextFormat(Qt::PlainText);
        // The sliders are not connected yet, so setValue above does not reach Slider1_Change.
        // These texts must therefore match the initial values 10 and 90 by hand.
        lblSlider[i]->setText(i == 0 ? QStringLiteral("10%") : QStringLiteral("90%"));
        lblSlider[i]->setGeometry(twipRect(2380 + i * 2900, 300, 500, 285));
    }
    pbProcess = makeNamed<QProgressBar>(bpm, QStringLiteral("pbProcess"));
    pbProcess->setGeometry(twipRect(120, 700, 5760, 250));
    pbProcess->setTextVisible(false);
    // The progress signal of the detection goes straight to setValue without scaling, so this
    // range fixes its unit as percent.
    pbProcess->setRange(0, 100);
    pbProcess->setValue(0);
    captionLabel(bpm, QStringLiteral("BPM:"), twipRect(120, 1050, 600, 285));
    lblBPM = makeNamed<QLabel>(bpm, QStringLiteral("lblBPM"));
    // Called only once lblBPM exists, because showBpm writes to the label. It also sets bpmShown_,
    // the text that MyButton2_Click reads.
    showBpm(QStringLiteral("0,00"));
    lblBPM->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    lblBPM->setGeometry(twipRect(750, 1050, 1200, 285));
    MyButton1 = makeNamed<QPushButton>(bpm, QStringLiteral("MyButton1"));
    MyButton1->setText(QStringLiteral("Start"));
    MyButton1->setToolTip(QStringLiteral("BPM-Auslese starten"));
    MyButton1->setGeometry(twipRect(2100, 1380, 1800, 400));
    MyButton2 = makeNamed<QPushButton>(bpm, QStringLiteral("MyButton2"));
    MyButton2->setText(QStringLiteral("Übernehmen"));
    MyButton2->setToolTip(QStringLiteral("In ID3Tag übernehmen"));
    MyButton2->setGeometry(twipRect(4050, 1380, 1800, 400));
    // There is no result to take over yet. tempoEnded switches the button on after a successful
    // run.
    MyButton2->setEnabled(false);
}

void frmTagBearbeiten::buildFilesGroup()
{
    // The files to edit.
    auto* files = makeNamed<QGroupBox>(this, QStringLiteral("fraDateien"));
    files->setTitle(QStringLiteral("Zu bearbeitende MP3-Datei (en)"));
    files->setGeometry(twipRect(60, 6260, 11985, 1400));
    List2 = makeNamed<QListWidget>(files, QStringLiteral("List2"));
    // Allows several files to be marked with Ctrl or Shift. Each change of the selection runs
    // List2_Click.
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List2->setGeometry(twipRect(45, 260, 11895, 700));
    Command8 = makeNamed<QPushButton>(files, QStringLiteral("Command8"));
    Command8->setText(QStringLiteral("Alle Auswählen"));
    Command8->setToolTip(QStringLiteral("Alle Titel der unteren Liste auswählen und gemeinsam bearbeiten"));
    Command8->setGeometry(twipRect(45, 1000, 2200, 340));
}

// These controls are created although they are not shown, so that code and connections using their
// pointers find real widgets. The group starts at 12300, to the right of the file group, which
// ends at 60 + 11985 = 12045.
void frmTagBearbeiten::buildHiddenState()
{
    // Hidden state: the ID3v1 group lies outside the client area.
    fraV1 = makeNamed<QGroupBox>(this, QStringLiteral("fraV1"));
    fraV1->setTitle(QStringLiteral("ID3v1 Tag"));
    fraV1->setGeometry(twipRect(12300, 60, 3000, 4200));
    fraV1->setVisible(false);
    // The table holds the addresses of the member pointers, so the loop can store each new widget
    // in its member. The lengths follow the fixed ID3v1 field widths, such as 30 for the title and
    // 4 for the year.
    const struct {
        QLineEdit** edit;
        const char* name;
        int length;
    } v1[] = {{&txtTitelV1, "txtTitelV1", 30}, {&txtInterpretV1, "txtInterpretV1", 30},
              {&txtAlbumV1, "txtAlbumV1", 30}, {&txtJahrV1, "txtJahrV1", 4},
              {&txtKommentarV1, "txtKommentarV1", 30}, {&txtTrackV1, "txtTrackV1", 2}};
    for (const auto& field : v1) {
        *field.edit = makeNamed<QLineEdit>(fraV1, QString::fromLatin1(field.name));
        (*field.edit)->setMaxLength(field.length);
        (*field.edit)->setEnabled(false);
    }
    // A combo box does not fit the table of line edits above, so it is made and disabled
    // separately.
    cmbStilV1 = freeTextBox(fraV1, QStringLiteral("cmbStilV1"));
    cmbStilV1->setEnabled(false);
    Command12 = makeNamed<QPushButton>(fraV1, QStringLiteral("Command12"));
    Command12->setText(QStringLiteral("ID3v1 ausblenden"));
    Command13 = makeNamed<QPushButton>(fraV1, QStringLiteral("Command13"));
    Command13->setText(QStringLiteral("ID3v1 einblenden"));
    lblDateiname = makeNamed<QLabel>(this, QStringLiteral("lblDateiname"));
    lblDateiname->setTextFormat(Qt::PlainText);
    lblDateiname->setVisible(false);
    lblFormat = makeNamed<QLabel>(this, QStringLiteral("lblFormat"));
    lblFormat->setTextFormat(Qt::PlainText);
    lblFormat->setVisible(false);
    Command1 = makeNamed<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setVisible(false);
    Command5 = makeNamed<QPushButton>(this, QStringLiteral("Command5"));
    Command5->setText(QStringLiteral("Abbrechen"));
    Command5->setVisible(false);
}


// Needs all controls and bpm_ to exist, since connecting a null object only prints a warning and
// leaves the control dead. Call it once per window: a second call would add every connection again
// and run each handler twice per click.
void frmTagBearbeiten::connectBoxes()
{
    connect(List2, &QListWidget::itemSelectionChanged, this, &frmTagBearbeiten::List2_Click);
    // A click moves the current row before it changes the selection: the rule runs once, for both.
    connect(List2, &QListWidget::currentRowChanged, this, &frmTagBearbeiten::currentRowMoved, Qt::QueuedConnection);
    // clicked fires for the user's clicks but not for setChecked, so code can set or clear these
    // boxes without running tickBox.
    connect(chkInterpret, &QCheckBox::clicked, this, [this] { tickBox(chkInterpret, txtInterpretV2, true); });
    connect(chkAlbum, &QCheckBox::clicked, this, [this] { tickBox(chkAlbum, txtAlbumV2, true); });
    connect(chkJahr, &QCheckBox::clicked, this, [this] { tickBox(chkJahr, txtJahrV2, true); });
    connect(chkKommentar, &QCheckBox::clicked, this, [this] { tickBox(chkKommentar, txtKommentarV2, true); });
    connect(chkBewertung, &QCheckBox::clicked, this, [this] { tickBox(chkBewertung, txtBewertungV2, true); });
    connect(chkStil, &QCheckBox::clicked, this, [this] { tickBox(chkStil, cmbStilV2, false); });
    // A tick also enables writing, because the cover alone may be what is to be saved. Removing
    // the tick leaves Command6 as it is, since other fields may still be ticked.
    connect(chkBild, &QCheckBox::clicked, this, [this] {
        enableCoverButtons(chkBild->isChecked());
        if (chkBild->isChecked())
            Command6->setEnabled(true);
    });
    connect(Command1, &QPushButton::clicked, this, &frmTagBearbeiten::ReadTagIntoForm);
    connect(Command2, &QPushButton::clicked, this, &frmTagBearbeiten::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmTagBearbeiten::Command2_Click);
    connect(Command9, &QPushButton::clicked, this, &frmTagBearbeiten::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &frmTagBearbeiten::Command10_Click);
    connect(Command11, &QToolButton::clicked, this, [this] { webPictureSearch(PictureSearch::ArtistTitle); });
    connect(MyButton3, &QPushButton::clicked, this, &frmTagBearbeiten::MyButton3_Click);
    connect(MyButton1, &QPushButton::clicked, this, &frmTagBearbeiten::MyButton1_Click);
    connect(MyButton2, &QPushButton::clicked, this, &frmTagBearbeiten::MyButton2_Click);
    for (int i = 0; i < 2; ++i) {
        // valueChanged also fires when code moves a slider, which Slider1_Change relies on to
        // refresh the other label. sliderMoved fires only while the user drags, so the tooltip
        // does not pop up for corrections made by code.
        connect(Slider1[i], &QSlider::valueChanged, this, [this, i] { Slider1_Change(i); });
        connect(Slider1[i], &QSlider::sliderMoved, this, [this, i](int value) {
            QToolTip::showText(QCursor::pos(), QString::number(value), Slider1[i]);
        });
    }
    connect(bpm_, &TempoDetection::progress, pbProcess, &QProgressBar::setValue);
    connect(bpm_, &TempoDetection::finished, this, &frmTagBearbeiten::tempoFound);
    connect(bpm_, &TempoDetection::unreadable, this, &frmTagBearbeiten::tempoUnreadable);
    // Cancelling gives the archive grid back to the user before the window closes. The grid
    // pointer may be null, hence the test.
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (archiveGrid_)
            archiveGrid_->setEnabled(true);
        close();
    });
    connect(Command6, &QPushButton::clicked, this, &frmTagBearbeiten::WriteTags);
    connect(Command7, &QPushButton::clicked, this, &frmTagBearbeiten::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmTagBearbeiten::Command8_Click);
    connect(Command12, &QPushButton::clicked, this, &frmTagBearbeiten::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &frmTagBearbeiten::Command13_Click);
}

// The two boxes are filled differently. cmbStilV1 keeps the order of the genre numbers and stores
// each number as item data; cmbStilV2 works by name, goes through sortedForBox and stores 0
// throughout. Both are cleared first, so the method can be called again.
void frmTagBearbeiten::fillGenreLists()
{
    cmbStilV1->clear();
    cmbStilV2->clear();
    // The blank entry takes row 0, so row and genre number differ by one: genre 0 sits in row 1,
    // genre 7 in row 8. Read the number from the item data, not from the row.
    cmbStilV1->addItem(QString(), 255);
    QStringList names;
    const qint16 count = tags_->ID3V1GetGenres();
    for (qint16 k = 0; k < count; ++k) {
        const QString name = tags_->ID3V1GetGenreItem(k);
        cmbStilV1->addItem(name, int(k));
        names << name;
    }
    // These names go only into the ID3v2 list, because they have no number from tags_ to store in
    // cmbStilV1. They are added before the sorting so that they end up among the others.
    names << QStringLiteral("Schlager") << QStringLiteral("Stimmung") << QStringLiteral("Party")
          << QStringLiteral("80's") << QStringLiteral("Karneval");
    for (const QString& name : sortedForBox(names))
        cmbStilV2->addItem(name, 0);
    cmbStilV1->setCurrentIndex(0);
    cmbStilV2->setCurrentIndex(0);
}

// Appends without clearing, so it is meant for boxes that are still empty; a second call would
// list every entry twice.
void frmTagBearbeiten::LoadFieldHistory()
{
    const struct {
        const char* name;
        QComboBox* box;
    } sources[] = {{"Interpret", txtInterpretV2},
                   {"Album", txtAlbumV2},
                   {"Bewertung", txtBewertungV2},
                   {"Kommentar", txtKommentarV2}};
    for (const auto& source : sources) {
        // Each history is looked up under the data folder by its bare name, for example Interpret,
        // with no extension. Renaming an entry in the table changes the path.
        const QString path = settings_.DataFolder + QLatin1Char('/') + QString::fromLatin1(source.name);
        source.box->addItems(sortedForBox(categoryValues(path)));
        // Adding items to an empty combo box selects the first one. Setting the index to -1 undoes
        // that, so the field starts blank instead of showing an old value that could be taken for
        // the file's own.
        source.box->setCurrentIndex(-1);
    }
    // The current year comes from the clock in seams(), not from the system directly, so the list
    // follows whatever clock is installed there.
    txtJahrV2->addItems(yearList(seams().clock->now().date().year()));
    txtJahrV2->setCurrentIndex(-1);
}

// Sets colour, enabled state and the stored look together; changing one of them elsewhere would
// let look() disagree with what is on screen. Any look other than Greyed enables the field.
void frmTagBearbeiten::setLook(QWidget* field, Look look)
{
    // Indexed by the number of the look, without a range check: the enumerators must run from 0 to
    // 2 in the order of these colours, and a new look needs a new entry here.
    static const char* const backgrounds[] = {"rgb(0, 0, 64)", "rgb(64, 64, 64)", "rgb(0, 0, 0)"};
    field->setProperty("look", int(look));
    // Replaces the field's whole style sheet. As it has no selector it also reaches child widgets,
    // such as the line edit inside a combo box.
    field->setStyleSheet(QStringLiteral("background: %1; color: rgb(0, 255, 0);")
                             .arg(QString::fromLatin1(backgrounds[int(look)])));
    if (look == Look::Greyed)
        field->setEnabled(false);
    else
        field->setEnabled(true);
}

frmTagBearbeiten::Look frmTagBearbeiten::look(const QWidget* field)
{
    // A widget that never went through setLook has no such property; toInt then gives 0, so it
    // reports the look with the value 0.
    return Look(field->property("look").toInt());
}

} // namespace sonavi
