// The tag editor window: the mode rule, reading the selected files, writing and renaming.
#include "tageditor/frmTagBearbeiten.h"

#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/config.h"
#include "core/filewrites.h"
#include "core/seams.h"
#include "core/settings.h"
#include "core/twips.h"
#include "core/utilities.h"
#include "core/waitcursor.h"
#include "decks/DeckSet.h"
#include "tageditor/bpmdetection.h"
#include "tageditor/editorsave.h"
#include "tageditor/frmDateinamenAendern.h"
#include "tageditor/tageditorlogic.h"
#include "tageditor/tagreading.h"
#include "tags/clsAudioGenie.h"
#include "tags/tagreadbeside.h"
#include "core/windowplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QScreen>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace sonavi {

namespace {

constexpr int kTagEditorWidth = 12210;
constexpr int kTagEditorNarrowWidth = 9315;
constexpr int kEntryPfadRole = Qt::UserRole + 1;

} // namespace

frmTagBearbeiten::frmTagBearbeiten(QWidget* mainWindow, QWidget* archiveGrid, ArchiveView* data1, DeckSet* decks,
                                   const Config& settings, EditorSave* save)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
    , mainWindow_(mainWindow)
    , archiveGrid_(archiveGrid)
    , data1_(data1)
    , decks_(decks)
    , settings_(settings)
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
    tags_ = std::make_shared<clsAudioGenie>();
    save_ = save ? save : new EditorSave(decks, data1, this);
    connect(save_, &EditorSave::progress, this, &frmTagBearbeiten::saveProgressed);
    connect(save_, &EditorSave::message, this,
            [this](int icon, const QString& title, const QString& text) { showMessage(icon, title, text); });
    connect(save_, &EditorSave::finished, this, &frmTagBearbeiten::saveEnded);
    bpm_ = new TempoDetection(this);
    reads_ = new TagReadBeside(this);
    buildControls();
    setFixedSize(twipsToPixels(kTagEditorWidth - 105), twipsToPixels(7695));
    if (mainWindow_)
        moveFrame(*this, mainWindow_->frameGeometry().topLeft() + QPoint(twipsToPixels(50), twipsToPixels(50)));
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

frmTagBearbeiten::~frmTagBearbeiten()
{
    // A save that outlives the window asks it nothing more; one it still looked at its files for does not come.
    if (save_ && writing_)
        save_->mayWrite = nullptr;
    if (save_ && writeLooking_)
        save_->withdraw();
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
    return static_cast<int>(List2->selectionModel()->selectedRows().size());
}

