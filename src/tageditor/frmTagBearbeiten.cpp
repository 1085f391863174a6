#include "tageditor/frmTagBearbeiten.h"

#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/seams.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/waitcursor.h"
#include "decks/DeckSet.h"
#include "shell/weblinks.h"
#include "tageditor/bpmdetection.h"
#include "tageditor/frmDateinamenAendern.h"
#include "tageditor/tageditorlogic.h"
#include "tags/clsAudioGenie.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <optional>
#include <utility>

namespace sonavi {

namespace {

constexpr int kTagEditorWidth = 12210;
constexpr int kTagEditorNarrowWidth = 9315;
constexpr int kEntryPfadRole = Qt::UserRole + 1;

template <typename T>
T* makeNamed(QWidget* parent, const QString& name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

QLabel* captionLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

QComboBox* freeTextBox(QWidget* parent, const QString& name)
{
    auto* box = makeNamed<QComboBox>(parent, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    return box;
}

QString editorFieldText(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(field))
        return box->currentText();
    return {};
}

void setEditorFieldText(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* box = qobject_cast<QComboBox*>(field))
        box->setCurrentText(text);
}

// The ID3v1 value takes over when the ID3v2 value is shorter.
void fallBackTo(QWidget* v2, const QWidget* v1)
{
    const QString fallback = editorFieldText(v1);
    if (editorFieldText(v2).size() < fallback.size())
        setEditorFieldText(v2, fallback);
}

} // namespace

frmTagBearbeiten::frmTagBearbeiten(QWidget* mainWindow, QWidget* archiveGrid, ArchiveView* data1, DeckSet* decks)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
    , mainWindow_(mainWindow)
    , archiveGrid_(archiveGrid)
    , data1_(data1)
    , decks_(decks)
{
    setObjectName(QStringLiteral("frmTagBearbeiten"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mp3 Tag bearbeiten"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    setStyleSheet(QStringLiteral("QWidget#frmTagBearbeiten { background: black; }"
                                 "QGroupBox { color: rgb(0, 255, 255); }"
                                 "QGroupBox > QLabel, QCheckBox { color: rgb(0, 255, 255); }"
                                 "QListWidget { background: rgb(0, 0, 64); color: rgb(0, 255, 0); }"));

    // Loading.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    tags_ = std::make_unique<clsAudioGenie>();
    bpm_ = new TempoDetection(this);
    buildControls();
    setFixedSize(twipsToPixels(kTagEditorWidth - 105), twipsToPixels(7695));
    if (mainWindow_)
        move(mainWindow_->geometry().topLeft() + QPoint(twipsToPixels(50), twipsToPixels(50)));
    Text1->clear();
    LoadFieldHistory();
    {
        const WaitCursor wait;
        fillGenreLists();
    }
    connectBoxes();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmTagBearbeiten::focusMoved);
    lastFocusWindow_ = QGuiApplication::focusWindow();
}

frmTagBearbeiten::~frmTagBearbeiten() = default;

