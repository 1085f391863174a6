/*
 * Keeps the wishes twice, as rows of ListView1 and as records in wishes_, in the same order, so
 * that a row number found in the tree also finds its record. Wishes read from the file and new
 * ones both enter through appendRow, and single rows leave through takeRow, which keeps the two in
 * step. A menu click on a marked row becomes a signal, which WishListWindow passes on. A wish
 * asked to play comes back later through takePlayed. Removing single rows changes only memory
 * until storeOnce runs, at close or destruction, whichever comes first.
 */
#include "automation/frmWunschzettel.h"

#include "archive/archiveview.h"
#include "core/config.h"
#include "core/filewrites.h"
#include "core/seams.h"
#include "core/trimblanks.h"
#include "core/twips.h"
#include "core/windowplace.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace sonavi {

namespace {

// Column numbers of the tree; the header labels in the constructor stand in this order.
enum WishColumn { WishTitel = 0, WishName = 1, WishZeit = 2 };

// The menu owns the action it adds, so nobody else has to delete it.
QAction* wishItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

// The tree and the menu are built before the wishes are read, because appendRow puts its items
// straight into ListView1. The settings are kept by reference and must outlive the window, whose
// destructor may still need the data folder.
frmWunschzettel::frmWunschzettel(QWidget* mainWindow, const Config& settings)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , settings_(settings)
{
    setObjectName(QStringLiteral("frmWunschzettel"));
    // Closing also deletes the window, so a plain pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sonavi Wunschzettel"));
    setFixedSize(twipRect(0, 0, 8895, 4305).size());

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Set once is enough, as the window's size is fixed.
    ListView1->setGeometry(rect());
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Gewünscht von"), QStringLiteral("Zeit")});
    ListView1->setColumnWidth(WishTitel, twipsToPixels(5000));
    ListView1->setColumnWidth(WishName, twipsToPixels(2000));
    ListView1->setColumnWidth(WishZeit, twipsToPixels(1480));
    ListView1->setRootIsDecorated(false);
    // Several rows can be marked: deleting takes all of them, while playing and adding to a
    // playlist take the topmost.
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setStyleSheet(QStringLiteral("QTreeWidget { background: black; color: rgb(0,255,0); "
                                            "font: 8.25pt \"Liberation Sans\"; }"));
    // An item view receives its mouse events on the viewport, so a filter on the tree itself would
    // not see the clicks.
    ListView1->viewport()->installEventFilter(this);

    Menue = new QMenu(this);
    Menue->setObjectName(QStringLiteral("Menue"));
    TitelAbspielen = wishItem(Menue, QStringLiteral("TitelAbspielen"), QStringLiteral("Titel &abspielen"));
    Menue->addSeparator();
    TitelzumPlayer1hinzufuegen = wishItem(Menue, QStringLiteral("TitelzumPlayer1hinzufügen"),
                                          QStringLiteral("Titel zum Player &1 hinzufügen"));
    TitelzumPlayer2hinzufuegen = wishItem(Menue, QStringLiteral("TitelzumPlayer2hinzufügen"),
                                          QStringLiteral("Titel zum Player &2 hinzufügen"));
    Menue->addSeparator();
    TitelLoeschen = wishItem(Menue, QStringLiteral("TitelLoeschen"), QStringLiteral("Markierten Titel &löschen"));
    Menue->addSeparator();
    AlleTitelLoeschen = wishItem(Menue, QStringLiteral("AlleTitelLöschen"), QStringLiteral("&Alle Titel löschen"));
    connect(TitelAbspielen, &QAction::triggered, this, &frmWunschzettel::TitelAbspielen_Click);
    connect(TitelzumPlayer1hinzufuegen, &QAction::triggered, this, [this] { TitelzumPlayerHinzufuegen_Click(1); });
    connect(TitelzumPlayer2hinzufuegen, &QAction::triggered, this, [this] { TitelzumPlayerHinzufuegen_Click(2); });
    connect(TitelLoeschen, &QAction::triggered, this, &frmWunschzettel::TitelLoeschen_Click);
    connect(AlleTitelLoeschen, &QAction::triggered, this, &frmWunschzettel::AlleTitelLoeschen_Click);

    if (mainWindow) {
        const int top = mainWindow->frameGeometry().height() - frameGeometry().height() - twipsToPixels(100);
        moveFrame(*this, QPoint(0, top));
    }
    // appendRow and not addWish: these wishes come from the file, and addWish would append each of
    // them to it again.
    for (const WishRecord& wish : readWishes(settings_.DataFolder))
        appendRow(wish);
}

// Covers a window that is destroyed without a close event, for example together with its parent.
// After a normal close storeOnce finds its flag set and does nothing.
frmWunschzettel::~frmWunschzettel() { storeOnce(); }

void frmWunschzettel::appendRow(const WishRecord& wish)
{
    auto* item = new QTreeWidgetItem(ListView1);
    item->setText(WishTitel, wish.Titel);
    item->setText(WishName, wish.GewuenschtVon);
    item->setText(WishZeit, wish.Zeit);
    wishes_.append(wish);
}

// The index must be that of an existing row. The record is returned by value, since it no longer
// exists in wishes_ afterwards.
WishRecord frmWunschzettel::takeRow(int i)
{
    // takeTopLevelItem only detaches the item and hands it to the caller, so it has to be deleted
    // here.
    delete ListView1->takeTopLevelItem(i);
    return wishes_.takeAt(i);
}

QList<WishRecord> frmWunschzettel::wishes() const
{
    return wishes_;
}

bool frmWunschzettel::addWish(const WishRecord& wish)
{
    // Shown only once it is stored: a row that did not reach the file would be gone at the next start.
    if (!appendWish(settings_.DataFolder, wish))
        return false;
    appendRow(wish);
    return true;
}

// Goes by position and not by the order of marking: with rows 4 and 2 marked in that order the
// result is 2.
int frmWunschzettel::firstMarked() const
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

void frmWunschzettel::showMenu(const QPoint& pos)
{
    // Depends on rows, not on marks, so the items can be clicked with nothing marked; the handlers
    // deal with that case themselves.
    const bool any = ListView1->topLevelItemCount() > 0;
    for (QAction* item :
         {TitelAbspielen, TitelzumPlayer1hinzufuegen, TitelzumPlayer2hinzufuegen, TitelLoeschen, AlleTitelLoeschen})
        item->setEnabled(any);
    Menue->popup(pos);
}

void frmWunschzettel::TitelAbspielen_Click()
{
    const int row = firstMarked();
    if (row < 0) {
        emit playWish(std::nullopt);
        return;
    }
    const WishRecord& wish = wishes_[row];
    const ArtistAndTitle split = splitWishText(wish.Titel);
    emit playWish(WishPlay {wish.GewuenschtVon, split.artist, split.title, wish.Pfad, wish});
}

// Looks the wish up by content, because rows may have come or gone since it was asked to play and
// an old row number could hit another wish.
void frmWunschzettel::takePlayed(const WishRecord& wish)
{
    for (int i = 0; i < wishes_.size(); ++i) {
        if (sameWish(wishes_[i], wish)) {
            takeRow(i);
            // A window closed meanwhile has stored its rows already.
            if (stored_)
                storeWishes(settings_.DataFolder, wishes());
            // Only the first match goes; a second wish that compares equal stays listed.
            return;
        }
    }
}

void frmWunschzettel::TitelzumPlayerHinzufuegen_Click(int player)
{
    const int row = firstMarked();
    if (row < 0)
        return;
    // Taken out before the signal, so the receivers already find the list without it. The signal
    // wants the title before the artist, the reverse of the order in WishPlay.
    const WishRecord taken = takeRow(row);
    const ArtistAndTitle split = splitWishText(taken.Titel);
    emit addToPlaylist(player, split.title, split.artist, taken.Pfad);
}

void frmWunschzettel::TitelLoeschen_Click()
{
    // Runs from the bottom up because each removal moves the later rows up by one. With rows 1 and
    // 2 marked, an upward count would remove 1, find the old 2 at place 1 and step past it.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i)
        if (ListView1->topLevelItem(i)->isSelected())
            takeRow(i);
}

void frmWunschzettel::AlleTitelLoeschen_Click()
{
    // In the order of the file's writes: a store still under way does not bring the wishes back.
    removeFileBeside(wishListPath(settings_.DataFolder));
    ListView1->clear();
    wishes_.clear();
}

// Stores now, because the deletion that follows a close is left to the event loop and comes later.
void frmWunschzettel::closeEvent(QCloseEvent* event)
{
    storeOnce();
    event->accept();
}

// Only the release of the right button is consumed. The press before it reaches the tree as usual,
// so the marks are up to date when the menu opens.
bool frmWunschzettel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            showMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmWunschzettel::storeOnce()
{
    if (stored_)
        return;
    // After this, changes to the rows no longer reach the file by themselves, which is why
    // takePlayed checks the flag and stores again.
    stored_ = true;
    storeWishes(settings_.DataFolder, wishes());
}

WishListWindow::WishListWindow(QWidget* mainWindow, const Config& settings)
    : QObject(mainWindow)
    , mainWindow_(mainWindow)
    , settings_(settings)
{
}

frmWunschzettel* WishListWindow::window()
{
    return window_.ensure([this] { return makeWindow(); });
}

void WishListWindow::open()
{
    window_.open([this] { return makeWindow(); });
}

// The window's signals are passed on through this object, so receivers connect once and stay
// connected when a closed window is replaced by a new one.
frmWunschzettel* WishListWindow::makeWindow()
{
    auto* window = new frmWunschzettel(mainWindow_, settings_);
    connect(window, &frmWunschzettel::playWish, this, &WishListWindow::playWish);
    connect(window, &frmWunschzettel::addToPlaylist, this, &WishListWindow::addToPlaylist);
    return window;
}

void WishListWindow::wishPlayed(const WishPlay& wish)
{
    // Passes the record as it was listed, not the separated artist and title, since takePlayed
    // compares whole records.
    window()->takePlayed(wish.listed);
}

void WishListWindow::TitelZumWunschzettelHinzufuegen(const QString& artist, const QString& title,
                                                     const QString& path)
{
    Dialogs& dialogs = *seams().dialogs;
    // Checked before the name is asked for, so nobody types a name for a wish that is then
    // refused.
    if (!fitsWishPath(path)) {
        dialogs.messageBox(mainWindow_, QMessageBox::Warning, QStringLiteral("Wunschzettel"),
                           QStringLiteral("Der Pfad dieses Titels ist länger als %1 Byte und passt deshalb nicht "
                                          "auf den Wunschzettel:\n%2")
                               .arg(WishRecord::PfadWidth)
                               .arg(path),
                           QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    bool accepted = false;
    const QString name =
        dialogs.inputText(mainWindow_, QStringLiteral("Wunschzettel"),
                          QStringLiteral("Geben Sie bitte den Namen des Wunschkandidaten ein:"), QString(), &accepted);
    // Only Cancel stops here; an accepted but empty name still makes a wish.
    if (!accepted)
        return;
    WishRecord wish;
    wish.Pfad = path;
    wish.Titel = wishText(artist, title);
    wish.GewuenschtVon = trimBlanks(name);
    wish.Zeit = wishTime(seams().clock->now());
    // window() comes first and, if needed, loads the rows from the file; only then does addWish
    // append the new one. The other way round a freshly loaded window would read the wish and then
    // show it twice.
    if (!window()->addWish(wish))
        dialogs.messageBox(mainWindow_, QMessageBox::Warning, QStringLiteral("Wunschzettel"),
                           QStringLiteral("Der Wunsch konnte nicht gespeichert werden, der Datenträger ist voll oder "
                                          "schreibgeschützt."),
                           QMessageBox::Ok, QMessageBox::Ok);
}

void WishListWindow::addCurrentRecord(const ArchiveView& data1)
{
    if (data1.hasCurrent())
        TitelZumWunschzettelHinzufuegen(data1.value(Field::Interpret), data1.value(Field::Titel),
                                        data1.value(Field::Pfad));
}

} // namespace sonavi