void frmTagBearbeiten::List2_Click()
{
    if (writing_ || reading_ || selectingAll_)
        return;
    ruleRow_ = List2->currentRow();
    List1->clear();
    multi_ = isMultiFileMode(selectedCount());
    QWidget* const fields[] = {txtTitelV2,     txtInterpretV2, txtAlbumV2, txtJahrV2, cmbStilV2,
                               txtKommentarV2, txtBewertungV2, txtTrackV2, txtBPMV2};
    QCheckBox* const boxes[] = {chkInterpret, chkAlbum, chkJahr, chkStil, chkKommentar, chkBewertung, chkBild};
    if (multi_) {
        // The fields keep what they show; a single file's reading no longer belongs to them.
        dropRead();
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
    Text1->setEnabled(true);
    ReadTagIntoForm();
}

void frmTagBearbeiten::ReadTagIntoForm()
{
    QStringList paths;
    for (int row = 0; row < List2->count(); ++row)
        if (List2->item(row)->isSelected())
            paths.append(List2->item(row)->text());
    if (paths.isEmpty()) {
        dropRead();
        return;
    }
    if (!reads_->pending()) {
        // The file list stays usable (a new choice supersedes this reading), and so does "Abbrechen".
        greyWhileBusy(true, {List2->parentWidget(), Command5});
        readCursor_ = std::make_unique<WaitCursor>();
    }
    // A slow or hostile file costs the worker, never the window.
    const QString shownFile = multi_ || paths.size() != 1 ? QString() : paths.first();
    reads_->start([read = readFiles, paths, shownFile, this]() -> TagReadBeside::Shown {
        auto result = std::make_shared<EditorRead>(read(paths));
        if (shownFile.isEmpty())
            return [this, result] { showRead(std::move(*result)); };
        // The volume and the file are looked at here too: a share that does not answer holds them.
        const QString drive = GetDriveTypeName(shownFile);
        const PathLook file = seams().files->look(shownFile);
        return [this, result, drive, file] {
            setWindowTitle(QStringLiteral("MP3-Tag bearbeiten (Datei auf: ") + drive + QStringLiteral(")"));
            if (file.exists)
                setReadOnlyFile(!file.writable);
            showRead(std::move(*result));
        };
    });
}

bool frmTagBearbeiten::readingFiles() const
{
    return reads_->pending();
}

void frmTagBearbeiten::dropRead()
{
    if (!reads_->pending())
        return;
    reads_->cancel();
    readCursor_.reset();
    greyWhileBusy(false);
}

void frmTagBearbeiten::showRead(EditorRead read)
{
    readCursor_.reset();
    greyWhileBusy(false);
    reading_ = true;
    int row = 0;
    // The fields end on the last readable file; with many files only that one is put into them.
    const FileRead* shown = nullptr;
    bool infoShown = false; // a refused file after it empties the information list
    for (const FileRead& file : std::as_const(read.files)) {
        // The rows read, in their order; one that left the list or the selection meanwhile is passed over.
        while (row < List2->count()
               && !(List2->item(row)->isSelected() && List2->item(row)->text() == file.path))
            ++row;
        if (row == List2->count())
            break;
        if (!file.compatible) {
            List1->clear();
            Command6->setEnabled(false);
            showMessage(QMessageBox::Warning, QStringLiteral("Fehler beim Lesen des ID3Tag!"),
                        file.path + QStringLiteral("\n\nist keine kompatible MP3-Datei!"));
            delete List2->takeItem(row);
            infoShown = false;
            continue;
        }
        Command6->setEnabled(true);
        datei = file.path;
        shown = &file;
        infoShown = true;
        ++row;
    }
    if (shown) {
        List1->clear();
        showTags(shown->shown);
        if (!infoShown)
            List1->clear();
    }
    // The tag object of the file shown last holds its pictures; the write and the cover work with it.
    if (read.tags) {
        tags_ = std::move(read.tags);
        updatePictures();
    }
    reading_ = false;
    // Rows the reading removed move the current row; that is no choice of the user's.
    ruleRow_ = List2->currentRow();
    keepReadOnlyLocked();
}

void frmTagBearbeiten::showTags(EditorTags shown)
{
    txtTitelV1->setText(shown.v1.title);
    txtInterpretV1->setText(shown.v1.artist);
    txtAlbumV1->setText(shown.v1.album);
    txtJahrV1->setText(shown.v1.year);
    txtKommentarV1->setText(shown.v1.comment);
    cmbStilV1->setCurrentText(shown.v1.genre);
    txtTrackV1->setText(shown.v1.track);
    List1->addItems(shown.info);
    fraV2->setTitle(shown.v2Caption);
    fraV1->setTitle(shown.v1Caption);
    fallBackToId3v1(shown);
    txtTitelV2->setText(shown.title);
    txtInterpretV2->setCurrentText(shown.artist);
    txtAlbumV2->setCurrentText(shown.album);
    txtJahrV2->setCurrentText(shown.year);
    cmbStilV2->setCurrentText(shown.genre);
    txtKommentarV2->setCurrentText(shown.comment);
    txtBewertungV2->setCurrentText(shown.rating);
    txtTrackV2->setText(shown.track);
    txtBPMV2->setText(shown.bpm);
    Text1->setPlainText(shown.lyrics);
    txtZeit->setText(shown.playingTime);
    lblFormat->setText(shown.format);
}

void frmTagBearbeiten::selectAllRows()
{
    // Row by row from the first, each becoming the current one with the rule run for it. From the second row
    // on every step gives the same (several rows selected), so the rest is selected in one step and the rule
    // runs once, for the last: thousands of rows cost one pass, not one per row.
    const int rows = List2->count();
    if (rows == 0)
        return;
    selectingAll_ = true;
    List2->setCurrentRow(0, QItemSelectionModel::Select);
    selectingAll_ = false;
    List2_Click();
    if (rows == 1)
        return;
    QAbstractItemModel* model = List2->model();
    selectingAll_ = true;
    List2->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(rows - 1, 0)),
                                    QItemSelectionModel::Select);
    List2->selectionModel()->setCurrentIndex(model->index(rows - 1, 0), QItemSelectionModel::NoUpdate);
    selectingAll_ = false;
    List2_Click();
}

