/*
 * Shows the old and the new path of one file and renames it when the user agrees. The editor sets
 * the paths with setPaths(); Command1_Click() then checks the decks, hands the rename to a worker
 * and waits with renaming_ set. The answer comes back on the window's thread, where the editor's
 * entry is changed first and the archive record second. Whether it went well or was refused, the
 * dialog then closes and deletes itself.
 */
#include "tageditor/frmDateinamenAendern.h"

#include "archive/archivefields.h"
#include "archive/archiveview.h"
#include "core/appinfo.h"
#include "core/besidework.h"
#include "core/utilities.h"
#include "core/seams.h"
#include "core/twips.h"
#include "tageditor/frmTagBearbeiten.h"
#include "tageditor/tagwrite.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>

namespace sonavi {

namespace {

QLabel* renameLabel(QWidget* parent, const QString& name, const QString& text, const QString& style, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // File names may hold characters such as "&" or "<", which are to appear as they are.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    label->setGeometry(geometry);
    return label;
}

} // namespace

frmDateinamenAendern::frmDateinamenAendern(frmTagBearbeiten* editor)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint
                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , editor_(editor)
{
    setObjectName(QStringLiteral("frmDateinamenAendern"));
    // Closing destroys the dialog. The editor listens for that to select and read its entries
    // again, so each way out goes through close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dateinamen ändern"));
    setFixedSize(twipRect(0, 0, 7935, 2880).size());
    // The selector names the dialog itself, so the black background does not pass on to the labels
    // and buttons.
    setStyleSheet(QStringLiteral("QWidget#frmDateinamenAendern { background: black; }"));
    const QString cyan = QStringLiteral("color: rgb(0, 255, 255);");
    // The open place takes the text colour: green for the old path, red for the new one.
    const QString boxed = QStringLiteral("background: rgb(0, 0, 64); border: 1px solid gray; color: %1;");
    Label1 = renameLabel(this, QStringLiteral("Label1"), QStringLiteral("Soll diese Datei von"), cyan,
                         twipRect(120, 120, 7695, 255));
    lblDateinameAlt = renameLabel(this, QStringLiteral("lblDateinameAlt"), {}, boxed.arg(QStringLiteral("rgb(0, 255, 0)")),
                                  twipRect(120, 420, 7695, 330));
    Label2 = renameLabel(this, QStringLiteral("Label2"), QStringLiteral("nach"), cyan, twipRect(120, 840, 7695, 255));
    lblDateinameNeu = renameLabel(this, QStringLiteral("lblDateinameNeu"), {}, boxed.arg(QStringLiteral("rgb(255, 0, 0)")),
                                  twipRect(120, 1140, 7695, 330));
    Label3 = renameLabel(this, QStringLiteral("Label3"), QStringLiteral("umbenannt werden?"), cyan,
                         twipRect(120, 1560, 7695, 255));
    Command1 = new QPushButton(QStringLiteral("Datei umbenennen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Datei mit neuen Namen speichern"));
    Command1->setGeometry(twipRect(120, 2100, 2500, 495));
    Command2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Abbrechen"));
    // 5315 + 2500 is 7815, the same right edge as the labels' 120 + 7695.
    Command2->setGeometry(twipRect(5315, 2100, 2500, 495));
    connect(Command1, &QPushButton::clicked, this, &frmDateinamenAendern::Command1_Click);
    // Goes through closeEvent() like the title bar's button, so neither closes the dialog during a
    // rename.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmDateinamenAendern::setPaths(const QString& oldPath, const QString& newPath)
{
    oldPath_ = oldPath;
    newPath_ = newPath;
    lblDateinameAlt->setText(oldPath);
    lblDateinameNeu->setText(newPath);
}

// Tells the user and ends the dialog. Its callers have renaming_ false by then, otherwise
// closeEvent() would keep the window open.
void frmDateinamenAendern::refuse()
{
    seams().dialogs->messageBox(this, QMessageBox::NoIcon, programName(),
                                QStringLiteral("Diese Datei wird gerade vom Player wiedergegeben, kann deshalb nicht "
                                               "umbenannt werden!\n\nStoppen Sie die Wiedergabe dieser Datei, bevor "
                                               "Sie diese umbenennen wollen."),
                                QMessageBox::Ok, QMessageBox::Ok);
    close();
}

void frmDateinamenAendern::Command1_Click()
{
    // One rename at a time: a second call while the worker is busy does nothing.
    if (renaming_)
        return;
    // The editor may have been destroyed while this dialog stood open; without it there is no
    // entry to follow the rename.
    if (!editor_) {
        close();
        return;
    }
    // A file of the new name is never replaced, and a file that a player reads is not pulled away from it. The decks
    // are asked here; whether another of the program's players holds the file, the look at the new name and the
    // rename run beside the window, which waits greyed and keeps open until they have answered.
    DeckSet* decks = editor_->decks();
    if (decks && !decksHolding(*decks, oldPath_).isEmpty()) {
        refuse();
        return;
    }
    // Set before the worker starts, so that from here on closeEvent() holds the dialog for the
    // answer.
    renaming_ = true;
    setEnabled(false);
    // Fetched before the rename: fileRenamed() overwrites the entry's Pfad with the new path, and
    // the archive record must still be looked up under the old one. A file without an entry gives
    // its own path.
    const QString pfad = editor_->entryPfadOf(oldPath_);
    runBeside<bool>(
        *this,
        [oldPath = oldPath_, newPath = newPath_, askInUse = decks != nullptr] {
            // The order matters: each test stops the chain, so the file is renamed only when it is
            // not in use and the new name is free. Without a deck set the first question is left
            // out.
            return !(askInUse && DateiInBenutzung(oldPath)) && !QFileInfo::exists(newPath)
                   && QFile::rename(oldPath, newPath);
        },
        [this, pfad, data1 = QPointer<ArchiveView>(editor_->data1())](bool renamed) {
            // Cleared first, since both refuse() and close() below end in closeEvent(), which
            // turns a close away while the flag is set.
            renaming_ = false;
            setEnabled(true);
            if (!renamed) {
                refuse();
                return;
            }
            // The editor can be gone by now. The archive has a guarded pointer of its own in this
            // function, so the record can follow the file even then.
            if (editor_)
                editor_->fileRenamed(oldPath_, newPath_);
            // Only the path is set, as the rename changes nothing else in the record.
            FieldValues values;
            values.set(Field::Pfad, newPath_);
            if (!data1 || !storeArchiveRecord(*data1, pfad, values, nullptr)) {
                refuse();
                return;
            }
            close();
        },
        kNoDeadline);
}

void frmDateinamenAendern::closeEvent(QCloseEvent* event)
{
    // The file's rename under way closes the dialog itself when it has answered.
    if (renaming_) {
        // Keeps the dialog alive for the answer, which still needs its paths and its flag.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace sonavi
