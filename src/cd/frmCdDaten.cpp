/*
 * Edits the track names of the disc in Player 2 on a copy. The constructor fills rows from
 * CdState, and the edit boxes write each change of their text into the selected row, or the artist
 * into all rows while Check1 is ticked. CdState and the disc's record file stay untouched until
 * Command1_Click writes both from the model, so closing the window without it drops the edits.
 * State and settings are held by reference and must outlive the window.
 */
#include "cd/frmCdDaten.h"

#include "cd/CdState.h"
#include "cd/cdarchiv.h"
#include "core/config.h"
#include "core/placecontrol.h"
#include "core/seams.h"
#include "core/twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace sonavi {

namespace {
enum CdDatenColumn { ColTrack = 0, ColArtist = 1, ColTitle = 2 };
} // namespace

frmCdDaten::frmCdDaten(CdState& state, const Config& settings, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      settings_(settings)
{
    setObjectName(QStringLiteral("frmCdDaten"));
    // Closing deletes the window, so it has to be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Audio CD bearbeiten"));
    setFixedSize(twipRect(0, 0, 6800, 5400).size());

    rows.setHorizontalHeaderLabels({QStringLiteral("Track"), QStringLiteral("Interpret"), QStringLiteral("Titel")});
    const QList<CdTrackRow>& tracks = state.tracks();
    // Names are trimmed in the copy, so a save stores the trimmed form of untouched rows too.
    for (int n = 1; n <= tracks.size(); ++n)
        rows.appendRow({new QStandardItem(QString::number(n)), new QStandardItem(tracks[n - 1].artist.trimmed()),
                        new QStandardItem(tracks[n - 1].title.trimmed())});

    ListView1 = placeControl<QTreeView>(this, QStringLiteral("ListView1"), 120, 120, 6540, 3000);
    ListView1->setModel(&rows);
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnWidth(ColTrack, 50);
    ListView1->setColumnWidth(ColArtist, 170);
    auto* label1 = placeControl<QLabel>(this, QStringLiteral("Label1"), 120, 3240, 1000, 285);
    label1->setText(QStringLiteral("Interpret:"));
    Text1 = placeControl<QLineEdit>(this, QStringLiteral("Text1"), 1150, 3200, 3700, 315);
    Text1->setMaxLength(30);
    Check1 = placeControl<QCheckBox>(this, QStringLiteral("Check1"), 5000, 3220, 1700, 285);
    Check1->setText(QStringLiteral("für alle Songs"));
    auto* label2 = placeControl<QLabel>(this, QStringLiteral("Label2"), 120, 3660, 1000, 285);
    label2->setText(QStringLiteral("Titel:"));
    Text2 = placeControl<QLineEdit>(this, QStringLiteral("Text2"), 1150, 3620, 3700, 315);
    Text2->setMaxLength(30);
    Command1 = placeControl<QPushButton>(this, QStringLiteral("Command1"), 1150, 4250, 2000, 450);
    Command1->setText(QStringLiteral("      Aktualisieren"));
    Command1->setToolTip(QStringLiteral(" Aktualisieren"));
    Command2 = placeControl<QPushButton>(this, QStringLiteral("Command2"), 3400, 4250, 2000, 450);
    Command2->setText(QStringLiteral("      Beenden"));
    Command2->setToolTip(QStringLiteral(" Beenden"));

    // The first selection and showSelected() come before the connections, so filling the boxes
    // does not write into the rows yet.
    if (rows.rowCount() > 0)
        ListView1->setCurrentIndex(rows.index(0, 0));
    showSelected();
    // setModel() gives the view a new selection model, so this connection has to follow it.
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showSelected(); });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Check1->isChecked())
            setArtists(text);
        else if (selectedRow() >= 0)
            rows.item(selectedRow(), ColArtist)->setText(text);
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (selectedRow() >= 0)
            rows.item(selectedRow(), ColTitle)->setText(text);
    });
    // Ticking copies the artist box to all rows, unticking empties the artist in all of them; the
    // earlier artists are not kept.
    connect(Check1, &QCheckBox::clicked, this, [this](bool ticked) { setArtists(ticked ? Text1->text() : QString()); });
    connect(Command1, &QPushButton::clicked, this, &frmCdDaten::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    if (mainWindow) {
        // Centred across the main window: with left 100, width 1000 and an own width of 400 the
        // window starts at 100 + 500 - 200 = 400.
        const QRect main = mainWindow->frameGeometry();
        move(main.left() + main.width() / 2 - width() / 2, main.top() + twipsToPixels(4500));
    }
}

int frmCdDaten::selectedRow() const { return ListView1->currentIndex().isValid() ? ListView1->currentIndex().row() : -1; }

// setText() fires textChanged, which writes the text back. The current index has already moved by
// then, so with Check1 unticked it lands in the row it came from.
void frmCdDaten::showSelected()
{
    // Without rows both boxes stay empty.
    const int r = selectedRow();
    Text1->setText(r >= 0 ? rows.item(r, ColArtist)->text() : QString());
    Text2->setText(r >= 0 ? rows.item(r, ColTitle)->text() : QString());
}

void frmCdDaten::setArtists(const QString& text)
{
    for (int r = 0; r < rows.rowCount(); ++r)
        rows.item(r, ColArtist)->setText(text);
}

void frmCdDaten::Command1_Click()
{
    // Only rows that exist are written, at most one per track of the disc.
    const int count = std::min(rows.rowCount(), state_.AudioCdTrackCount());
    QList<CdTrackRow> names;
    // CdTrackRow takes the title first, the reverse of the columns.
    for (int r = 0; r < count; ++r)
        names.append({rows.item(r, ColTitle)->text(), rows.item(r, ColArtist)->text()});
    // A failed write is reported, yet the names still go to Player 2's rows below.
    if (!writeCdArchiv(settings_.DataFolder, state_.AudioCdDiscId(), names))
        seams().dialogs->messageBox(this, QMessageBox::Warning, windowTitle(),
                                    QStringLiteral("Die Titel der CD konnten nicht gespeichert werden."),
                                    QMessageBox::Ok, QMessageBox::Ok);
    // Tracks count from 1, the list from 0: track 1 takes names[0].
    for (int n = 1; n <= names.size(); ++n)
        state_.setTrack(n, names[n - 1]);
}

} // namespace sonavi
