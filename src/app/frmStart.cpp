/*
 * Lets the user choose between the full program and the outside playback console, and settles the
 * data folder before either starts. The constructor lays out both choices and ends with Form_Load,
 * which writes the data folder into the shared Config and then uses it to decide whether the
 * console can be offered. The button handler closes the window and either passes the same Config
 * to ShowMainWindow or starts the console and quits. The Config is held by reference, so it must
 * outlive this window.
 */
#include "app/frmStart.h"

#include "app/Form1Load.h"
#include "core/config.h"
#include "core/datafolder.h"
#include "core/rounding.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/utilities.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace sonavi {

namespace {

const int kWidth = twipsToPixels(9615);
const int kHeight = twipsToPixels(6135);
constexpr int kPictureWidth = 280;
constexpr int kPictureHeight = 130;

constexpr int kMyDocuments = 5;

// Sets only brushes and draws with the caller's pen; the last brush stays set on return. For the
// 100 by 80 decks the disc radius is 80 * 0.36 = 28.8 and the hub 8.64.
void drawDeck(QPainter& p, const QRectF& r)
{
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(r, 8, 8);
    const QPointF c = r.center();
    const qreal radius = std::min(r.width(), r.height()) * 0.36;
    p.setBrush(QColor(20, 20, 24));
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(220, 120, 40));
    p.drawEllipse(c, radius * 0.3, radius * 0.3);
}

// The pictures above the two choices: two decks with a mixer and tool buttons, or a single console.
QPixmap choicePicture(bool console)
{
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(QColor(70, 90, 120));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 210, 225), 1.5));
    if (!console) {
        drawDeck(p, QRectF(12, 12, 100, 80));
        drawDeck(p, QRectF(168, 12, 100, 80));
        p.setBrush(QColor(55, 60, 70));
        p.drawRoundedRect(QRectF(120, 12, 40, 80), 6, 6);
        // Six buttons at a step of 44: the last starts at 12 + 5 * 44 = 232 and ends at 268, level
        // with the right deck's edge. A seventh would not fit into the 280 pixels.
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor(90 + 25 * i, 160, 220 - 20 * i));
            p.drawRoundedRect(QRectF(12 + i * 44, 102, 36, 18), 4, 4);
        }
    } else {
        p.setBrush(QColor(30, 32, 38));
        p.drawRoundedRect(QRectF(30, 14, 220, 102), 10, 10);
        p.setBrush(QColor(60, 200, 120));
        // The bars hang from y = 30 with heights 36, 30, 24, 18, 12, then repeat. The twelfth ends
        // at 48 + 11 * 15 + 9 = 222, inside the console body that ends at 250.
        for (int i = 0; i < 12; ++i)
            p.drawRect(QRectF(48 + i * 15, 30, 9, 36 - (i % 5) * 6));
        p.setBrush(QColor(220, 120, 40));
        p.drawEllipse(QPointF(80, 92), 13, 13);
        p.drawEllipse(QPointF(200, 92), 13, 13);
        p.setBrush(QColor(200, 210, 225));
        p.drawRoundedRect(QRectF(118, 86, 44, 12), 3, 3);
    }
    return pixmap;
}

} // namespace

int GetScreenWidth()
{
    // Qt reports the geometry in scaled units, so the ratio turns it back into device pixels: 1280
    // units at a ratio of 1.5 give 1920. The 0 for a missing screen makes ConsoleRefusalReason
    // refuse the console.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? roundToInt(screen->geometry().width() * screen->devicePixelRatio()) : 0;
}

QString consoleProgramPath(const QString& programFolder)
{
    return programFolder + QStringLiteral("/1234/1234.exe");
}

// The checks run in order and the first failure supplies the text, so a 1024 pixel screen gets the
// width message even when files are missing too. A width of exactly 1280 passes.
QString ConsoleRefusalReason(int screenWidthPx, const QString& programFolder, const QString& dataFolder)
{
    if (screenWidthPx < 1280)
        return QStringLiteral("Für diese Funktion muss die Bildschirmbreite mindestens 1280 Pixel betragen");
    if (!DateiExistiert(consoleProgramPath(programFolder)))
        return QStringLiteral(
            "Die Datei für den Player ist leider nicht installiert. Bitte installieren Sie Sonavi neu.");
    if (!DateiExistiert(dataFolder + QStringLiteral("/Musikarchiv/default.mav")))
        return QStringLiteral("Diese Funktion ist erst beim nächsten Start von Sonavi möglich.");
    return {};
}

