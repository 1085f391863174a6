/*
 * Edits one scheduled-play entry in a window of its own, including a time box that turns keys and
 * clicks into prepared edits. The constructor copies the list's selected row into the controls;
 * SaveTerminPlay collects them with cells, has checkTerminPlayEntry judge them and stores them in
 * the list's row, while the file is left to the list window. Pre-listening uses the list window's
 * stream and is freed on saving, cancelling and closing. closeEvent refuses until a save or cancel
 * has set AllowClose, then enables the list window again.
 */
#include "automation/frmTerminPlay.h"

#include "automation/frmJingle.h"
#include "automation/terminplayfile.h"
#include "automation/terminplaystream.h"
#include "automation/terminplaytime.h"
#include "core/appinfo.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/seams.h"
#include "core/textcodec.h"
#include "core/twips.h"
#include "core/windowplace.h"

#include <QPointer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace sonavi {

namespace {

const QString kPlayCaption = QStringLiteral(">");
const QString kPauseCaption = QStringLiteral("||");
const QString kPlayTip = QStringLiteral("Wiedergabe Termin-Play-Sampler starten");
const QString kStopTip = QStringLiteral("Wiedergabe Termin-Play-Sampler stoppen");
const QString kInputStyle = QStringLiteral("color: rgb(0,255,0); background: black; border: 1px solid rgb(0,128,0);");
const QString kLabelStyle = QStringLiteral("color: cyan; background: transparent;");

bool activeMode(const QString& mode) { return mode == kModeDaily || mode == kModeWeekly; }

QLabel* editorLabel(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top, width, 255);
    label->setStyleSheet(kLabelStyle);
    return label;
}

QPushButton* editorButton(QWidget* parent, const char* name, const QString& text, const QString& tip, int left,
                          int top, int width)
{
    auto* button = placeControl<QPushButton>(parent, QString::fromLatin1(name), left, top, width, 375);
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

// A text that is not among the items leaves the choice alone. In LoadTerminPlay an unknown mode
// therefore stays at the off mode, and an unknown weekday stays unselected, as the constructor set
// them.
void selectEqualItem(QComboBox* list, const QString& text)
{
    const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        list->setCurrentIndex(i);
}

} // namespace

// An entry that is not active passes unchecked, so a half-filled one can be saved switched off.
// The first problem in the order path, mode, times, weekdays is returned: with slot 1 lacking its
// weekday and slot 2 its time, slot 2 is named first, because every time is checked before a
// weekday.
std::optional<TerminPlayProblem> checkTerminPlayEntry(const QStringList& cells)
{
    const auto cell = [&cells](int i) { return cells.value(i); };
    if (cell(2) != QStringLiteral("Ja"))
        return std::nullopt;
    if (cell(1).isEmpty())
        return TerminPlayProblem {QStringLiteral("Es ist kein Sampler ausgewählt"), TerminPlayProblem::Path};
    bool anyActive = false;
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k)
        anyActive = anyActive || activeMode(cell(modeCell(k)));
    if (!anyActive)
        return TerminPlayProblem {QStringLiteral("Es ist kein Modus ausgewählt"), TerminPlayProblem::Stay};
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k)
        if (activeMode(cell(modeCell(k))) && cell(timeCell(k)).isEmpty())
            return TerminPlayProblem {QStringLiteral("Es ist keine Uhrzeit im %1.Termin ausgewählt").arg(k),
                                      TerminPlayProblem::Time, k};
    // Trimmed because the weekday list's blank item is a space, which counts as no weekday.
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k)
        if (cell(modeCell(k)) == kModeWeekly && cell(weekdayCell(k)).trimmed().isEmpty())
            return TerminPlayProblem {QStringLiteral("Es ist kein Wochentag im %1.Termin ausgewählt").arg(k),
                                      TerminPlayProblem::Weekday, k};
    return std::nullopt;
}

// --- the time box ---

TerminPlayTimeBox::TerminPlayTimeBox(QWidget* parent)
    : QLineEdit(parent)
{
    // With the menu, drops and drags off and keyPressEvent not reaching the base class, the user
    // can change the text only through the timeBox functions.
    setMaxLength(5);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
}

void TerminPlayTimeBox::apply(const TimeBoxEdit& edit)
{
    // The text goes first, because setText moves the cursor and drops the selection that the lines
    // below set.
    if (text() != edit.text)
        setText(edit.text);
    if (edit.selLength > 0)
        setSelection(edit.selStart, edit.selLength);
    else
        setCursorPosition(edit.selStart);
}

