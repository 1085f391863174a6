/*
 * Lets the user choose a source folder, a target folder and one file, and hands the conversion to
 * a worker window, frmWavZuMp3 for WAV to MP3 and frmWriteWave for the way back. Both folder
 * choices live in folders_: the change handlers alter it and showFolders writes it back to the
 * controls. The lists are filled by a listing that runs beside the window and carries a number, so
 * that a late answer cannot overwrite a newer one. A worker that finishes starts a new listing,
 * which brings up its result.
 */
#include "soundtools/frmKonvertieren.h"

#include "core/besidework.h"
#include "core/foldermodel.h"
#include "core/seams.h"
#include "core/twips.h"
#include "soundtools/frmWavZuMp3.h"
#include "soundtools/frmWriteWave.h"
#include "soundtools/soundtooldrives.h"
#include "core/windowplace.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStringListModel>
#include <QTreeView>

namespace sonavi {

namespace {

const QString kCyan = QStringLiteral("color: rgb(0,255,255); background: transparent;");
const QString kGreenList = QStringLiteral("color: rgb(0,255,0); background: black; border: 1px solid gray;");
const int kWorkerMargin = twipsToPixels(100);

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Labels also show folder paths, which must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(kCyan);
    label->setGeometry(geometry);
    return label;
}

QComboBox* driveList(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

// Lists the drive in its place by root ("/" first), once.
void listDrive(QComboBox* box, const QString& root)
{
    if (box->findText(root) >= 0)
        return;
    int at = 0;
    // With "/", "/media/a" and "/media/c" listed, "/media/b" stops at position 2 and goes in
    // before "/media/c". Drives answer in any order, so sorting by arrival would not do.
    while (at < box->count() && box->itemText(at) < root)
        ++at;
    box->insertItem(at, root);
}

// The names of folders, each with a folder's icon.
class FolderNames final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The icon is the general one for folders, asked for by kind and not by path, so painting
        // the list does not reach out to the folders themselves.
        if (role == Qt::DecorationRole)
            return nameIconProvider()->icon(QFileIconProvider::Folder);
        return QStringListModel::data(index, role);
    }
};

QTreeView* folderList(QWidget* parent, const char* name, QStringListModel* model, const QRect& geometry)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    // The model is one flat level of names, so header, branches and expanding are switched off.
    // Going into a folder replaces the names instead.
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // A string list model allows editing; without this a double click would open a text field on
    // the name.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setStyleSheet(kGreenList);
    view->setGeometry(geometry);
    return view;
}

QListView* fileList(QWidget* parent, const char* name, QStringListModel* model, const QRect& geometry)
{
    auto* view = new QListView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setStyleSheet(kGreenList);
    view->setGeometry(geometry);
    return view;
}

QComboBox* typeList(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // These texts are more than captions: sourceType() returns them, and the code compares them
    // with "WAV" to choose the direction.
    box->addItems({QStringLiteral("WAV"), QStringLiteral("MP3")});
    box->setGeometry(geometry);
    return box;
}

} // namespace