void frmTagBearbeiten::currentRowMoved()
{
    if (List2->currentRow() != ruleRow_)
        List2_Click();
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
    writeSetting(settings_, QStringLiteral("Style"), QStringLiteral("Bearbeitung"), QStringLiteral("klein"));
}

void frmTagBearbeiten::Command13_Click()
{
    setFixedWidth(twipsToPixels(kTagEditorWidth - 105));
    List2->resize(twipsToPixels(11895), List2->height());
    writeSetting(settings_, QStringLiteral("Style"), QStringLiteral("Bearbeitung"), QStringLiteral("groß"));
}

void frmTagBearbeiten::closeEvent(QCloseEvent* event)
{
    // A running tempo detection may wait on a slow read: it is let go, and a write that waited for it runs.
    if (bpm_->running()) {
        bpm_->cancel();
        if (std::exchange(deferred_, 0) & int(Deferred::Write))
            WriteTags();
    }
    // A running write, its look at the files included, closes the window itself when it is done.
    if (writing_) {
        lblStatus->setText(QStringLiteral("Die Tags werden gespeichert; das Fenster schließt sich danach."));
        event->ignore();
        return;
    }
    closed_ = true;
    dropRead();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    if (archiveGrid_)
        archiveGrid_->setEnabled(true);
    writeSetting(settings_, QStringLiteral("TagBearbeitung"), QStringLiteral("BildOrdner"), pictureDialogFile);
    renameDialog_.close();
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
    if (writing_ || readingFiles() || deferForTempo(Deferred::Write))
        return;
    writing_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The list stays locked: a change of its selection would run the mode rule and untick the boxes.
    List2->setEnabled(false);
    for (QWidget* button : std::initializer_list<QWidget*> {Command6, Command8, Command9, Command10, Command11})
        button->setEnabled(false);
    // The write follows the look the window shows: what the single-file look lets the user type is written.
    if (multi_)
        writeSeveralFiles();
    else
        writeSingleFile();
}

void frmTagBearbeiten::greyWhileBusy(bool grey, std::initializer_list<const QWidget*> keep)
{
    if (grey) {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !std::count(keep.begin(), keep.end(), child) && child->isEnabled()) {
                child->setEnabled(false);
                greyed_.append(child);
            }
        return;
    }
    for (const QPointer<QWidget>& child : std::as_const(greyed_))
        if (child)
            child->setEnabled(true);
    greyed_.clear();
}

void frmTagBearbeiten::lookBeforeWrite(const QStringList& paths,
                                       std::function<void(QHash<QString, SaveQuestions>)> then)
{
    writeLooking_ = true;
    // The program's end waits for this write as for a running save.
    if (save_)
        save_->announce();
    runBeside<QHash<QString, SaveQuestions>>(
        *this,
        [paths, ask = questionsBeforeSave] {
            QHash<QString, SaveQuestions> questions;
            for (const QString& path : paths)
                questions.insert(path, ask(path));
            return questions;
        },
        [this, then = std::move(then)](QHash<QString, SaveQuestions> questions) {
            writeLooking_ = false;
            then(std::move(questions));
        },
        kNoDeadline);
}