// setSelection leaves the cursor at the selection's end: after setSelection(0, 2) cursorPosition()
// is 2, while the edit has to start at 0. Hence the selection's start is used when there is one.
int TerminPlayTimeBox::caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TerminPlayTimeBox::focusInEvent(QFocusEvent* event)
{
    // The base class runs first, as it may select the whole text when the focus comes by keyboard;
    // apply then replaces that selection.
    QLineEdit::focusInEvent(event);
    apply(timeBoxFocusIn(text()));
}

void TerminPlayTimeBox::focusOutEvent(QFocusEvent* event)
{
    // Set before the base class runs, which emits editingFinished, so a receiver of that signal
    // would see the finished text.
    setText(timeBoxFocusOut(text()));
    QLineEdit::focusOutEvent(event);
}

void TerminPlayTimeBox::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so a key not named below does nothing, paste shortcuts
    // included. Tab still moves the focus, since QWidget handles it before this method. The keypad
    // flag is masked out so that Shift with a keypad key is ignored like Shift with any other key.
    event->accept();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ShiftModifier)
        return;
    const int key = event->key();
    if (key == Qt::Key_Left)
        apply(selectHours(text()));
    else if (key == Qt::Key_Right)
        apply(selectMinutes(text()));
    else if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        apply(timeBoxClear(text(), caret()));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        apply(timeBoxDigit(text(), caret(), key - Qt::Key_0));
}

void TerminPlayTimeBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    apply(timeBoxClick(text(), caret()));
}

void TerminPlayTimeBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class selects text on a double click; caret() then gives that selection's start,
    // and apply puts its own selection in place.
    QLineEdit::mouseDoubleClickEvent(event);
    apply(timeBoxClick(text(), caret()));
}

// --- the editor ---

frmTerminPlay::frmTerminPlay(frmJingle* list, const Config& settings)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , list_(list)
    , settings_(settings)
{
    setObjectName(QStringLiteral("frmTerminPlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Termin-Play"));
    setFixedSize(twipRect(0, 0, 9255, 4245).size());
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmTerminPlay { background: black; } QGroupBox { color: cyan; }"
                                 " QCheckBox { color: cyan; }"));

    Frame1 = placeControl<QGroupBox>(this, QStringLiteral("Frame1"), 60, 0, 9135, 4185);
    Frame1->setTitle(QStringLiteral("Eigenschaften"));

    editorLabel(Frame1, QStringLiteral("Termin-Play Nr.:"), 180, 330, 1600);
    Text2 = placeControl<QLineEdit>(Frame1, QStringLiteral("Text2"), 1800, 300, 600, 315);
    Text2->setReadOnly(true);
    Text2->setStyleSheet(QStringLiteral("color: cyan; background: black;"));
    Check1 = placeControl<QCheckBox>(Frame1, QStringLiteral("Check1"), 2550, 300, 3300, 315);
    Check1->setText(QStringLiteral("Diesen Termin-Play aktivieren"));
    Check1->setToolTip(QStringLiteral("Diesen Termin-Play de-oder aktivieren"));

    Command1 = editorButton(Frame1, "Command1", QStringLiteral("Speichern und Schließen"),
                            QStringLiteral("Speichern und schließen"), 6600, 240, 2400);
    Command5 = editorButton(Frame1, "Command5", QStringLiteral("Abbrechen"), QStringLiteral("Schließen ohne zu speichern"),
                            6600, 660, 2400);
    Command2 = editorButton(Frame1, "Command2", QStringLiteral("Löschen"), QStringLiteral("Diesen Termin-Play löschen"),
                            6600, 1080, 2400);

    editorLabel(Frame1, QStringLiteral("Abzuspielender Sampler:"), 180, 780, 2400);
    Text1 = placeControl<QLineEdit>(Frame1, QStringLiteral("Text1"), 180, 1080, 5300, 315);
    Text1->setReadOnly(true);
    Text1->setCursor(Qt::ArrowCursor);
    Text1->setStyleSheet(kInputStyle);
    Command3 = editorButton(Frame1, "Command3", QStringLiteral("..."), QStringLiteral("Sampler hinzufügen"), 5520, 1050, 480);
    Command4 = editorButton(Frame1, "Command4", kPlayCaption, kPlayTip, 6040, 1050, 480);
    for (QPushButton* b : {Command3, Command4}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }

    // Combo2, Combo4 and combo3 are indexed by the slot from 1, Frame2 from 0. The frames step by
    // 1770 twips and are 1740 wide: slot 1 ends at 1920 and slot 2 starts at 1950.
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        QGroupBox* frame = placeControl<QGroupBox>(Frame1, indexed("Frame2", k - 1), 180 + (k - 1) * 1770, 1560, 1740, 2460);
        frame->setTitle(QStringLiteral("%1.Termin").arg(k));
        Frame2[k - 1] = frame;
        editorLabel(frame, QStringLiteral("Abspiel-Modus:"), 90, 270, 1560);
        Combo2[k] = placeControl<QComboBox>(frame, indexed("Combo2", k), 90, 510, 1560, 315);
        editorLabel(frame, QStringLiteral("Wochentag:"), 90, 930, 1560);
        Combo4[k] = placeControl<QComboBox>(frame, indexed("Combo4", k), 90, 1170, 1560, 315);
        editorLabel(frame, QStringLiteral("Abspiel-Uhrzeit:"), 90, 1590, 1560);
        combo3[k] = new TerminPlayTimeBox(frame);
        combo3[k]->setObjectName(indexed("combo3", k));
        placeTwips(combo3[k], 90, 1830, 900, 315);
        for (QWidget* w : {static_cast<QWidget*>(Combo2[k]), static_cast<QWidget*>(Combo4[k]),
                           static_cast<QWidget*>(combo3[k])})
            w->setStyleSheet(kInputStyle);
        // The signal also comes when code changes the index, so loading a row updates the weekday
        // box too. k is captured by value, as the loop variable is gone when the signal arrives.
        connect(Combo2[k], &QComboBox::currentIndexChanged, this, [this, k] { modeRule(k); });
    }

    connect(Text1, &QLineEdit::textChanged, Text1,
            [this](const QString& text) { Text1->setToolTip(plainToolTip(text)); });
    connect(Command1, &QPushButton::clicked, this, &frmTerminPlay::SaveTerminPlay);
    connect(Command2, &QPushButton::clicked, this, &frmTerminPlay::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmTerminPlay::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmTerminPlay::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmTerminPlay::cancel);
    Command4->installEventFilter(this);

    // Load: beside the list, lists filled, AllowClose false, the row's values.
    if (list_)
        moveFrame(*this, list_->frameGeometry().topLeft());
    // The lists must be filled before LoadTerminPlay, which can only choose among existing items.
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        Combo2[k]->addItems(terminPlayModes());
        Combo2[k]->setCurrentIndex(Combo2[k]->findText(kModeOff));
        Combo4[k]->addItems(terminPlayWeekdays());
        // Adding items to an empty box selects the first one; -1 takes that back, so a weekday
        // nobody chose is not stored.
        Combo4[k]->setCurrentIndex(-1);
        modeRule(k);
    }
    AllowClose = false;
    LoadTerminPlay();
}