void frmTagBearbeiten::buildControls()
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
    txtBPMV2->setMaxLength(3);
    chkInterpret = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkInterpret"));
    chkAlbum = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkAlbum"));
    chkJahr = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkJahr"));
    chkStil = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkStil"));
    chkKommentar = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkKommentar"));
    chkBewertung = makeNamed<QCheckBox>(fraV2, QStringLiteral("chkBewertung"));
    const struct {
        const char* label;
        QWidget* field;
        QCheckBox* box;
    } rows[] = {{"Titel:", txtTitelV2, nullptr},         {"Interpret:", txtInterpretV2, chkInterpret},
                {"Album:", txtAlbumV2, chkAlbum},        {"Jahr:", txtJahrV2, chkJahr},
                {"Zeit:", txtZeit, nullptr},             {"Stil:", cmbStilV2, chkStil},
                {"Kommentar:", txtKommentarV2, chkKommentar}, {"Bewertung:", txtBewertungV2, chkBewertung},
                {"Track:", txtTrackV2, nullptr},         {"BPM:", txtBPMV2, nullptr}};
    int top = 300;
    for (const auto& row : rows) {
        captionLabel(fraV2, QString::fromUtf8(row.label), twipRect(120, top + 30, 1200, 285));
        const bool narrow = row.field == txtZeit || row.field == txtTrackV2 || row.field == txtBPMV2
                            || row.field == txtJahrV2;
        row.field->setGeometry(twipRect(1350, top, narrow ? 1500 : 3850, 330));
        setLook(row.field, Look::Normal);
        if (row.box) {
            row.box->setGeometry(twipRect(5300, top + 30, 330, 285));
            row.box->setVisible(false);
        }
        top += 385;
    }
    setLook(txtZeit, Look::Greyed);

    // Cover.
    auto* cover = makeNamed<QGroupBox>(this, QStringLiteral("fraCover"));
    cover->setTitle(QStringLiteral("Cover"));
    cover->setGeometry(twipRect(6000, 60, 2900, 4200));
    imgV2 = makeNamed<QLabel>(cover, QStringLiteral("imgV2"));
    imgV2->setGeometry(twipRect(390, 300, 2100, 2100));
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
    Command11->setPopupMode(QToolButton::MenuButtonPopup);
    Command11->setGeometry(twipRect(120, 3300, 2660, 360));
    Command11->setToolTip(QStringLiteral("Bild im Web suchen"));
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
    for (const auto& search : searches) {
        QAction* item = MTest->addAction(QString::fromUtf8(search.caption));
        item->setObjectName(QString::fromLatin1(search.name));
        connect(item, &QAction::triggered, this, [this, kind = search.kind] { webPictureSearch(kind); });
    }
    Command11->setMenu(MTest);
    chkBild = makeNamed<QCheckBox>(cover, QStringLiteral("chkBild"));
    chkBild->setGeometry(twipRect(120, 3750, 330, 285));
    chkBild->setVisible(false);
    Command3 = makeNamed<QPushButton>(this, QStringLiteral("Command3"));
    Command3->setText(QStringLiteral("Ändern"));
    Command3->setVisible(false);
    // Kept for the names only: nothing fills them.
    lstImages = makeNamed<QListWidget>(cover, QStringLiteral("lstImages"));
    lstImages->setVisible(false);
    fraMode = makeNamed<QWidget>(cover, QStringLiteral("fraMode"));
    fraMode->setVisible(false);

    // Lyrics.
    auto* lyrics = makeNamed<QGroupBox>(this, QStringLiteral("fraLyrics"));
    lyrics->setTitle(QStringLiteral("Lyrics (Songtext)"));
    lyrics->setGeometry(twipRect(9000, 60, 3000, 4200));
    Text1 = makeNamed<QPlainTextEdit>(lyrics, QStringLiteral("Text1"));
    Text1->setGeometry(twipRect(120, 300, 2760, 3350));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLook(Text1, Look::Normal);
    MyButton3 = makeNamed<QPushButton>(lyrics, QStringLiteral("MyButton3"));
    MyButton3->setText(QStringLiteral("Lyrics im Web suchen"));
    MyButton3->setToolTip(QStringLiteral("Passende Lyric im Web suchen"));
    MyButton3->setGeometry(twipRect(120, 3720, 2760, 360));

    // Information about the audio stream.
    auto* info = makeNamed<QGroupBox>(this, QStringLiteral("fraInfo"));
    info->setTitle(QStringLiteral("Info - Audio"));
    info->setGeometry(twipRect(120, 4320, 2900, 1900));
    List1 = makeNamed<QListWidget>(info, QStringLiteral("List1"));
    List1->setGeometry(twipRect(120, 280, 2660, 1500));

    // Writing and renaming.
    auto* writing = makeNamed<QGroupBox>(this, QStringLiteral("fraSchreiben"));
    writing->setTitle(QStringLiteral("ID3Tag editieren"));
    writing->setGeometry(twipRect(3100, 4320, 2820, 1900));
    Command7 = makeNamed<QPushButton>(writing, QStringLiteral("Command7"));
    Command7->setText(QStringLiteral("Datei umbenennen"));
    Command7->setGeometry(twipRect(120, 330, 2580, 420));
    Command6 = makeNamed<QPushButton>(writing, QStringLiteral("Command6"));
    Command6->setText(QStringLiteral("Tag schreiben"));
    Command6->setToolTip(QStringLiteral("ID3Tag schreiben und in Datei speichern"));
    Command6->setGeometry(twipRect(120, 840, 2580, 420));
    lblStatus = makeNamed<QLabel>(writing, QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setText(QStringLiteral("0 Titel bearbeitet"));
    lblStatus->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    lblStatus->setGeometry(twipRect(120, 1380, 2580, 300));

    // Tempo detection.
    auto* bpm = makeNamed<QGroupBox>(this, QStringLiteral("fraBPM"));
    bpm->setTitle(QStringLiteral("BPM auslesen"));
    bpm->setGeometry(twipRect(6000, 4320, 6000, 1900));
    for (int i = 0; i < 2; ++i) {
        Slider1[i] = makeNamed<QSlider>(bpm, QStringLiteral("Slider1(%1)").arg(i));
        Slider1[i]->setOrientation(Qt::Horizontal);
        Slider1[i]->setRange(i == 0 ? 1 : 10, i == 0 ? 90 : 99);
        Slider1[i]->setValue(i == 0 ? 10 : 90);
        Slider1[i]->setSingleStep(1);
        Slider1[i]->setPageStep(5);
        Slider1[i]->setTickPosition(QSlider::NoTicks);
        Slider1[i]->setToolTip(i == 0 ? QStringLiteral("Start bei") : QStringLiteral("Ende bei"));
        Slider1[i]->setGeometry(twipRect(120 + i * 2900, 300, 2200, 300));
        lblSlider[i] = makeNamed<QLabel>(bpm, QStringLiteral("lblSlider(%1)").arg(i));
        lblSlider[i]->setTextFormat(Qt::PlainText);
        lblSlider[i]->setText(i == 0 ? QStringLiteral("10%") : QStringLiteral("90%"));
        lblSlider[i]->setGeometry(twipRect(2380 + i * 2900, 300, 500, 285));
    }
    pbProcess = makeNamed<QProgressBar>(bpm, QStringLiteral("pbProcess"));
    pbProcess->setGeometry(twipRect(120, 700, 5760, 250));
    pbProcess->setTextVisible(false);
    pbProcess->setRange(0, 100);
    pbProcess->setValue(0);
    captionLabel(bpm, QStringLiteral("BPM:"), twipRect(120, 1050, 600, 285));
    lblBPM = makeNamed<QLabel>(bpm, QStringLiteral("lblBPM"));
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
    MyButton2->setEnabled(false);

    // The files to edit.
    auto* files = makeNamed<QGroupBox>(this, QStringLiteral("fraDateien"));
    files->setTitle(QStringLiteral("Zu bearbeitende MP3-Datei (en)"));
    files->setGeometry(twipRect(60, 6260, 11985, 1400));
    List2 = makeNamed<QListWidget>(files, QStringLiteral("List2"));
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List2->setGeometry(twipRect(45, 260, 11895, 700));
    Command8 = makeNamed<QPushButton>(files, QStringLiteral("Command8"));
    Command8->setText(QStringLiteral("Alle Auswählen"));
    Command8->setToolTip(QStringLiteral("Alle Titel der unteren Liste auswählen und gemeinsam bearbeiten"));
    Command8->setGeometry(twipRect(45, 1000, 2200, 340));

    // Hidden state: the ID3v1 group lies outside the client area.
    fraV1 = makeNamed<QGroupBox>(this, QStringLiteral("fraV1"));
    fraV1->setTitle(QStringLiteral("ID3v1 Tag"));
    fraV1->setGeometry(twipRect(12300, 60, 3000, 4200));
    fraV1->setVisible(false);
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

    enableCoverButtons(false);

    for (QWidget* field : std::initializer_list<QWidget*> {txtTitelV2, txtInterpretV2->lineEdit(), txtAlbumV2->lineEdit(),
                                                         txtBewertungV2->lineEdit(), txtKommentarV2->lineEdit()})
        field->installEventFilter(this);
}