bool frmTagBearbeiten::mayLeaveOtherNames(const SaveQuestions& questions)
{
    const auto ask = [this](const QString& title, const QString& question) {
        QApplication::restoreOverrideCursor();
        const auto answer = seams().dialogs->messageBox(
            this, QMessageBox::Question, title,
            messageBoxText(question, QFontMetrics(QApplication::font("QMessageBox")),
                           screen()->availableGeometry().width()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer == QMessageBox::Yes;
    };
    // The save's new file belongs to this account where the system refuses to give it to the file's owner.
    return questions.foreignOwner.isEmpty()
           || ask(QStringLiteral("Datei eines anderen Benutzers"), questions.foreignOwner);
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
    const TagEditorValues values = fieldValues();
    if (const QString overlong = overlongValueText(allRecordValues(values)); !overlong.isEmpty()) {
        writeFailed(overlong);
        return;
    }
    lookBeforeWrite({datei}, [this, path = datei, values](QHash<QString, SaveQuestions> questions) {
        if (!mayLeaveOtherNames(questions.value(path))) {
            // Nothing written: the window stays open with what was typed.
            if (save_)
                save_->withdraw();
            QApplication::restoreOverrideCursor();
            List2->setEnabled(true);
            for (QWidget* button : std::initializer_list<QWidget*> {Command6, Command8, Command9, Command10, Command11})
                button->setEnabled(true);
            writing_ = false;
            return;
        }
        severalFiles_ = false;
        greyWhileBusy(true);
        // The tag object goes with the save, which owns it until the end.
        save_->saveAll(std::exchange(tags_, nullptr), {path, entryPfadOf(path)}, values);
    });
}

void frmTagBearbeiten::writeSeveralFiles()
{
    const TagEditorValues values = fieldValues();
    const TickedFields ticked = tickedFields();
    if (const QString overlong = overlongValueText(tickedRecordValues(values, ticked)); !overlong.isEmpty()) {
        writeFailed(overlong);
        return;
    }
    // The shown cover travels as it is stored: a picture read from a tag keeps its bytes and type. The exchange file
    // is written beside the window, and the save begins once it is; the program's end waits for that save too.
    if (!writeExchangeFile(settings_.DataFolder, cover_)) {
        saveSeveralFiles(values, ticked, {});
        return;
    }
    writeLooking_ = true;
    if (save_)
        save_->announce();
    const QString exchange = exchangeFilePath(settings_.DataFolder);
    whenWritten(*this, {exchange}, [this, values, ticked, exchange](const QList<FailedWrite>& failed) {
        writeLooking_ = false;
        if (failed.isEmpty() || !ticked.picture) {
            saveSeveralFiles(values, ticked, failed.isEmpty() ? exchange : QString());
            return;
        }
        if (save_)
            save_->withdraw();
        // Without the exchange file the ticked picture would be left out of every file.
        writeFailed(QStringLiteral("Das Bild konnte nicht im Datenordner \"%1\" vorbereitet werden: %2. Es wurde keine "
                                   "Datei geändert.")
                        .arg(settings_.DataFolder, failed.first().reason));
    });
}

void frmTagBearbeiten::saveSeveralFiles(const TagEditorValues& values, const TickedFields& ticked,
                                        const QString& pictureFile)
{
    QList<SaveEntry> entries;
    QStringList paths;
    for (int row = 0; row < List2->count(); ++row)
        if (const QListWidgetItem* entry = List2->item(row); entry->isSelected()) {
            entries.append({entry->text(), entry->data(kEntryPfadRole).toString()});
            paths.append(entry->text());
        }
    lookBeforeWrite(paths, [this, entries, values, ticked, pictureFile](QHash<QString, SaveQuestions> questions) {
        severalFiles_ = true;
        greyWhileBusy(true);
        save_->mayWrite = [this, questions](const QString& path) { return mayLeaveOtherNames(questions.value(path)); };
        save_->saveTicked(std::exchange(tags_, nullptr), entries, values, ticked, pictureFile);
    });
}

void frmTagBearbeiten::saveProgressed(int k, int n)
{
    lblStatus->setText(severalFiles_ ? QStringLiteral("%1 von %2 bearbeitet bitte warten ...").arg(k).arg(n)
                                     : QStringLiteral("1 von 1 bearbeitet"));
}

void frmTagBearbeiten::saveEnded(const QString& failure)
{
    if (!writing_)
        return;
    save_->mayWrite = nullptr;
    // The save kept the tag object; the window, about to close, reads nothing more with it.
    tags_ = std::make_shared<clsAudioGenie>();
    greyWhileBusy(false);
    if (!failure.isEmpty())
        writeFailed(failure);
    else
        finishWrite();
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
    if (readingFiles() || deferForTempo(Deferred::Rename))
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
    frmDateinamenAendern* dialog = renameDialog_.ensure([this] {
        auto* made = new frmDateinamenAendern(this);
        // Coming back from the dialog is an activation: every entry is selected and read again.
        connect(made, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &frmTagBearbeiten::Form_Activate); });
        return made;
    });
    dialog->setPaths(oldPath, newPath);
    moveFrame(*dialog, geometry().topLeft() + QPoint(twipsToPixels(100), twipsToPixels(1500)));
    renameDialog_.open();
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
