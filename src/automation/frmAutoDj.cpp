/*
 * Builds the Auto DJ window and turns the user's input into one request for the playlist run.
 * Choosing a criterion reads its category file into the visible list, and each tick rebuilds the
 * list of chosen values, which the run later takes together with the hours and the distribution
 * option. If the file can't be read, the explorer window rebuilds the category files and its
 * signal brings control back here with the choice cleared. One flag mutes the list's change signal
 * while code fills or ticks it, and the optional field decides whether a run may start.
 */
#include "automation/frmAutoDj.h"

#include "archive/categoryfiles.h"
#include "archive/frmExplorer.h"
#include "automation/autodjcriteria.h"
#include "automation/autodjgenerator.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "core/windowplace.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace sonavi {

namespace {

// Option buttons in green on black; their circles drawn in green too, or they would vanish on black.
const QString kAutoDjGreen = QStringLiteral(
    "QRadioButton { color: rgb(0,255,0); background: black; font: 8.25pt \"Liberation Sans\"; }"
    "QRadioButton::indicator { width: 9px; height: 9px; border: 1px solid rgb(0,255,0); border-radius: 5px; }"
    "QRadioButton::indicator:checked { background: rgb(0,255,0); }"
    "QRadioButton:disabled, QRadioButton::indicator:disabled { color: gray; border-color: gray; }");
const QString kAutoDjCyan =
    QStringLiteral("color: rgb(0,255,255); background: transparent; font: 8.25pt \"Liberation Sans\";");

QLabel* autoDjLabel(QWidget* parent, const char* name, const QString& text, double left, double top, double width,
                    double height)
{
    auto* label = placeControl<QLabel>(parent, QLatin1String(name), left, top, width, height);
    label->setText(text);
    label->setWordWrap(true);
    label->setStyleSheet(kAutoDjCyan);
    return label;
}

QPushButton* autoDjButton(QWidget* parent, const char* name, const QString& text, const QString& tip, double left,
                          double top, double width, double height)
{
    auto* button = placeControl<QPushButton>(parent, QLatin1String(name), left, top, width, height);
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The archive and the settings are held by reference, so both must outlive the window. The window
// deletes itself on closing; the controls are its children and go with it.
frmAutoDj::frmAutoDj(QWidget* mainWindow, ArchiveDatabase& archive, const Config& settings,
                     std::shared_ptr<AutoDjPlaylists> playlists, OpenWindow<frmExplorer>& explorer)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , archive_(archive)
    , settings_(settings)
    , playlists_(std::move(playlists))
    , explorer_(explorer)
{
    setObjectName(QStringLiteral("frmAutoDj"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Auto DJ"));
    // The design size 8415 × 4785 twips less the caption and the borders.
    setFixedSize(twipRect(0, 0, 8295, 4380).size());
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Label1 = autoDjLabel(this, "Label1", QStringLiteral("1. Geben Sie die Wiedergabedauer ein"), 120, 120, 8055, 255);
    Command3 = autoDjButton(this, "Command3", QStringLiteral(" -"), QStringLiteral(" weniger"), 120, 420, 375, 315);
    Text1 = placeControl<QLineEdit>(this, QStringLiteral("Text1"), 540, 420, 600, 315);
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setText(QStringLiteral("1"));
    Text1->setStyleSheet(QStringLiteral("color: rgb(0,255,0); background: black;"));
    Command4 = autoDjButton(this, "Command4", QStringLiteral(" +"), QStringLiteral(" mehr"), 1185, 420, 375, 315);
    Label2 = autoDjLabel(this, "Label2", QStringLiteral("Stunden"), 1680, 450, 1200, 255);
    Label3 = autoDjLabel(this, "Label3",
                         QStringLiteral("2. Beschreiben Sie unter Verwendung folgender Auswahlkriterien die Titel, die "
                                        "Sie aus Ihrem Musikarchiv abspielen wollen. Sie werden dann der "
                                        "Wiedergabeliste des Player 1 hinzugefügt."),
                         120, 840, 8055, 420);

    Frame1 = placeControl<QFrame>(this, QStringLiteral("Frame1"), 120, 1320, 8055, 2160);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { border: 1px solid gray; background: black; }"));
    Command7 = autoDjButton(Frame1, "Command7", QStringLiteral("aktualisieren"),
                            QStringLiteral(" Auswahlkriterien aktualisieren"), 120, 120, 1575, 315);
    // The group gives each option its index in categories() as id and lets one criterion at a time
    // be checked.
    criteria_ = new QButtonGroup(this);
    // The same index c addresses categories(), optKriterium and hidden_, both arrays of five, so
    // CategoryCount must not exceed 5. The options stand 270 twips apart: the fifth is at 480 +
    // 270 * 4 = 1560 and ends at 1815, above the progress bar at 1890.
    for (int c = 0; c < CategoryCount; ++c) {
        const QString name = categories()[static_cast<size_t>(c)].name;
        QRadioButton* option = placeControl<QRadioButton>(Frame1, QStringLiteral("opt%1%2").arg(name).arg(1), 120,
                                                          480 + 270 * c, 1575, 255);
        option->setText(name);
        option->setStyleSheet(kAutoDjGreen);
        criteria_->addButton(option, c);
        optKriterium[static_cast<size_t>(c)] = option;
        // Uses clicked and not toggled: setChecked in KriteriumLaden and clearChoice emits no
        // clicked, so code that changes the options doesn't load a list again.
        connect(option, &QRadioButton::clicked, this, [this, c] { KriteriumLaden(c); });
    }
    List1 = placeControl<QListWidget>(Frame1, QStringLiteral("List1"), 1800, 120, 4695, 1680);
    List1->setStyleSheet(QStringLiteral(
        "QListWidget { color: rgb(0,255,0); background: black; border: 1px solid gray; "
        "font: 8.25pt \"Liberation Sans\"; }"
        "QListWidget::indicator { width: 9px; height: 9px; border: 1px solid rgb(0,255,0); }"
        "QListWidget::indicator:checked { background: rgb(0,255,0); }"));
    connect(List1, &QListWidget::itemClicked, this, &frmAutoDj::List1_Click);
    // A change of a tick by mouse, keyboard or code arrives as itemChanged. A click on a tick box
    // may thus run the slot twice, which does no harm as it rebuilds the choice from scratch.
    connect(List1, &QListWidget::itemChanged, this, &frmAutoDj::List1_Click);
    Command5 = autoDjButton(Frame1, "Command5", QStringLiteral("alle"), QStringLiteral(" Alle Auswahlkriterien auswählen"),
                            6600, 120, 1335, 315);
    Command6 = autoDjButton(Frame1, "Command6", QStringLiteral("keine"),
                            QStringLiteral(" Kein Auswahlkriterium markieren"), 6600, 540, 1335, 315);
    ProgressBar1 = placeControl<QProgressBar>(Frame1, QStringLiteral("ProgressBar1"), 120, 1890, 7815, 195);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    Label4 = autoDjLabel(this, "Label4",
                         QStringLiteral("3. Drücken Sie auf Titel hinzufügen, um diese der Wiedergabeliste des "
                                        "Player1 hinzuzufügen."),
                         120, 3540, 8055, 255);
    Command1 = autoDjButton(this, "Command1", QStringLiteral("       Titel hinzufügen"),
                            QStringLiteral(" Titel der Wiedergabeliste hinzufügen"), 120, 3900, 1935, 375);
    // Not a member of criteria_, so ticking it leaves the chosen criterion alone.
    optBeideWiedergabelisten = placeControl<QRadioButton>(this, QStringLiteral("optBeideWiedergabelisten"), 2160, 3900,
                                                          4440, 375);
    optBeideWiedergabelisten->setText(QStringLiteral("gefundene Titel auf beide Wiedergabelisten verteilen"));
    optBeideWiedergabelisten->setStyleSheet(kAutoDjGreen);
    Command2 = autoDjButton(this, "Command2", QStringLiteral("      Beenden"), QStringLiteral(" Beenden"), 6720, 3900,
                            1455, 375);

    // Below the visible area.
    lblKriterium1 = placeControl<QLabel>(this, QStringLiteral("lblKriterium1"), 120, 4800, 1500, 255);
    // This start text is also what clearChoice puts back when no criterion is chosen.
    lblKriterium1->setText(QStringLiteral("lblKriterium1"));
    lblKriterium1->hide();
    LstAuswahl1 = placeControl<QListWidget>(this, QStringLiteral("LstAuswahl1"), 1800, 4800, 1500, 600);
    LstAuswahl1->hide();

    connect(Command3, &QPushButton::clicked, this, &frmAutoDj::StundenMinus);
    connect(Command4, &QPushButton::clicked, this, &frmAutoDj::StundenPlus);
    connect(Command5, &QPushButton::clicked, this, &frmAutoDj::KriteriumAlleWaehlen);
    connect(Command6, &QPushButton::clicked, this, &frmAutoDj::KriteriumKeineWaehlen);
    connect(Command7, &QPushButton::clicked, this, &frmAutoDj::KriterienAktualisieren);
    connect(Command1, &QPushButton::clicked, this, &frmAutoDj::AutoDjTitelHinzufuegen);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // No run before a criterion is chosen.
    Command1->setEnabled(false);

    if (mainWindow) {
        const QRect over = mainWindow->frameGeometry();
        moveFrame(*this, over.center() - QPoint(width() / 2, height() / 2));
    }
}

frmAutoDj::~frmAutoDj() = default;

void frmAutoDj::StundenMinus()
{
    const int hours = Text1->text().toInt();
    // Testing for 1 alone is enough, as the field is read-only, starts at 1 and changes only in
    // single steps.
    if (hours != 1)
        Text1->setText(QString::number(hours - 1));
}

void frmAutoDj::StundenPlus()
{
    const int hours = Text1->text().toInt();
    // 11 still goes up to 12, and 12 stays.
    if (hours <= 11)
        Text1->setText(QString::number(hours + 1));
}

void frmAutoDj::KriteriumLaden(int criterion)
{
    const Category& category = categories()[static_cast<size_t>(criterion)];
    const auto values = criterionValues(categoryFilePath(settings_.DataFolder, category.name));
    // The rebuild clears the option just clicked as well, so the user has to choose the criterion
    // again afterwards.
    if (!values) {
        KriterienAktualisieren();
        return;
    }
    // Kept as the file gives them, while List1 shows them in the order of valueListOrder.
    hidden_[static_cast<size_t>(criterion)] = *values;
    field_ = category.field;
    lblKriterium1->setText(fieldName(category.field));
    chosen_.clear();
    LstAuswahl1->clear();
    // Each item already belongs to List1 when its flags and tick are set, so each of these calls
    // can emit itemChanged. Without the flag, List1_Click would run over a half-filled list for
    // every value.
    filling_ = true;
    List1->clear();
    for (const QString& value : valueListOrder(*values)) {
        auto* item = new QListWidgetItem(value, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
    // A click has checked the option already; this line is for a direct call with an index.
    optKriterium[static_cast<size_t>(criterion)]->setChecked(true);
    // The run is allowed from here on, even before a value is ticked, so a request can carry an
    // empty value list.
    Command1->setEnabled(true);
}

void frmAutoDj::List1_Click()
{
    if (filling_)
        return;
    // Reads all ticks anew instead of tracking single changes, so the choice always follows the
    // order of the rows and holds no value twice through repeated signals.
    chosen_.clear();
    for (int row = 0; row < List1->count(); ++row)
        if (List1->item(row)->checkState() == Qt::Checked)
            chosen_ << List1->item(row)->text();
    LstAuswahl1->clear();
    LstAuswahl1->addItems(chosen_);
    if (List1->count() > 0 && field_)
        Command1->setEnabled(true);
}

// Sets all rows with the signal muted and then rebuilds the choice once. With 1000 values, the
// unmuted way could scan the 1000 rows up to 1000 times.
void frmAutoDj::setTicks(bool ticked)
{
    WaitCursor wait;
    filling_ = true;
    for (int row = 0; row < List1->count(); ++row)
        List1->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    // Must come after filling_ is false again, or it would return at once and leave the old choice
    // in place.
    List1_Click();
}

void frmAutoDj::KriteriumAlleWaehlen()
{
    setTicks(true);
}

void frmAutoDj::KriteriumKeineWaehlen()
{
    setTicks(false);
}

// Brings the window back to the state without a criterion: list, options, field, chosen values and
// run button together, since the run relies on them agreeing. The hidden value lists are left as
// they are.
void frmAutoDj::clearChoice()
{
    filling_ = true;
    List1->clear();
    filling_ = false;
    // An exclusive group doesn't let its checked button be unchecked, so the exclusivity is lifted
    // for the loop and set again after it.
    criteria_->setExclusive(false);
    for (QRadioButton* option : optKriterium)
        option->setChecked(false);
    criteria_->setExclusive(true);
    field_.reset();
    chosen_.clear();
    lblKriterium1->setText(QStringLiteral("lblKriterium1"));
    LstAuswahl1->clear();
    Command1->setEnabled(false);
}

void frmAutoDj::KriterienAktualisieren()
{
    // The old choice would name values the new files may no longer hold.
    clearChoice();
    frmExplorer* explorer = frmExplorer::showWindow(explorer_, this, settings_, frmExplorer::Mode::AutoDJ);
    // The explorer may be one that is already open. The unique connection keeps a second request
    // from running AutoDjListenFuellen twice for one rebuild.
    connect(explorer, &frmExplorer::built, this, &frmAutoDj::AutoDjListenFuellen, Qt::UniqueConnection);
}

// Runs when the explorer emits built. It clears the choice once more, because the user may have
// chosen a criterion from an old file since the rebuild was asked for.
void frmAutoDj::AutoDjListenFuellen()
{
    clearChoice();
    for (int c = 0; c < CategoryCount; ++c)
        hidden_[static_cast<size_t>(c)] = storedCriterionValues(
            categoryFilePath(settings_.DataFolder, categories()[static_cast<size_t>(c)].name));
    // Ends the block that the explorer put on this window, then brings the window to the front
    // again.
    setEnabled(true);
    raise();
    activateWindow();
}

void frmAutoDj::setRunning(bool running)
{
    // Disabling Frame1 also disables its children, among them the criterion options, which are not
    // named here.
    for (QWidget* control : std::initializer_list<QWidget*> {Command2, Command3, Command4, Command5, Command6, Command7,
                                                             Text1, List1, Frame1})
        control->setEnabled(!running);
    // Unlike the other controls, this one comes back only if a criterion is chosen.
    Command1->setEnabled(!running && field_.has_value());
}

// Collects the request, asks before a playlist is emptied, runs, reports and closes. Until the
// answer is given nothing is changed, so a No leaves the window and the lists as they were.
void frmAutoDj::AutoDjTitelHinzufuegen()
{
    if (!field_)
        return;
    AutoDjRequest request;
    request.field = *field_;
    request.values = chosen_;
    // Text that is no number reads as 0 and becomes 1, so the progress range below is never empty.
    request.hours = std::clamp(Text1->text().toInt(), 1, 12);
    request.bothLists = optBeideWiedergabelisten->isChecked();
    // The window's texts promise that titles are added: a list with rows is emptied only when the user says so.
    const QString question = autoDjEmptyingQuestion(request, *playlists_);
    // An empty question means that there is nothing to ask. No is the default button, so pressing
    // Enter keeps the rows.
    if (!question.isEmpty() &&
        seams().dialogs->messageBox(this, QMessageBox::Question, programName(), question,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    AutoDjResult result;
    setRunning(true);
    {
        WaitCursor wait;
        // Each hour counts 100 steps: 3 hours give a range of 0 to 300, and the run reports its
        // position on that scale.
        ProgressBar1->setRange(0, request.hours * 100);
        ProgressBar1->setValue(0);
        // The inner block ends the wait cursor here, before the message box asks for a click.
        result = runAutoDj(archive_, request, *playlists_, [this](int i) { ProgressBar1->setValue(i); });
    }
    seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(), autoDjMessage(result), QMessageBox::Ok,
                                QMessageBox::Ok);
    setRunning(false);
    // With WA_DeleteOnClose set, closing also disposes of the window, so nothing may follow that
    // needs it later.
    close();
}

} // namespace sonavi