void frmTagBearbeiten::connectBoxes()
{
    connect(List2, &QListWidget::itemSelectionChanged, this, &frmTagBearbeiten::List2_Click);
    connect(chkInterpret, &QCheckBox::clicked, this, [this] { tickBox(chkInterpret, txtInterpretV2, true); });
    connect(chkAlbum, &QCheckBox::clicked, this, [this] { tickBox(chkAlbum, txtAlbumV2, true); });
    connect(chkJahr, &QCheckBox::clicked, this, [this] { tickBox(chkJahr, txtJahrV2, true); });
    connect(chkKommentar, &QCheckBox::clicked, this, [this] { tickBox(chkKommentar, txtKommentarV2, true); });
    connect(chkBewertung, &QCheckBox::clicked, this, [this] { tickBox(chkBewertung, txtBewertungV2, true); });
    connect(chkStil, &QCheckBox::clicked, this, [this] { tickBox(chkStil, cmbStilV2, false); });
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
        connect(Slider1[i], &QSlider::valueChanged, this, [this, i] { Slider1_Change(i); });
        connect(Slider1[i], &QSlider::sliderMoved, this, [this, i](int value) {
            QToolTip::showText(QCursor::pos(), QString::number(value), Slider1[i]);
        });
    }
    connect(bpm_, &TempoDetection::progress, pbProcess, &QProgressBar::setValue);
    connect(bpm_, &TempoDetection::finished, this, &frmTagBearbeiten::tempoFound);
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

void frmTagBearbeiten::fillGenreLists()
{
    cmbStilV1->clear();
    cmbStilV2->clear();
    cmbStilV1->addItem(QString(), 255);
    QStringList names;
    const qint16 count = tags_->ID3V1GetGenres();
    for (qint16 k = 0; k < count; ++k) {
        const QString name = tags_->ID3V1GetGenreItem(k);
        cmbStilV1->addItem(name, int(k));
        names << name;
    }
    names << QStringLiteral("Schlager") << QStringLiteral("Stimmung") << QStringLiteral("Party")
          << QStringLiteral("80's") << QStringLiteral("Karneval");
    for (const QString& name : sortedForBox(names))
        cmbStilV2->addItem(name, 0);
    cmbStilV1->setCurrentIndex(0);
    cmbStilV2->setCurrentIndex(0);
}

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
        const QString path = config().DataFolder + QLatin1Char('/') + QString::fromLatin1(source.name);
        source.box->addItems(sortedForBox(categoryValues(path)));
        source.box->setCurrentIndex(-1);
    }
    txtJahrV2->addItems(yearList(seams().clock->now().date().year()));
    txtJahrV2->setCurrentIndex(-1);
}

