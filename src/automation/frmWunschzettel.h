#pragma once
// The wish list "Sonavi Wunschzettel": titles that listeners asked for, with who asked and when. Its rows
// are the working copy of the file "WZ" while it is loaded; a new wish goes to the file at once, and the
// window writes all rows back when it closes.

#include "automation/wishlist.h"
#include "core/openwindow.h"

#include <QWidget>
#include <optional>

class QAction;
class QMenu;
class QTreeWidget;

namespace sonavi {

class ArchiveView;
struct Config;

class frmWunschzettel : public QWidget {
    Q_OBJECT
public:
    // Loads the wishes of "WZ" in the settings' data folder; the window stands at the left edge of the
    // screen, 100 twips above the lower edge of mainWindow.
    frmWunschzettel(QWidget* mainWindow, const Config& settings);
    ~frmWunschzettel() override;

    QTreeWidget* ListView1;
    QMenu* Menue;
    QAction* TitelAbspielen;
    QAction* TitelzumPlayer1hinzufuegen; // objectName "TitelzumPlayer1hinzufügen"
    QAction* TitelzumPlayer2hinzufuegen; // objectName "TitelzumPlayer2hinzufügen"
    QAction* TitelLoeschen;
    QAction* AlleTitelLoeschen; // objectName "AlleTitelLöschen"

    // The rows as records (Nr not set).
    QList<WishRecord> wishes() const;
    // Appends the wish as a record of "WZ" and, once stored, as a row; false when the file could not take it.
    bool addWish(const WishRecord& wish);

    // The items enabled when the list has rows; then Menue pops up at pos (global).
    void showMenu(const QPoint& pos);
    // "Titel &abspielen": the topmost marked wish is asked to play (none when no row is marked: the decks are
    // made ready all the same). It stays listed until it plays (takePlayed).
    void TitelAbspielen_Click();
    // A wish asked to play plays: its row leaves the list (nothing when it is no longer listed).
    void takePlayed(const WishRecord& wish);
    // The topmost marked wish leaves the list for the end of the playlist of player.
    void TitelzumPlayerHinzufuegen_Click(int player);
    void TitelLoeschen_Click();
    void AlleTitelLoeschen_Click();

signals:
    void playWish(const std::optional<sonavi::WishPlay>& wish);
    void addToPlaylist(int player, const QString& title, const QString& artist, const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRow(const WishRecord& wish);
    // The topmost marked row (from 0), or -1.
    int firstMarked() const;
    void storeOnce();
    // Row i gone from the list and from the wishes.
    WishRecord takeRow(int i);

    const Config& settings_;
    // The wishes in the order of the rows, which only show them.
    QList<WishRecord> wishes_;
    bool stored_ = false;
};

// The archive popup's "Titel zum &Wunschzettel hinzufügen" and the menu's "&Wunschzettel": the window is
// loaded (hidden) on the first need and stays until it is closed.
class WishListWindow : public QObject {
    Q_OBJECT
public:
    WishListWindow(QWidget* mainWindow, const Config& settings);

    // The loaded window; it loads hidden first when it is not loaded.
    frmWunschzettel* window();
    // Shown in front, loaded first when it is not loaded.
    void open();
    // Adds the archive title as a wish, after asking for the name of the person who wished it; Cancel adds
    // nothing. A path longer than its field in the file is refused with a message.
    void TitelZumWunschzettelHinzufuegen(const QString& artist, const QString& title, const QString& path);
    // The same for the archive's current record; nothing without one.
    void addCurrentRecord(const ArchiveView& data1);

    // A wish asked to play plays: it leaves the list, which is loaded hidden first when it was closed meanwhile.
    void wishPlayed(const sonavi::WishPlay& wish);

signals:
    // The window's requests, whichever window is loaded.
    void playWish(const std::optional<sonavi::WishPlay>& wish);
    void addToPlaylist(int player, const QString& title, const QString& artist, const QString& path);

private:
    frmWunschzettel* makeWindow();

    QWidget* mainWindow_;
    const Config& settings_;
    OpenWindow<frmWunschzettel> window_;
};

} // namespace sonavi