// CustomizeWindowHint switches off the default title bar buttons, so only the hints listed here
// apply and there is no minimise or maximise button.
frmStart::frmStart(const QString& programFolder, Config& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , programFolder_(programFolder)
    , settings_(settings)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Sonavi Startoption Player-Auswahl"));
    setFixedSize(kWidth, kHeight);

    const int half = kWidth / 2;
    auto* picture1 = new QLabel(this);
    picture1->setPixmap(choicePicture(false));
    picture1->setGeometry((half - kPictureWidth) / 2, 16, kPictureWidth, kPictureHeight);
    auto* picture2 = new QLabel(this);
    picture2->setPixmap(choicePicture(true));
    picture2->setGeometry(half + (half - kPictureWidth) / 2, 16, kPictureWidth, kPictureHeight);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line ends at kHeight - 56, 12 pixels above the top of the button at kHeight - 44.
    line->setGeometry(half - 1, 8, 2, kHeight - 64);

    Label1_ = descriptionLabel(QStringLiteral("Label1"),
                               QStringLiteral("Sonavi mit allen Funktionen: zwei Player, Musikarchiv und sämtliche "
                                              "Bearbeitungswerkzeuge wie Tag-Bearbeitung, Lautstärkeanpassung und "
                                              "das Erstellen von Wiedergabelisten, dazu alle Einstellungen."),
                               QRect(20, 156, half - 40, 140));
    Label2_ = descriptionLabel(QStringLiteral("Label2"),
                               QStringLiteral("Die Wiedergabekonsole ist eine reduzierte Ausführung ohne "
                                              "Bearbeitungswerkzeuge: Sie spielt nur MP3-Dateien aus dem vorhandenen "
                                              "Musikarchiv, schont die Ressourcen des Rechners und bietet eine "
                                              "Oberfläche, die sich für den professionellen DJ-Einsatz besser "
                                              "eignet."),
                               QRect(half + 20, 156, half - 40, 140));

    Option1_ = new QRadioButton(QStringLiteral("Sonavi normal starten"), this);
    Option1_->setObjectName(QStringLiteral("Option1"));
    Option1_->setGeometry(20, 300, half - 40, 24);
    // Both radio buttons share this parent and so exclude each other: one is checked from the
    // start, and MyButton1_Click needs to ask Option1_ only.
    Option1_->setChecked(true);
    Option2_ = new QRadioButton(QStringLiteral("Sonavi als Wiedergabekonsole starten"), this);
    Option2_->setObjectName(QStringLiteral("Option2"));
    Option2_->setGeometry(half + 20, 300, half - 40, 24);

    MyButton1_ = new QPushButton(QStringLiteral("Weiter"), this);
    MyButton1_->setObjectName(QStringLiteral("MyButton1"));
    MyButton1_->setGeometry(kWidth - 136, kHeight - 44, 120, 30);
    connect(MyButton1_, &QPushButton::clicked, this, &frmStart::MyButton1_Click);

    Label19_ = new QLabel(this);
    Label19_->setObjectName(QStringLiteral("Label19"));
    Label19_->setTextFormat(Qt::PlainText);
    Label19_->hide();

    // Must stay last: it fills Label19_ and may change Option2_ and Label2_, which have to exist
    // by then.
    Form_Load();
}

QLabel* frmStart::descriptionLabel(const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Top alignment and word wrap also serve the refusal reason that may later replace the text of
    // Label2_: whatever its length, it starts at the same height.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

void frmStart::Form_Load()
{
    ScreenWidthPx = GetScreenWidth();
    const QString documents = GetSpecialFolder(kMyDocuments);
    Label19_->setText(documents);
    const DataFolderChoice data = dataFolderChoice();
    // Has to be set before ConsoleRefusalReason below, which looks for the archive file in this
    // folder.
    settings_.DataFolder = data.path;
    settings_.DataFolderNotice = data.notice;

    const QString reason = ConsoleRefusalReason(ScreenWidthPx, programFolder_, settings_.DataFolder);
    // Option1_ is already checked, so disabling Option2_ leaves the normal start as the user's
    // only choice; the reason takes the place of the console's description.
    if (!reason.isEmpty()) {
        Option2_->setEnabled(false);
        Label2_->setText(reason);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmStart::MyButton1_Click()
{
    if (Option1_->isChecked()) {
        // No window is open between this one's closing and the main window's showing (the splash
        // does not count): the program must not end there.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Module2::Main sets WA_DeleteOnClose, but Qt defers that deletion to the event loop, so
        // settings_ can still be read after close().
        close();
        ShowMainWindow(settings_);
        // From here on, closing the last window ends the program again.
        QGuiApplication::setQuitOnLastWindowClosed(true);
        return;
    }
    const QString console = consoleProgramPath(programFolder_);
    close();
    // The console is an outside program: started with an argument list, never through a shell.
    seams().processes->startDetached(console, {});
    QCoreApplication::quit();
}

} // namespace sonavi
