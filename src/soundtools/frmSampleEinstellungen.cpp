/*
 * Lets the user give each pad a title and a sound file: a list shows the table of SamplePads, and
 * the fields below it edit the row of the current pad. selected_ ties the two together. A row
 * chosen in the list passes through selectPad, which fills the fields; a change in the title or
 * path field is written back to the same table at once. Because filling the fields also triggers
 * those writes, selected_ has to change before the texts do. Closing the window has the table
 * saved, ends a preview and emits closed.
 */
#include "soundtools/frmSampleEinstellungen.h"

#include "core/appinfo.h"
#include "core/config.h"
#include "core/seams.h"
#include "soundtools/samplepads.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sonavi {

// The window is built in three steps: the controls, then the connections, then the first
// selection, which needs both. Its size is fixed last, once the layout can tell how much room the
// contents take.
frmSampleEinstellungen::frmSampleEinstellungen(SamplePads& pads, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), pads_(pads)
{
    setObjectName(QStringLiteral("frmSampleEinstellungen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sample - Einstellungen"));

    auto* hint = new QLabel(
        QStringLiteral("Hier können Sie den Button 1 bis 10 jeweils einen Sample hinzufügen bzw. ändern."), this);
    hint->setWordWrap(true);

    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setUniformRowHeights(true);
    ListView1->setModel(&pads_.table());
    ListView1->header()->resizeSection(0, 60);
    // The "Titel" column holds the longest title the field takes, in the widest letters, with the item's
    // text margins. The list lays text out in fractions of a pixel: a width rounded down elides it.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1;
    const qreal longestTitle = QFontMetricsF(ListView1->font()).horizontalAdvance(QString(kPadTitleWidth, u'W'));
    // A longest title of 412.3 pixels with a margin of 3 gives 413 + 6 = 419; a narrow font still
    // gets 160.
    ListView1->header()->resizeSection(1, std::max(160, int(std::ceil(longestTitle)) + 2 * textMargin));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setMinimumSize(560, 240);

    auto* group = new QGroupBox(QStringLiteral("Sample - Eigenschaften"), this);
    auto* form = new QFormLayout;
    txtNr = new QLineEdit(group);
    txtNr->setObjectName(QStringLiteral("txtNr"));
    txtNr->setReadOnly(true);
    txtNr->setMaximumWidth(60);
    txtTitel = new QLineEdit(group);
    txtTitel->setObjectName(QStringLiteral("txtTitel"));
    txtTitel->setMaxLength(kPadTitleWidth);
    txtTitelPfad = new QLineEdit(group);
    txtTitelPfad->setObjectName(QStringLiteral("txtTitelPfad"));
    txtTitelPfad->setMaxLength(kPadPathWidth);
    form->addRow(QStringLiteral("Button:"), txtNr);
    form->addRow(QStringLiteral("Titel:"), txtTitel);
    form->addRow(QStringLiteral("Titel - Pfad:"), txtTitelPfad);

    Command1 = new QPushButton(QStringLiteral("Sample hinzufügen"), group);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), group);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Sample Vorhören"));
    Command3 = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QString(), group);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Sample Stoppen"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(ListView1);
    layout->addWidget(group);

    Sample = new QMenu(QStringLiteral("Sample"), this);
    Sample->setObjectName(QStringLiteral("Sample"));
    SampleLoeschen = Sample->addAction(QStringLiteral("Sample &löschen"));
    SampleLoeschen->setObjectName(QStringLiteral("SampleLoeschen"));

    // The fields follow the list's current row, chosen by mouse or keys.
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Rows count from 0 and pads from 1, so row 4 is pad 5. selectPad sets selected_
                // before it moves the current row, so the signal it causes itself ends here
                // instead of selecting again.
                if (current.isValid() && current.row() + 1 != selected_)
                    selectPad(current.row() + 1);
            });
    // The position comes in the coordinates of the list's viewport, below the header, so it is
    // mapped from there and not from the list itself.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Sample->popup(ListView1->viewport()->mapToGlobal(at)); });
    // Emptying the fields is enough: their textChanged handlers carry the change to the row of
    // selected_.
    connect(SampleLoeschen, &QAction::triggered, this, [this] {
        txtTitel->clear();
        txtTitelPfad->clear();
    });
    connect(txtTitel, &QLineEdit::textChanged, this, [this](const QString& text) { pads_.table().setTitle(selected_, text); });
    connect(txtTitelPfad, &QLineEdit::textChanged, this, &frmSampleEinstellungen::pathEdited);
    connect(Command1, &QPushButton::clicked, this, &frmSampleEinstellungen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { pads_.preview(txtTitelPfad->text()); });
    connect(Command3, &QPushButton::clicked, &pads_, &SamplePads::freeStream);

    selectPad(1);
    adjustSize();
    setFixedSize(size());
}