frmKonvertieren::frmKonvertieren(QWidget* mainWindow, const QString& startFolder, const QString& dataFolder)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint)
    , dataFolder_(dataFolder)
    , folders_(startFolder, seams().drives->mounted())
    , sourceFolders_(new FolderNames(this))
    , targetFolders_(new FolderNames(this))
    , sourceFiles_(new QStringListModel(this))
    , targetFiles_(new QStringListModel(this))
{
    setObjectName(QStringLiteral("frmKonvertieren"));
    setWindowTitle(QStringLiteral("Sonavi   Datei-Formatkonvertierung"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFixedSize(640, 480);

    Label1 = caption(this, "Label1",
                     QStringLiteral("Wählen Sie die Quelldateien aus, legen Sie das Zielverzeichnis fest und klicken "
                                    "Sie auf 'Start', um  zu beginnen."),
                     QRect(10, 6, 620, 36));
    Label1->setWordWrap(true);
    Label2 = caption(this, "Label2", QStringLiteral("Quellverzeichnis:"), QRect(10, 46, 305, 18));
    Label3 = caption(this, "Label3", QStringLiteral("Zielverzeichnis:"), QRect(325, 46, 305, 18));
    Drive1 = driveList(this, "Drive1", QRect(10, 66, 305, 24));
    Drive2 = driveList(this, "Drive2", QRect(325, 66, 305, 24));
    Dir1 = folderList(this, "Dir1", sourceFolders_, QRect(10, 94, 305, 128));
    Dir2 = folderList(this, "Dir2", targetFolders_, QRect(325, 94, 305, 128));
    Label4 = caption(this, "Label4", {}, QRect(10, 224, 305, 18));
    Label5 = caption(this, "Label5", {}, QRect(325, 224, 305, 18));
    Label6 = caption(this, "Label6", QStringLiteral("Datei die konvertiert werden soll, bitte markieren"),
                     QRect(10, 248, 305, 18));
    Label7 = caption(this, "Label7", QStringLiteral("Namen der konvertierten Dateien"), QRect(325, 248, 305, 18));
    File1 = fileList(this, "File1", sourceFiles_, QRect(10, 268, 305, 120));
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File2 = fileList(this, "File2", targetFiles_, QRect(325, 268, 305, 120));
    // A mere display of the target folder's files; nothing in it can be picked.
    File2->setSelectionMode(QAbstractItemView::NoSelection);
    Label8 = caption(this, "Label8", QStringLiteral("Quelldatentyp:"), QRect(10, 400, 100, 22));
    Combo1 = typeList(this, "Combo1", QRect(110, 398, 75, 24));
    Label9 = caption(this, "Label9", QStringLiteral("Zieldatentyp:"), QRect(200, 400, 95, 22));
    Combo2 = typeList(this, "Combo2", QRect(295, 398, 75, 24));
    Combo2->setEnabled(false); // follows the source type
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(1, 9);
    Slider1->setPageStep(1);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setToolTip(QStringLiteral("Encode Bitrate auswählen"));
    Slider1->setGeometry(10, 436, 200, 30);
    Label10 = caption(this, "Label10", {}, QRect(220, 440, 150, 22));
    Command1 = new QPushButton(QStringLiteral("      Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Konvertierung starten"));
    Command1->setGeometry(400, 430, 110, 36);
    Command2 = new QPushButton(QStringLiteral("      Beenden"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Beenden"));
    Command2->setGeometry(520, 430, 110, 36);

    // textActivated reports the user's choice alone, so the setCurrentText in showFolders does not
    // come back as another change of drive.
    connect(Drive1, &QComboBox::textActivated, this, &frmKonvertieren::Drive1_Change);
    connect(Drive2, &QComboBox::textActivated, this, &frmKonvertieren::Drive2_Change);
    for (QTreeView* view : {Dir1, Dir2}) {
        const bool source = view == Dir1;
        const auto change = [this, source](const QModelIndex& index) {
            // Read at the moment of the click, so the folder is the one shown now and not the one
            // at the time of the connect.
            const QString& folder = source ? folders_.sourceFolder : folders_.targetFolder;
            // A new string is built first, because folder refers into folders_, which the handler
            // is about to change. In "/home/musik" the row "neu" gives "/home/musik/neu".
            const QString chosen = folder + u'/' + index.data().toString();
            source ? Dir1_Change(chosen) : Dir2_Change(chosen);
        };
        // A double click (or Enter) opens a folder, as in a file dialog.
        connect(view, &QTreeView::activated, this, change);
    }
    connect(Combo1, &QComboBox::activated, this, &frmKonvertieren::Combo1_Click);
    connect(Combo2, &QComboBox::currentTextChanged, this, &frmKonvertieren::refreshFiles);
    connect(Slider1, &QSlider::valueChanged, this, [this](int step) { Label10->setText(bitrateText(step)); });
    connect(Command1, &QPushButton::clicked, this, &frmKonvertieren::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    Combo1->setCurrentText(QStringLiteral("WAV"));
    // The list stands on WAV until now, so this already starts a listing through
    // currentTextChanged. The one from showFolders follows with a higher number and makes the
    // first one stale.
    Combo2->setCurrentText(QStringLiteral("MP3"));
    Slider1->setValue(4);
    Label10->setText(bitrateText(4));
    showFolders();
    listAnsweringDrives();
    // Without a main window there is nothing to line up with, and the placing is left to the
    // system.
    if (mainWindow)
        moveFrame(*this, mainWindow->pos() + QPoint(twipsToPixels(100), twipsToPixels(100)));
}

frmKonvertieren::~frmKonvertieren() = default;

QString frmKonvertieren::sourceType() const { return Combo1->currentText(); }
QString frmKonvertieren::targetType() const { return Combo2->currentText(); }
QStringList frmKonvertieren::sourceFiles() const { return sourceFiles_->stringList(); }
QStringList frmKonvertieren::targetFiles() const { return targetFiles_->stringList(); }
QStringList frmKonvertieren::sourceSubfolders() const { return sourceFolders_->stringList(); }
QStringList frmKonvertieren::targetSubfolders() const { return targetFolders_->stringList(); }

void frmKonvertieren::Drive1_Change(const QString& drive)
{
    // As in the other three change handlers, folders_ is altered first; showFolders then reads the
    // outcome from it and not from the argument.
    folders_.changeSourceDrive(drive);
    showFolders();
}

void frmKonvertieren::Dir1_Change(const QString& folder)
{
    folders_.changeSourceFolder(folder);
    showFolders();
}

void frmKonvertieren::Drive2_Change(const QString& drive)
{
    folders_.changeTargetDrive(drive);
    showFolders();
}

void frmKonvertieren::Dir2_Change(const QString& folder)
{
    folders_.changeTargetFolder(folder);
    showFolders();
}

void frmKonvertieren::Combo1_Click()
{
    const bool toMp3 = sourceType() == QLatin1String("WAV");
    // With two types the target is the opposite of the source. A real change here already runs
    // refreshFiles through Combo2.
    Combo2->setCurrentText(toMp3 ? QStringLiteral("MP3") : QStringLiteral("WAV"));
    // The bitrate matters only when an MP3 is written, so slider and label vanish for the other
    // direction.
    Slider1->setVisible(toMp3);
    Label10->setVisible(toMp3);
    // Needed when the user picks the same type again, as Combo2 then signals nothing. After a real
    // change it is the second listing, and the one that counts.
    refreshFiles();
}

// A drive is listed once a look at it answers, beside the window: a share that does not answer shows late or
// not at all, and holds up neither the window nor the other drives.
void frmKonvertieren::listAnsweringDrives()
{
    for (const QString& root : pickableDrives(seams().drives->mounted())) {
        // The root needs no look and is listed at once.
        if (root == QLatin1String("/")) {
            listDrive(Drive1, root);
            listDrive(Drive2, root);
            continue;
        }
        // The loop's root is only a reference, and both lambdas may run after the loop has ended,
        // so each holds a copy.
        runBeside<bool>(
            *this, [root] { return seams().drives->answers(root); },
            [this, root](bool answered) {
                if (!answered)
                    return;
                listDrive(Drive1, root);
                listDrive(Drive2, root);
            },
            kNoDeadline);
    }
}

// Both drive lists, folder lists and path labels show the folders as they are now.
void frmKonvertieren::showFolders()
{
    for (const auto& [drives, drive] : {std::pair {Drive1, folders_.sourceDrive}, {Drive2, folders_.targetDrive}}) {
        // The drive has to be in the list first: setCurrentText on a box that cannot be edited
        // does nothing for an unknown text. So the chosen drive shows even before its look has
        // answered.
        listDrive(drives, drive);
        drives->setCurrentText(drive);
    }
    Label4->setText(folders_.sourceFolder);
    // The same prefix from which Command1_Click builds the target's name, so the label shows where
    // the file will go.
    Label5->setText(folders_.targetPrefix());
    refreshFiles();
}

// The folders are listed beside the window, which shows them when they answer: until then the lists are empty, so
// that nothing of another folder can be chosen. A share that does not answer leaves them empty, and only the
// answer to the latest listing is shown.
void frmKonvertieren::refreshFiles()
{
    // Remembered only while no listing runs, because a running one has already emptied the list.
    // If "a.wav" is marked and two refreshes follow each other, the second would otherwise find no
    // selection and forget the name.
    if (!listing())
        selected_ = File1->currentIndex().isValid() ? File1->currentIndex().data().toString() : QString();
    for (QStringListModel* list : {sourceFolders_, targetFolders_, sourceFiles_, targetFiles_})
        list->setStringList({});
    // The newest number is the one waited for, and 0 stands for none. If listing 4 starts while 3
    // still runs, the answer to 3 finds 4 here, or 0 once 4 has been shown, and is dropped.
    const quint64 number = listing_ = ++lastListing_;
    // Folders and types are copied before the work starts, so the worker touches neither the
    // controls nor the changing folders_.
    runBeside<ConverterListing>(
        *this, [folders = folders_, source = sourceType(), target = targetType()] {
            return listConverterFolders(folders, source, target);
        },
        [this, number](ConverterListing listing) {
            if (number == listing_)
                showListing(listing);
        },
        kNoDeadline);
}

void frmKonvertieren::showListing(const ConverterListing& listing)
{
    // The listing counts as ended from here on, so the next refresh reads the selection from the
    // list again.
    listing_ = 0;
    sourceFolders_->setStringList(listing.sourceFolders);
    targetFolders_->setStringList(listing.targetFolders);
    sourceFiles_->setStringList(listing.sourceFiles);
    targetFiles_->setStringList(listing.targetFiles);
    // Filling the model drops the selection. It returns if a file of that name is in the new list,
    // otherwise nothing is marked.
    if (!selected_.isEmpty())
        selectSourceFile(selected_);
}

bool frmKonvertieren::selectSourceFile(const QString& name)
{
    // The first exact match counts; without one the present selection stays as it is.
    const int row = sourceFiles_->stringList().indexOf(name);
    if (row < 0)
        return false;
    File1->setCurrentIndex(sourceFiles_->index(row));
    return true;
}

void frmKonvertieren::placeWorker(QWidget* worker) const
{
    // Inside the converter the worker would cover "Start" and "Beenden" for as long as it runs: it stands
    // beside the converter instead, below it, right of it, above or left of it, the first place the
    // screen holds whole, or else the one of which the most is seen.
    const QRect frame = frameGeometry();
    const QSize size = worker->frameGeometry().size();
    const int gap = kWorkerMargin;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. For a frame from
    // (600, 300) of 640 x 480, right is 1239 and bottom 779; a worker of 400 x 200 with a gap of 7
    // would get (840, 787) as its first place, flush with the converter's right edge.
    const QPoint places[] = {
        {frame.right() - size.width() + 1, frame.bottom() + 1 + gap},
        {frame.right() + 1 + gap, frame.bottom() - size.height() + 1},
        {frame.right() - size.width() + 1, frame.top() - gap - size.height()},
        {frame.left() - gap - size.width(), frame.bottom() - size.height() + 1},
    };
    const QScreen* screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QPoint best = places[0];
    qint64 bestSeen = -1;
    for (const QPoint& place : places) {
        const QRect seen = room.intersected(QRect(place, size));
        // The visible part of the worker in pixels. A place quite off the screen gives an empty
        // rectangle and so 0, and without a screen each place counts 0.
        const qint64 area = room.isNull() ? 0 : qint64(seen.width()) * seen.height();
        // A place seen whole has the largest area possible, and a tie does not replace the earlier
        // place, so the order of the array decides. Beginning at -1 lets the first place win even
        // with an area of 0.
        if (area > bestSeen) {
            best = place;
            bestSeen = area;
        }
    }
    moveFrame(*worker, best);
}

void frmKonvertieren::Command1_Click()
{
    const QModelIndexList selected = File1->selectionModel()->selectedIndexes();
    // While a listing runs the list is empty, so a click on "Start" then leads to this hint as
    // well.
    if (sourceFiles_->rowCount() == 0 || selected.isEmpty()) {
        seams().dialogs->messageBox(this, QMessageBox::Information, windowTitle(),
                                    QStringLiteral("Bitte markieren Sie die Datei die Sie konvertieren möchten"),
                                    QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // File1 allows a single selection, so the first index is the only one.
    const QString name = selected.first().data().toString();
    const QString source = QDir(folders_.sourceFolder).filePath(name);
    const bool toMp3 = sourceType() == QLatin1String("WAV");
    const QString target =
        convertedTarget(folders_.targetPrefix(), name, toMp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav"));
    // An old file of that name is replaced without a question, but only by a whole new one: each worker
    // writes beside it and renames over it at its end. Workers belong to the main window, so that they go
    // on when the converter closes.
    if (toMp3) {
        frmWavZuMp3* worker = frmWavZuMp3::create(parentWidget(), dataFolder_);
        // Connected before the start, so that even a quick end refreshes the lists. With this
        // window as the receiver, Qt drops the connection when the converter is destroyed, while
        // the worker goes on.
        connect(worker, &frmWavZuMp3::finished, this, &frmKonvertieren::refreshFiles);
        // Placed before it is shown, so that it does not appear elsewhere first and jump.
        placeWorker(worker);
        worker->show();
        // The bitrate comes from the same slider step whose text Label10 shows. It is read once
        // here, so moving the slider later does not affect this worker.
        worker->start(source, target, tagTitle(target), bitrateOfStep(Slider1->value()));
    } else {
        // A WAV file needs neither bitrate nor title, so this worker gets just the two paths.
        // Otherwise the order is the same: connect, place, show, start.
        frmWriteWave* worker = frmWriteWave::create(parentWidget());
        connect(worker, &frmWriteWave::KonvertierungFertig, this, &frmKonvertieren::refreshFiles);
        placeWorker(worker);
        worker->show();
        worker->start(source, target);
    }
}

} // namespace sonavi