// A disabled weekday box keeps its choice, and cells() still returns it; the check ignores it
// unless the mode is weekly.
void frmTerminPlay::modeRule(int slot) { Combo4[slot]->setEnabled(Combo2[slot]->currentText() == kModeWeekly); }

void frmTerminPlay::setText1(const QString& path)
{
    Text1->setText(path); // its tooltip follows the text
}

void frmTerminPlay::LoadTerminPlay()
{
    // The row is fixed here and used again on saving. Without a selection the controls keep their
    // initial values, and SaveTerminPlay closes without storing anything.
    row_ = list_ ? list_->selectedRow() : -1;
    if (row_ < 0)
        return;
    const QStringList cells = list_->rowCells(row_);
    Text2->setText(cells.value(0));
    setText1(cells.value(1));
    Check1->setChecked(cells.value(2) == QStringLiteral("Ja"));
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        combo3[k]->setText(cells.value(timeCell(k)));
        selectEqualItem(Combo2[k], cells.value(modeCell(k)));
        selectEqualItem(Combo4[k], cells.value(weekdayCell(k)));
    }
}

QStringList frmTerminPlay::cells() const
{
    // Starts from a full row of empty cells, because the assignments below need their indexes to
    // exist.
    QStringList c = emptyTerminPlayCells(0);
    c[0] = Text2->text();
    c[1] = Text1->text();
    c[2] = Check1->isChecked() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        c[timeCell(k)] = combo3[k]->text();
        c[modeCell(k)] = Combo2[k]->currentText();
        c[weekdayCell(k)] = Combo4[k]->currentText();
    }
    return c;
}