void frmSampleEinstellungen::selectPad(int pad)
{
    if (pad < 1 || pad > kPadCount)
        return;
    // This must come before the fields are filled. Going from pad 2 to pad 5 with selected_ still
    // 2 would write pad 5's title and path over pad 2's row.
    selected_ = pad;
    ListView1->setCurrentIndex(pads_.table().index(pad - 1, 0));
    showSelected();
}

void frmSampleEinstellungen::showSelected()
{
    const PadRow row = pads_.table().row(selected_);
    txtNr->setText(QString::number(selected_));
    txtTitel->setText(row.title);
    txtTitelPfad->setText(row.path);
}

// A path that does not fit the pad file whole is refused, never cut: a cut path names no file.
void frmSampleEinstellungen::pathEdited(const QString& text)
{
    if (!padPathFits(text)) {
        refusePath();
        // Without the block, putting the stored path back would run pathEdited again from inside
        // itself.
        const QSignalBlocker block(txtTitelPfad);
        txtTitelPfad->setText(pads_.table().row(selected_).path);
        return;
    }
    pads_.table().setPath(selected_, text);
}

void frmSampleEinstellungen::refusePath()
{
    seams().dialogs->messageBox(this, QMessageBox::Warning, programName(),
                                QStringLiteral("Der Pfad ist zu lang: ein Sample darf höchstens %1 Zeichen "
                                               "(Bytes) lang sein.").arg(kPadPathWidth),
                                QMessageBox::Ok, QMessageBox::Ok);
}

void frmSampleEinstellungen::Command1_Click()
{
    const int pad = selected_;
    const QString path = seams().dialogs->openFileName(
        this, QStringLiteral("Titel zu Sample hinzufügen"), pads_.settings().DataFolder + QStringLiteral("/Sample/"),
        QStringLiteral("Audio-Dateien  (MP3/OGG/WAV) (*.mp3 *.ogg *.wav)"));
    if (path.isEmpty())
        return;
    // Checked before the field gets the path: the field would cut a longer one to its maximum
    // length, and pathEdited would then see only the cut text.
    if (!padPathFits(path)) {
        refusePath();
        return;
    }
    // The two setText calls store path and title through the fields' handlers; selectPad then
    // reads the row back, so the fields show what the table holds.
    txtTitelPfad->setText(path);
    txtTitel->setText(padTitleFromPath(path));
    selectPad(pad);
    txtTitel->setFocus();
}

void frmSampleEinstellungen::closeEvent(QCloseEvent* event)
{
    // The window goes at once; the file is written beside it, and its owner says a failure.
    pads_.save([owner = QPointer<QWidget>(parentWidget())](bool written) {
        // This can run after the window has deleted itself, so it uses nothing of the window.
        // owner turns null if the parent goes first, and the message then has no parent.
        if (!written)
            seams().dialogs->messageBox(owner, QMessageBox::Warning, programName(),
                                        QStringLiteral("Die Sample-Datei konnte nicht gespeichert werden."),
                                        QMessageBox::Ok, QMessageBox::Ok);
    });
    pads_.freeStream();
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace sonavi