void frmTagBearbeiten::setLook(QWidget* field, Look look)
{
    static const char* const backgrounds[] = {"rgb(0, 0, 64)", "rgb(64, 64, 64)", "rgb(0, 0, 0)"};
    field->setProperty("look", int(look));
    field->setStyleSheet(QStringLiteral("background: %1; color: rgb(0, 255, 0);")
                             .arg(QString::fromLatin1(backgrounds[int(look)])));
    if (look == Look::Greyed)
        field->setEnabled(false);
    else
        field->setEnabled(true);
}

frmTagBearbeiten::Look frmTagBearbeiten::look(const QWidget* field)
{
    return Look(field->property("look").toInt());
}

void frmTagBearbeiten::enableCoverButtons(bool enabled)
{
    for (QWidget* button : std::initializer_list<QWidget*> {Command2, Command9, Command10, Command11, Command3})
        button->setEnabled(enabled);
}

void frmTagBearbeiten::tickBox(QCheckBox* box, QWidget* field, bool moveCaret)
{
    if (!box->isChecked()) {
        setLook(field, Look::Greyed);
        return;
    }
    setLook(field, Look::Ticked);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && moveCaret && combo->lineEdit())
        combo->lineEdit()->setCursorPosition(combo->currentText().size());
    Command6->setEnabled(!readOnly_);
    field->setFocus();
}

void frmTagBearbeiten::setReadOnlyFile(bool readOnly)
{
    readOnly_ = readOnly;
    keepReadOnlyLocked();
}

void frmTagBearbeiten::keepReadOnlyLocked()
{
    if (!readOnly_)
        return;
    for (QWidget* button : std::initializer_list<QWidget*> {Command6, Command7, Command2, Command3})
        button->setEnabled(false);
}

int frmTagBearbeiten::selectedCount() const
{
    int count = 0;
    for (int row = 0; row < List2->count(); ++row)
        if (List2->item(row)->isSelected())
            ++count;
    return count;
}

void frmTagBearbeiten::List2_Click()
{
    if (writing_ || reading_)
        return;
    List1->clear();
    multi_ = isMultiFileMode(selectedCount(), List2->currentRow(), List2->count());
    QWidget* const fields[] = {txtTitelV2,     txtInterpretV2, txtAlbumV2, txtJahrV2, cmbStilV2,
                               txtKommentarV2, txtBewertungV2, txtTrackV2, txtBPMV2};
    QCheckBox* const boxes[] = {chkInterpret, chkAlbum, chkJahr, chkStil, chkKommentar, chkBewertung, chkBild};
    if (multi_) {
        readOnly_ = false;
        for (QCheckBox* box : boxes) {
            box->setVisible(true);
            box->setChecked(false);
        }
        for (QWidget* field : fields)
            setLook(field, Look::Greyed);
        enableCoverButtons(false);
        Command6->setEnabled(false);
        Command7->setEnabled(false);
        MyButton1->setEnabled(false);
        Text1->clear();
        Text1->setEnabled(false);
        return;
    }
    for (QCheckBox* box : boxes)
        box->setVisible(false);
    for (QWidget* field : fields)
        setLook(field, Look::Normal);
    enableCoverButtons(true);
    Command6->setEnabled(true);
    MyButton1->setEnabled(!bpm_->running());
    const QListWidgetItem* current = List2->currentItem();
    const QString currentPath = current ? current->text() : QString();
    lblDateiname->setText(currentPath);
    Command7->setEnabled(true);
    setWindowTitle(QStringLiteral("MP3-Tag bearbeiten (Datei auf: ") + GetDriveTypeName(currentPath)
                   + QStringLiteral(")"));
    Text1->setEnabled(true);
    {
        const WaitCursor wait;
        ReadTagIntoForm();
    }
    if (QFileInfo::exists(currentPath))
        setReadOnlyFile(!QFileInfo(currentPath).isWritable());
}

