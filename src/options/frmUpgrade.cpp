/*
 * Builds a small window that asks the download server for its version and shows the outcome in two
 * labels. A click on Command1 starts the VersionQuery; its connected signal changes only the
 * status text, and its finished signal leads to answered, which writes the result and has
 * fitResult enlarge the window where needed. querying_ is true from the click to the answer and
 * tells the destructor whether the wait cursor and the update mode are still to be taken back. The
 * constructor disables the main window and the destructor enables it again.
 */
#include "options/frmUpgrade.h"

#include "core/placecontrol.h"
#include "core/twips.h"
#include "options/optionrules.h"
#include "options/versionquery.h"
#include "core/windowplace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace sonavi {

namespace {

QLabel* upgradeLabel(QWidget* parent, const QString& name, const QColor& colour, double left, double top, double width,
                     double height)
{
    auto* label = placeControl<QLabel>(parent, name, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The server's text is shown as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    // name() gives the colour as #rrggbb, so QColor(0, 255, 0) becomes "color: #00ff00;
    // background: transparent;". The closing semicolon lets a caller append further declarations.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

} // namespace

frmUpgrade::frmUpgrade(QWidget* mainWindow, const Config& settings, std::shared_ptr<UpdateState> state)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , mainWindow_(mainWindow)
    , settings_(settings)
    , state_(std::move(state))
    , query_(new VersionQuery(this))
{
    setObjectName(QStringLiteral("frmUpgrade"));
    // Closing has to delete the window, because the destructor is what enables the main window
    // again. It must therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sonavi Versionsabfrage"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    setFont(font);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setFixedSize(twipsToPixels(5160), twipsToPixels(2010));

    lblStatus = upgradeLabel(this, QStringLiteral("lblStatus"), QColor(0, 255, 0), 120, 120, 4935, 255);
    lblStatus->setFrameShape(QFrame::Box);
    // setStyleSheet replaces the whole sheet, so the border is appended to the existing text; set
    // alone it would drop the label's colour.
    lblStatus->setStyleSheet(lblStatus->styleSheet() + QStringLiteral(" border: 1px solid gray;"));
    Label1 = upgradeLabel(this, QStringLiteral("Label1"), QColor(0, 255, 255), 120, 480, 4935, 855);
    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 120, 1560, 4935, 375);
    Command1->setText(QStringLiteral("      Versionsabfrage im Internet starten"));
    Command1->setToolTip(QStringLiteral("."));
    Command1->setStyleSheet(QStringLiteral("QPushButton { background: rgb(213,222,236); border: 1px solid rgb(45,80,130); }"
                                           "QPushButton:disabled { color: gray; }"));
    // Below the window's edge: never seen, kept for the download that is not offered.
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 3240, 2280, 1815, 375);
    Command2->setText(QStringLiteral("&Upgrade"));
    Command2->setEnabled(false);
    lblProzent = placeControl<QLabel>(this, QStringLiteral("lblProzent"), 0, 2520, 4935, 255);
    lblProzent->setText(QStringLiteral("."));
    ProgressBar1 = placeControl<QProgressBar>(this, QStringLiteral("ProgressBar1"), 120, 2880, 4935, 375);

    Label1->setText(QStringLiteral("Starten Sie bitte die Versionsabfrage"));
    lblStatus->setText(QStringLiteral("Momentan installierte Version: ") + installedVersionText());

    connect(Command1, &QPushButton::clicked, this, &frmUpgrade::Command1_Click);
    connect(query_, &VersionQuery::connected, this,
            [this] { lblStatus->setText(QStringLiteral("Version ermitteln...")); });
    connect(query_, &VersionQuery::finished, this, &frmUpgrade::answered);

    if (mainWindow_) {
        mainWindow_->setEnabled(false);
        // Needs the fixed size set above. With the main frame's centre at (500, 400) and a window
        // of 344 by 134 pixels, rect().center() is (171, 66) and the window goes to (329, 334).
        moveFrame(*this, mainWindow_->frameGeometry().center() - rect().center());
    }
}

frmUpgrade::~frmUpgrade()
{
    // Closed during a query: the query ends with the window.
    if (querying_) {
        // Override cursors form a stack, so each one set is restored once. After an answer
        // querying_ is false and nothing is popped here a second time.
        QApplication::restoreOverrideCursor();
        state_->mode = UpdateMode::None;
    }
    // The QPointer turns null when the main window is destroyed first.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void frmUpgrade::Command1_Click()
{
    state_->mode = UpdateMode::Normal;
    // Keeps a second click from starting another query and stacking a second wait cursor, for
    // which one answer would restore only one.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    querying_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setValue(0);
    lblStatus->setText(QStringLiteral("Mit dem Internet verbinden..."));
    // Started last: flag, cursor and mode are already set, so answered finds them to undo however
    // early the answer comes.
    query_->start(versionFileUrl(downloadServer(settings_)));
}

void frmUpgrade::fitResult()
{
    // The offered version is the server's text: up to 64 characters without a blank, or with line ends of
    // its own, make the result wider or taller than its design place. The window grows with it.
    const QFontMetrics metrics(Label1->font());
    // The label wraps at blanks, so only its longest single word can force it wider. In a label
    // 329 pixels wide, a word of 400 gives widest 402 and a growth of 73.
    int widest = Label1->width();
    for (const QString& word : Label1->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word) + 2);
    // Measured at the new width, since a wider label may need fewer lines. The maximum keeps the
    // label from shrinking below its present height.
    const int height = std::max(Label1->height(), Label1->heightForWidth(widest));
    // Both differences must be taken before the label is resized below; afterwards they would be 0
    // and the other controls would not follow.
    const int grownWidth = widest - Label1->width();
    const int grownHeight = height - Label1->height();
    if (grownWidth == 0 && grownHeight == 0)
        return;
    Label1->resize(widest, height);
    lblStatus->resize(lblStatus->width() + grownWidth, lblStatus->height());
    Command1->setGeometry(Command1->x(), Command1->y() + grownHeight, Command1->width() + grownWidth,
                          Command1->height());
    // A fixed size bounds the window both ways, so it has to be fixed anew for the window to grow.
    setFixedSize(width() + grownWidth, this->height() + grownHeight);
}

void frmUpgrade::answered(bool answered, const QByteArray& reply)
{
    querying_ = false;
    QApplication::restoreOverrideCursor();
    state_->mode = UpdateMode::None;
    if (!answered) {
        lblStatus->setText(QStringLiteral("Verbindungsfehler! Stellen Sie eine Verbindung zum Internet her."));
        // Only a failed query gives the button back for another try; after a successful one it
        // stays disabled for this window.
        Command1->setEnabled(true);
        return;
    }
    lblStatus->setText(QStringLiteral("Version ermittelt"));
    Label1->setText(versionResultText(offeredVersionText(reply), installedVersionText(),
                                      versionFileUrl(downloadServer(settings_)).host()));
    fitResult();
    Command2->setEnabled(false);
    state_->versionChecked = true;
}

} // namespace sonavi