void frmTerminPlay::SaveTerminPlay()
{
    freePreListen();
    const QStringList entry = cells();
    // A problem leaves AllowClose false and the window open with the input intact. The focus goes
    // to the control at fault; a missing mode has Stay and moves no focus.
    if (const auto problem = checkTerminPlayEntry(entry)) {
        seams().dialogs->messageBox(this, QMessageBox::Information, programName(), problem->message, QMessageBox::Ok,
                                    QMessageBox::Ok);
        if (problem->focus == TerminPlayProblem::Path)
            Text1->setFocus();
        else if (problem->focus == TerminPlayProblem::Time)
            combo3[problem->slot]->setFocus();
        else if (problem->focus == TerminPlayProblem::Weekday)
            Combo4[problem->slot]->setFocus();
        return;
    }
    if (list_ && row_ >= 0) {
        QStringList row = entry;
        row[0] = list_->rowCells(row_).value(0); // the number is not the editor's to write
        list_->setRowCells(row_, row);
    }
    AllowClose = true;
    close();
}

// An empty answer means the dialog was cancelled, and the former path stays, as it does when the
// new one is too long. The length counts in encoded bytes, not characters: 149 characters of which
// two take two bytes each make 151 and are refused.
void frmTerminPlay::Command3_Click()
{
    const QString path = seams().dialogs->openFileName(
        this, QStringLiteral("Sampler zu Termin-Play hinzufügen"), settings_.DataFolder + QStringLiteral("/Sample/"),
        QStringLiteral("Audio-Dateien  (MP3/OGG/WAV) (*.mp3 *.ogg *.wav)"));
    if (path.isEmpty())
        return;
    // The file keeps 150 bytes of a path; a cut path would name another file.
    if (toSystemBytes(path).size() > TerminPlayRecord::PathWidth) {
        seams().dialogs->messageBox(this, QMessageBox::Information, programName(),
                                    QStringLiteral("Der Pfad dieser Datei ist zu lang (mehr als %1 Byte). Bitte "
                                                   "wählen Sie eine Datei mit kürzerem Pfad.")
                                        .arg(TerminPlayRecord::PathWidth),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    setText1(path);
}

void frmTerminPlay::Command4_Click()
{
    if (Text1->text().isEmpty())
        return;
    // The button's caption is the state: anything but the play caption means a pre-listen was
    // started, and this click ends it. Changing kPlayCaption alone is fine, but a caption set
    // elsewhere would turn the toggle round.
    if (Command4->text() != kPlayCaption) {
        stopPreListen();
        return;
    }
    Command4->setText(kPauseCaption);
    Command4->setToolTip(kStopTip);
    if (!list_)
        return;
    list_->preListen().free();
    // The list owns the stream; this window may be gone when the file answers.
    list_->preListen().start(Text1->text(), [window = QPointer<frmTerminPlay>(this)](bool played) {
        if (!played)
            showCannotPlay(window);
    });
}

void frmTerminPlay::stopPreListen()
{
    // The caption is set back together with freeing the stream, so that the next click starts
    // again instead of stopping.
    Command4->setText(kPlayCaption);
    Command4->setToolTip(kPlayTip);
    freePreListen();
}

void frmTerminPlay::freePreListen()
{
    if (list_)
        list_->preListen().free();
}

// Empties the controls only; the list's row changes on saving, and cancelling keeps it. With
// Check1 off the emptied entry passes the check.
void frmTerminPlay::Command2_Click()
{
    setText1(QString());
    Check1->setChecked(false);
    for (int k = 1; k <= TerminPlayRecord::Slots; ++k) {
        Combo2[k]->setCurrentIndex(Combo2[k]->findText(kModeOff));
        Combo4[k]->setCurrentIndex(Combo4[k]->findText(QStringLiteral(" ")));
        // Set directly, since setCurrentIndex emits nothing when the index stays the same and
        // modeRule then does not run.
        Combo4[k]->setEnabled(false);
        combo3[k]->setText(QString());
    }
}

// Called by the button and by the list window's closeEvent. AllowClose has to be set before
// close(), which runs closeEvent at once and would be refused.
void frmTerminPlay::cancel()
{
    freePreListen();
    AllowClose = true;
    close();
}

bool frmTerminPlay::eventFilter(QObject* watched, QEvent* event)
{
    // Pre-listening lasts only while its button has the focus, so a move to another control or
    // window ends it.
    if (watched == Command4 && event->type() == QEvent::FocusOut)
        stopPreListen();
    return QWidget::eventFilter(watched, event);
}

void frmTerminPlay::closeEvent(QCloseEvent* event)
{
    // Every request is refused until "Abbrechen" or a save allows it. The program's end is not held up:
    // it closes the list window, which cancels the editor.
    if (!AllowClose && list_ && !QCoreApplication::closingDown()) {
        event->ignore();
        return;
    }
    freePreListen();
    // Undoes the setEnabled(false) of the list's Eigenschaften_Click; a path that closed the
    // editor without it would leave the list window locked.
    if (list_)
        list_->setEnabled(true);
    event->accept();
}

} // namespace sonavi