void frmTagBearbeiten::ReadTagIntoForm()
{
    reading_ = true;
    clsAudioGenie& tags = *tags_;
    for (int row = 0; row < List2->count();) {
        QListWidgetItem* item = List2->item(row);
        if (!item->isSelected()) {
            ++row;
            continue;
        }
        List1->clear();
        const QString path = item->text();
        if (tags.AUDIOAnalyzeFile(path) != 1) {
            Command6->setEnabled(false);
            showMessage(QMessageBox::Warning, QStringLiteral("Fehler beim Lesen des ID3Tag!"),
                        path + QStringLiteral("\n\nist keine kompatible MP3-Datei!"));
            delete List2->takeItem(row);
            continue;
        }
        Command6->setEnabled(true);
        datei = path;

        txtTitelV1->setText(tags.ID3V1Title());
        txtInterpretV1->setText(tags.ID3V1Artist());
        txtAlbumV1->setText(tags.ID3V1Album());
        txtJahrV1->setText(tags.ID3V1Year());
        txtKommentarV1->setText(tags.ID3V1Comment());
        txtKommentarV2->setCurrentText(tags.ID3V1Comment());
        cmbStilV1->setCurrentText(tags.ID3V1Genre());
        txtTrackV1->setText(tags.ID3V1Track());

        List1->addItems(audioInfoLines(tags));

        fraV2->setTitle(QStringLiteral("ID3v") + tags.ID3V2GetVersion() + QStringLiteral(" Tag"));
        fraV1->setTitle(QStringLiteral("ID3v") + tags.ID3V1GetVersion() + QStringLiteral(" Tag"));

        txtTitelV2->setText(tags.ID3V2Title());
        txtInterpretV2->setCurrentText(tags.ID3V2Artist());
        txtAlbumV2->setCurrentText(tags.ID3V2Album());
        txtJahrV2->setCurrentText(tags.ID3V2Year());
        cmbStilV2->setCurrentText(tags.ID3V2Genre());

        QString rating;
        const QString description = QString::fromUtf16(kRatingDescription);
        for (qint16 k = 1; k <= tags.ID3V2GetComments(); ++k)
            if (tags.ID3V2GetCommentDescription(k) == description)
                rating = tags.ID3V2GetComment(k);
        txtBewertungV2->setCurrentText(rating);

        txtTrackV2->setText(tags.ID3V2Track());
        txtBPMV2->setText(tags.ID3V2BeatsPerMinute());
        Text1->setPlainText(tags.ID3V2GetLyric(1));

        // The playing time from the audio stream's length; the tag library's when no stream opens.
        qint64 seconds = tags.AUDIOGetDurationMillis() / 1000;
        if (const audio::Handle stream = audio::StreamCreateFile(false, path, 0, 0, audio::kStreamDecode)) {
            const float length = audio::ChannelBytes2Seconds(stream, quint64(std::max<qint64>(0, audio::StreamGetLength(stream))));
            if (length >= 0)
                seconds = qint64(length);
            audio::StreamFree(stream);
        }
        txtZeit->setText(minutesSeconds(seconds));

        lblFormat->setText(tags.AUDIOGetVersion() == QLatin1String("MPEG 1.0") ? QStringLiteral("MP3")
                                                                              : QStringLiteral("OGG"));

        fallBackTo(txtTitelV2, txtTitelV1);
        fallBackTo(txtInterpretV2, txtInterpretV1);
        fallBackTo(txtJahrV2, txtJahrV1);
        fallBackTo(txtAlbumV2, txtAlbumV1);
        if (cmbStilV2->currentText().size() < 2)
            cmbStilV2->setCurrentText(cmbStilV1->currentText());

        updatePictures();
        ++row;
    }
    reading_ = false;
}

void frmTagBearbeiten::selectAllRows()
{
    for (int row = 0; row < List2->count(); ++row)
        List2->setCurrentRow(row, QItemSelectionModel::Select);
}

void frmTagBearbeiten::Form_Activate()
{
    if (writing_ || closed_)
        return;
    selectAllRows();
    ReadTagIntoForm();
    keepReadOnlyLocked();
}

void frmTagBearbeiten::Command8_Click()
{
    selectAllRows();
}

void frmTagBearbeiten::focusMoved(QWindow* now)
{
    QPointer<QWindow> before = lastFocusWindow_;
    lastFocusWindow_ = now;
    if (!now || now != windowHandle() || !before || before == now)
        return;
    // Only a return from another of the program's windows reads again: message boxes and file dialogs are
    // the editor's own questions, and reading then would wipe what was typed.
    QWidget* from = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == before)
            from = widget;
    // The rename dialog announces its own end (below); the main window is disabled while the editor is open.
    if (!from || from == mainWindow_ || qobject_cast<frmDateinamenAendern*>(from) || qobject_cast<QDialog*>(from)
        || from->windowType() == Qt::Popup || from->windowType() == Qt::ToolTip)
        return;
    QTimer::singleShot(0, this, &frmTagBearbeiten::Form_Activate);
}

void frmTagBearbeiten::Command12_Click()
{
    setFixedWidth(twipsToPixels(kTagEditorNarrowWidth - 105));
    List2->resize(twipsToPixels(9015), List2->height());
    writeSetting(QStringLiteral("Style"), QStringLiteral("Bearbeitung"), QStringLiteral("klein"));
}

void frmTagBearbeiten::Command13_Click()
{
    setFixedWidth(twipsToPixels(kTagEditorWidth - 105));
    List2->resize(twipsToPixels(11895), List2->height());
    writeSetting(QStringLiteral("Style"), QStringLiteral("Bearbeitung"), QStringLiteral("groß"));
}

