/*
 * Shows the saved playlists of one folder and deletes the selected ones. refresh() fills the list
 * widget and the name list from the same directory reading, so a row number means the same file in
 * both. The delete command relies on that: it walks the rows by number and re-reads the folder
 * only after the last one.
 */
#include "playlists/frmWLloeschen.h"

#include "core/appinfo.h"
#include "core/seams.h"
#include "core/twips.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace sonavi {

frmWLloeschen::frmWLloeschen(const QString& dataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dataFolder_(dataFolder)
{
    setObjectName(QStringLiteral("frmWLloeschen"));
    // Closing destroys the window, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Wiedergabeliste löschen"));
    setFixedSize(twipRect(0, 0, 4455, 3675).size());

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twipRect(120, 120, 4215, 2430));
    // Several rows can be marked at once, which is why the delete command goes through all rows.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setToolTip(QStringLiteral("Bitte die zu löschende Wiedergabeliste markieren"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(twipRect(120, 2640, 4215, 255));

    Command1 = new QPushButton(QStringLiteral("      Löschen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipRect(120, 3060, 2000, 435));
    Command1->setToolTip(QStringLiteral("Wiedergabeliste löschen"));
    connect(Command1, &QPushButton::clicked, this, &frmWLloeschen::Command1_Click);

    Command2 = new QPushButton(QStringLiteral("      Beenden"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipRect(2335, 3060, 2000, 435));
    Command2->setToolTip(QStringLiteral("Beenden"));
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    // Comes last because it writes to File1 and Label1, which must exist by then.
    refresh();
}

QString frmWLloeschen::folder() const
{
    return dataFolder_ + QStringLiteral("/Wiedergabeliste");
}

void frmWLloeschen::refresh()
{
    File1->clear();
    const QDir dir(folder());
    // Without the CaseSensitive filter QDir ignores letter case here, so "A.WIL" is listed too. A
    // missing folder gives an empty list and the count 0.
    names_ = dir.entryList({QStringLiteral("*.wil")}, QDir::Files, QDir::Name);
    File1->addItems(names_);
    Label1->setText(QStringLiteral("Anzahl Wiedergabelisten: %1").arg(File1->count()));
}

void frmWLloeschen::Command1_Click()
{
    // Rows stay in place during the loop even when their files are gone; removing them here would
    // shift the later numbers.
    for (int i = 0; i < File1->count() && i < names_.size(); ++i) {
        if (!File1->item(i)->isSelected())
            continue;
        const QString& name = names_.at(i);
        const QString text = QStringLiteral("Soll die Wiedergabeliste:\n%1\nwirklich gelöscht werden?").arg(name);
        // Yes is the default button; any other answer keeps this file and goes on to the next
        // selected one.
        if (seams().dialogs->messageBox(this, QMessageBox::Question, programName(), text,
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            continue;
        // A failed removal is reported and the loop goes on with the remaining files.
        if (!QFile::remove(folder() + u'/' + name)) {
            seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                        QStringLiteral("Die Wiedergabeliste:\n%1\nkann nicht gelöscht werden.").arg(name),
                                        QMessageBox::Ok, QMessageBox::Ok);
        }
    }
    // Runs even when nothing was deleted, so the selection is cleared in every case; files that
    // could not be removed appear again.
    refresh();
}

} // namespace sonavi