void frmTagBearbeiten::closeEvent(QCloseEvent* event)
{
    // A running write closes the window itself when it is done, a running tempo detection when it ends.
    if (writing_ || deferForTempo(Deferred::Close)) {
        event->ignore();
        return;
    }
    closed_ = true;
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    if (archiveGrid_)
        archiveGrid_->setEnabled(true);
    writeSetting(QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"), pictureDialogFile);
    if (renameDialog_)
        renameDialog_->close();
    emit closed();
    event->accept();
}

bool frmTagBearbeiten::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool rightPress = watched == txtTitelV2 && event->type() == QEvent::MouseButtonPress
                                && (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton);
        if (doubleClick || rightPress) {
            edit->setSelection(0, edit->text().size());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTagBearbeiten::showMessage(int icon, const QString& title, const QString& text)
{
    seams().dialogs->messageBox(this, QMessageBox::Icon(icon), title.isEmpty() ? programName() : title, text,
                                QMessageBox::Ok, QMessageBox::Ok);
}

void frmTagBearbeiten::addEntry(const QString& path, const QString& pfad)
{
    auto* item = new QListWidgetItem(path);
    item->setData(kEntryPfadRole, pfad);
    const bool wasReading = reading_;
    reading_ = true; // adding rows selects nothing and reads nothing
    List2->addItem(item);
    reading_ = wasReading;
}

QString frmTagBearbeiten::entryPfad(int row) const
{
    const QListWidgetItem* item = List2->item(row);
    return item ? item->data(kEntryPfadRole).toString() : QString();
}

QListWidgetItem* frmTagBearbeiten::entryOf(const QString& path) const
{
    for (int row = 0; row < List2->count(); ++row)
        if (List2->item(row)->text() == path)
            return List2->item(row);
    return nullptr;
}

TagEditorValues frmTagBearbeiten::fieldValues() const
{
    TagEditorValues v;
    v.title = txtTitelV2->text();
    v.artist = txtInterpretV2->currentText();
    v.album = txtAlbumV2->currentText();
    v.year = txtJahrV2->currentText();
    v.genre = cmbStilV2->currentText();
    v.comment = txtKommentarV2->currentText();
    v.rating = txtBewertungV2->currentText();
    v.track = txtTrackV2->text();
    v.bpm = txtBPMV2->text();
    v.lyrics = Text1->toPlainText();
    return v;
}

TickedFields frmTagBearbeiten::tickedFields() const
{
    TickedFields t;
    t.artist = chkInterpret->isChecked();
    t.album = chkAlbum->isChecked();
    t.year = chkJahr->isChecked();
    t.genre = chkStil->isChecked();
    t.comment = chkKommentar->isChecked();
    t.rating = chkBewertung->isChecked();
    t.picture = chkBild->isChecked();
    return t;
}

void frmTagBearbeiten::WriteTags()
{
    if (writing_ || deferForTempo(Deferred::Write))
        return;
    writing_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list stays locked: a change of its selection would run the mode rule and untick the boxes.
    List2->setEnabled(false);
    for (QWidget* button : std::initializer_list<QWidget*> {Command6, Command8, Command9, Command10, Command11})
        button->setEnabled(false);
    if (selectedCount() > 1)
        writeSeveralFiles();
    else
        writeSingleFile();
}

bool frmTagBearbeiten::saveIntoFile(const QString& path)
{
    QList<SaveFailure> failures;
    QList<ReleasedDeck> released;
    const QList<int> holding = decks_ ? decksHolding(*decks_, path) : QList<int>();
    if (holding.isEmpty() && (decks_ ? fileInUse(*decks_, path) : DateiInBenutzung(path))) {
        // Another of the program's players reads the file and cannot let go of it.
        const QString busy = saveFailureText(QStringLiteral("Die Datei wird gerade wiedergegeben."));
        failures.append({QStringLiteral("Fehler beim Speichern des ID3v1-Tag"), busy});
        failures.append({QStringLiteral("Fehler beim Speichern des ID3v2-Tag"), busy});
    } else {
        for (const int deck : holding)
            released.append(releaseDeck(*decks_, deck));
        if (!released.isEmpty())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        failures = saveTags(*tags_, path);
        for (const ReleasedDeck& deck : released)
            if (decks_)
                reloadDeck(*decks_, deck, path);
    }
    for (const SaveFailure& failure : failures)
        showMessage(QMessageBox::Critical, failure.title, failure.text);
    return failures.isEmpty();
}

void frmTagBearbeiten::writeSingleFile()
{
    txtKommentarV1->setText(txtKommentarV2->currentText());
    txtTitelV1->setText(txtTitelV2->text());
    txtInterpretV1->setText(txtInterpretV2->currentText());
    txtAlbumV1->setText(txtAlbumV2->currentText());
    txtJahrV1->setText(txtJahrV2->currentText());
    cmbStilV1->setCurrentText(cmbStilV2->currentText());
    txtTrackV1->setText(txtTrackV2->text());

    if (datei.isEmpty()) {
        writeFailed(QStringLiteral("Es ist keine Datei zum Schreiben gelesen."));
        return;
    }
    const QListWidgetItem* entry = entryOf(datei);
    const QString pfad = entry ? entry->data(kEntryPfadRole).toString() : datei;
    const TagEditorValues values = fieldValues();
    const FieldValues record = allRecordValues(values);
    if (const QString overlong = overlongValueText(record); !overlong.isEmpty()) {
        writeFailed(overlong);
        return;
    }
    // The pending tag belongs to the file read last; a refused file read after it moved the current file.
    if (tags_->AUDIOGetLastFile() != datei)
        tags_->AUDIOAnalyzeFile(datei);
    setAllTags(*tags_, values);
    if (saveIntoFile(datei) && !storeRecord(pfad, record))
        return;
    lblStatus->setText(QStringLiteral("1 von 1 bearbeitet"));
    finishWrite();
}

void frmTagBearbeiten::writeSeveralFiles()
{
    const int n = selectedCount();
    int k = 0;
    const TagEditorValues values = fieldValues();
    const TickedFields ticked = tickedFields();
    // The shown cover travels as it is stored: a picture read from a tag keeps its bytes and type.
    QString pictureFile;
    if (writeExchangeFile(cover_))
        pictureFile = exchangeFilePath();
    const FieldValues record = tickedRecordValues(values, ticked);
    if (const QString overlong = overlongValueText(record); !overlong.isEmpty()) {
        writeFailed(overlong);
        return;
    }
    for (int row = 0; row < List2->count(); ++row) {
        const QListWidgetItem* entry = List2->item(row);
        if (entry->isSelected()) {
            ++k;
            const QString path = entry->text();
            const QString pfad = entry->data(kEntryPfadRole).toString();
            if (tags_->AUDIOAnalyzeFile(path) != 1) {
                showMessage(QMessageBox::Warning, QStringLiteral("Fehler beim Lesen des ID3Tag!"),
                            path + QStringLiteral("\n\nist keine kompatible MP3-Datei!"));
            } else {
                setTickedTags(*tags_, values, ticked, pictureFile);
                if (saveIntoFile(path) && !record.isEmpty() && !storeRecord(pfad, record))
                    return;
            }
            lblStatus->setText(QStringLiteral("%1 von %2 bearbeitet bitte warten ...").arg(k).arg(n));
            lblStatus->repaint();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    finishWrite();
}

bool frmTagBearbeiten::storeRecord(const QString& pfad, const FieldValues& record)
{
    QString error = QStringLiteral("Das Musikarchiv ist nicht geöffnet.");
    if (data1_ && storeArchiveRecord(*data1_, pfad, record, &error))
        return true;
    writeFailed(error);
    return false;
}

void frmTagBearbeiten::writeFailed(const QString& description)
{
    QApplication::restoreOverrideCursor();
    showMessage(QMessageBox::NoIcon, QString(), description);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    finishWrite();
}

void frmTagBearbeiten::finishWrite()
{
    QApplication::restoreOverrideCursor();
    List2->setEnabled(true);
    for (QWidget* button : std::initializer_list<QWidget*> {Command6, Command8})
        button->setEnabled(true);
    enableCoverButtons(false);
    if (archiveGrid_)
        archiveGrid_->setEnabled(true);
    writing_ = false;
    close();
}

void frmTagBearbeiten::Command7_Click()
{
    if (deferForTempo(Deferred::Rename))
        return;
    // The shown file is the one read last; its fields make the new name.
    const QString oldPath = datei;
    if (oldPath.isEmpty())
        return;
    if (holdsRefusedCharacter(txtTitelV2->text())) {
        showMessage(QMessageBox::NoIcon, QStringLiteral("Fehler!"), refusedCharacterMessage(QStringLiteral("Titel")));
        txtTitelV2->setFocus();
        return;
    }
    if (holdsRefusedCharacter(txtInterpretV2->currentText())) {
        showMessage(QMessageBox::NoIcon, QStringLiteral("Fehler!"),
                    refusedCharacterMessage(QStringLiteral("Interpret")));
        txtInterpretV2->setFocus();
        return;
    }
    const QString newPath = renameProposal(oldPath, txtInterpretV2->currentText(), txtTitelV2->text());
    if (newPath == oldPath)
        return;
    if (!renameDialog_) {
        renameDialog_ = new frmDateinamenAendern(this);
        // Coming back from the dialog is an activation: every entry is selected and read again.
        connect(renameDialog_, &QObject::destroyed, this,
                [this] { QTimer::singleShot(0, this, &frmTagBearbeiten::Form_Activate); });
    }
    renameDialog_->setPaths(oldPath, newPath);
    renameDialog_->move(geometry().topLeft() + QPoint(twipsToPixels(100), twipsToPixels(1500)));
    renameDialog_->show();
    renameDialog_->raise();
    renameDialog_->activateWindow();
}

void frmTagBearbeiten::fileRenamed(const QString& oldPath, const QString& newPath)
{
    lblDateiname->setText(newPath);
    if (QListWidgetItem* entry = entryOf(oldPath)) {
        entry->setText(newPath);
        entry->setData(kEntryPfadRole, newPath);
    }
    datei = newPath;
}

QString frmTagBearbeiten::entryPfadOf(const QString& path) const
{
    const QListWidgetItem* entry = entryOf(path);
    return entry ? entry->data(kEntryPfadRole).toString() : path;
}

} // namespace sonavi

namespace sonavi {

// The cover.

void frmTagBearbeiten::updatePictures()
{
    lstImages->clear();
    if (!ID3V2SetPictureWithArray(1)) {
        cover_ = {};
        imgV2->clear();
    }
}

bool frmTagBearbeiten::ID3V2SetPictureWithArray(qint16 index)
{
    EditorCover found = tagCover(*tags_, index);
    if (found.isNull())
        return false;
    cover_ = std::move(found);
    imgV2->setPixmap(cover_.picture);
    emit coverShown(cover_.picture);
    return true;
}

void frmTagBearbeiten::Command2_Click()
{
    const QString artist = txtInterpretV2->currentText();
    QString start = pictureDialogFile;
    if (start.isEmpty())
        start = readSetting(QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"),
                            config().DataFolder + QStringLiteral("/Bilder"))
                    .value_or(QString());
    const QString chosen = seams().dialogs->openFileName(this, QStringLiteral("Bild aus Datei hinzufügen"), start,
                                                         pictureDialogFilter(artist));
    if (chosen.isEmpty())
        return;
    pictureDialogFile = chosen;
    std::optional<WaitCursor> wait(std::in_place);
    // The old pictures go only when the new one has loaded.
    const EditorCover chosenCover = pictureFileCover(chosen);
    if (chosenCover.isNull()) {
        wait.reset();
        showMessage(QMessageBox::Warning, QString(),
                    QStringLiteral("Die Datei\n\n%1\n\nist kein lesbares Bild. Das Cover bleibt, wie es ist.")
                        .arg(QDir::toNativeSeparators(chosen)));
        return;
    }
    replaceTagPictures(*tags_, chosenCover);
    updatePictures();
}

void frmTagBearbeiten::Command10_Click()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage pasted = clipboard ? clipboard->image() : QImage();
    // Nothing to paste changes nothing: the tag keeps its pictures.
    if (pasted.isNull())
        return;
    const WaitCursor wait;
    const EditorCover pastedCoverPicture = pastedCover(pasted);
    if (pastedCoverPicture.isNull())
        return;
    replaceTagPictures(*tags_, pastedCoverPicture);
    updatePictures();
}

void frmTagBearbeiten::Command9_Click()
{
    const WaitCursor wait;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        if (!cover_.isNull())
            clipboard->setPixmap(cover_.picture);
    }
}

// The web searches.

void frmTagBearbeiten::webPictureSearch(PictureSearch kind)
{
    openWebTarget(pictureSearchUrl(kind, txtInterpretV2->currentText(), txtTitelV2->text(), txtAlbumV2->currentText()));
}

void frmTagBearbeiten::MyButton3_Click()
{
    openWebTarget(lyricsSearchUrl(txtInterpretV2->currentText(), txtTitelV2->text()));
}

// The tempo detection.

void frmTagBearbeiten::Slider1_Change(int index)
{
    lblSlider[index]->setText(QString::number(Slider1[index]->value()) + QLatin1Char('%'));
    // Only the end slider moves; past its maximum it stops there.
    if (Slider1[1]->value() - Slider1[0]->value() <= 10)
        Slider1[1]->setValue(Slider1[0]->value() + 10);
}

void frmTagBearbeiten::MyButton1_Click()
{
    if (bpm_->running() || multi_)
        return;
    showBpm(QStringLiteral("0,00"));
    switch (bpm_->open(datei)) {
    case TempoDetection::Opened::NoStream:
        showMessage(QMessageBox::NoIcon, QString(), QStringLiteral("Fehler1"));
        return;
    case TempoDetection::Opened::NoDetector:
        showMessage(QMessageBox::NoIcon, QString(), QStringLiteral("Fehler2"));
        return;
    case TempoDetection::Opened::Ok:
        break;
    }
    MyButton1->setEnabled(false);
    MyButton2->setEnabled(false);
    const BpmStretch stretch = bpmStretch(Slider1[0]->value(), Slider1[1]->value(), bpm_->lengthSeconds());
    bpm_->start(stretch.start, stretch.end);
}

void frmTagBearbeiten::tempoFound(double bpm)
{
    showBpm(bpmLabelText(bpm, QLocale()));
    MyButton1->setEnabled(!multi_);
    MyButton2->setEnabled(true);
    const int deferred = std::exchange(deferred_, 0);
    if (deferred & int(Deferred::Write))
        WriteTags();
    else if (deferred & int(Deferred::Rename))
        Command7_Click();
    if ((deferred & int(Deferred::Close)) && !closed_)
        close();
}

void frmTagBearbeiten::MyButton2_Click()
{
    txtBPMV2->setText(bpmFieldText(bpmShown_, QLocale()));
}

void frmTagBearbeiten::showBpm(const QString& text)
{
    bpmShown_ = text;
    lblBPM->setText(text);
}

bool frmTagBearbeiten::deferForTempo(Deferred action)
{
    if (!bpm_ || !bpm_->running())
        return false;
    deferred_ |= int(action);
    return true;
}

} // namespace sonavi
