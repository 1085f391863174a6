/*
 * Builds the playlist area of the main window: for each of the two players a row model, the list
 * view over it, a caption label and a hover box, and around them the menus, the drag window and a
 * timer. Mouse, key and menu input arrives as signals, which connectHandlers passes to free
 * functions that get this object as their first argument. When rows come or go, the models'
 * signals lead back to the captions, which are rendered anew from a stored form and the live row
 * count. Two adapters offer the same lists to the archive and to the decks, the first counting
 * rows from 0, the second from 1.
 */
#include "playlists/PlaylistControls.h"

#include "core/config.h"
#include "core/mainframes.h"
#include "core/twipgeometry.h"
#include "core/twips.h"
#include "look/fonts.h"
#include "archive/playlistseam.h"
#include "decks/DeckSet.h"
#include "decks/deckplaylist.h"
#include "playlists/PlaylistView.h"
#include "playlists/frmWLloeschen.h"
#include "playlists/m3ucommands.h"
#include "playlists/menupopup.h"
#include "playlists/mixswitches.h"
#include "playlists/playlistdrag.h"
#include "playlists/playlistediting.h"
#include "playlists/playlistdatabase.h"
#include "playlists/playabilitycheck.h"
#include "playlists/playlistmenus.h"
#include "playlists/playlistproperties.h"
#include "playlists/playlisttooltip.h"
#include "playlists/playlistrows.h"
#include "playlists/savedplaylists.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QMainWindow>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace sonavi {

// The lists as the archive asks about them (rows from 0 there).
class PlaylistControls::ArchiveSide final : public ArchivePlaylists {
public:
    explicit ArchiveSide(PlaylistControls& controls)
        : controls_(controls)
    {
    }

    int rowCount(int list) const override
    {
        // A null playlist means there is no list of that number; it is answered like an empty
        // list, so the archive's loops over the rows simply do not run.
        const Playlist* playlist = controls_.playlist(list);
        return playlist ? playlist->count() : 0;
    }
    QString rowPath(int list, int row) const override
    {
        const Playlist* playlist = controls_.playlist(list);
        // The archive's row 0 is the playlist's row 1. A row of -1 becomes 0, which is no row, and
        // gives an empty path just as a row past the end does.
        return playlist ? playlist->path(row + 1) : QString();
    }
    int pathCount(int list, const QString& path) const override
    {
        const Playlist* playlist = controls_.playlist(list);
        // Compares exact text, so two spellings of one file's path count separately.
        return playlist ? playlist->pathCount(path) : 0;
    }
    void AddtoList(int list, const ArchiveRecord& record) override { controls_.AddtoList(list, record); }
    // Drag and drop over the archive is built with the playlists' own drag handling.
    void dragOverArchive(const QPoint& globalPos) override
    {
        // The label is a child of this window, so the one test covers both: while the window
        // exists, dragLabel1 points to a live label.
        if (QWidget* window = controls_.frmDragDrop) {
            controls_.dragLabel1->setText(QStringLiteral("XX"));
            controls_.dragLabel1->setStyleSheet(QStringLiteral("color: rgb(255,0,0); background: black; font-weight: bold;"));
            window->move(globalPos);
            window->show();
        }
    }
    void dragLeftArchive() override
    {
        if (QWidget* window = controls_.frmDragDrop) {
            controls_.dragLabel1->setText(QStringLiteral("<<"));
            controls_.dragLabel1->setStyleSheet(QStringLiteral("color: rgb(0,255,0); background: black; font-weight: bold;"));
            // Hidden, not deleted: the drag may still go on elsewhere, and dragOverArchive shows
            // the same window again with its text intact.
            window->hide();
        }
        // Stopped even when there is no drag window, so that no tick is left over from the drag.
        controls_.Timer11->stop();
    }
    void dragDroppedOnArchive() override
    {
        // The drop ends the drag, so here the window is destroyed and not merely hidden; the next
        // drag builds a new one.
        controls_.unloadDragWindow();
        controls_.Timer11->stop();
    }
    void startArchiveDrag(const QString& label) override
    {
        // Marks the archive as the source of the drag. It is set before the window is built, so
        // the source is already known once the window exists.
        controls_.DragQuelle = 3;
        controls_.loadDragWindow(label);
    }

private:
    PlaylistControls& controls_;
};

// The lists as the decks read them (rows from 1, as PlayingRow counts).
class PlaylistControls::DeckSide final : public DeckPlaylist {
public:
    explicit DeckSide(PlaylistControls& controls)
        : controls_(controls)
    {
    }

    int rowCount(int deck) const override
    {
        // Row numbers pass through this adapter unchanged, since decks and Playlist both count
        // from 1.
        const Playlist* playlist = controls_.playlist(deck);
        return playlist ? playlist->count() : 0;
    }
    int selectedRow(int deck) const override
    {
        const PlaylistView* view = controls_.list(deck);
        // 0 stands for no row, which entry() and path() of the playlist then answer with nothing.
        return view ? view->selectedRow() : 0;
    }
    std::optional<DeckRow> row(int deck, int n) const override
    {
        const Playlist* playlist = controls_.playlist(deck);
        // One empty optional covers both cases, an unknown deck and a row number outside the list.
        const auto entry = playlist ? playlist->entry(n) : std::nullopt;
        if (!entry)
            return std::nullopt;
        // The fields are filled by position, and DeckRow's order differs from PlaylistEntry's:
        // path and cue come third and fourth here, length and sort key last. The entry's texts all
        // have the same type, so the compiler would not notice two of them exchanged.
        return DeckRow {entry->Titel, entry->Interpret, entry->Pfad, entry->Cue, entry->Zeit,
                        entry->Sortierschluessel};
    }
    // The qualifier is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    void showPositionCaption(int deck) override { sonavi::showPositionCaption(controls_, deck, 7); }
    void showRowCaption(int deck, int n) override
    {
        if (controls_.playlist(deck))
            controls_.setCaption(deck, {CaptionForm::Position, 7, n, controls_.WiedergabelisteName});
    }
    int mark(int deck, int n) const override
    {
        const Playlist* playlist = controls_.playlist(deck);
        return playlist ? playlist->mark(n) : NoMark;
    }
    void setMark(int deck, int n, int mark) override
    {
        // Sets the mark of this row alone; the playing row is changed by markPlaying, not by this.
        if (Playlist* playlist = controls_.playlist(deck))
            playlist->setMark(n, mark);
    }
    int playingRow(int deck) const override
    {
        const Playlist* playlist = controls_.playlist(deck);
        return playlist ? playlist->playingRow() : 0;
    }
    void markPlaying(int deck, int n) override
    {
        // Does more than setMark: the row becomes the playing row, is painted red and gets mark 1,
        // while marks on other rows stay as they are.
        if (Playlist* playlist = controls_.playlist(deck))
            playlist->markPlaying(n);
    }
    void removeRow(int deck, int n) override
    {
        // The rows below move up, so a row number held by the caller names a different row
        // afterwards: with row 3 removed, the former row 4 is row 3.
        if (Playlist* playlist = controls_.playlist(deck))
            playlist->removeAt(n);
    }
    void appendRow(int deck, const DeckRow& row) override
    {
        // Back from the deck's field order to that of PlaylistEntry, again by position. The texts
        // other than the path are cut to RowTextWidth on the way in, and with automatic sorting on
        // the row need not end up last.
        if (Playlist* playlist = controls_.playlist(deck))
            playlist->append(PlaylistEntry {row.title, row.artist, row.length, row.sortKey, row.cue, row.path});
    }
    void selectRow(int deck, int n) override
    {
        if (PlaylistView* view = controls_.list(deck))
            view->selectRow(n);
    }
    void ensureVisible(int deck, int n) override
    {
        if (PlaylistView* view = controls_.list(deck))
            view->scrollToRow(n);
    }
    // Read and written straight through to the controls, so decks and list handlers share one
    // value.
    int activeList() const override { return controls_.AktiveListe; }
    void setActiveList(int list) override { controls_.AktiveListe = list; }

private:
    PlaylistControls& controls_;
};

// The steps depend on each other: the views need their models, and connectHandlers needs the
// lists, the timer and the menu actions to exist, because a connection from a null sender is not
// made. The models are children of this object, the views children of the player frames, which is
// why the destructor has to settle who goes first.
PlaylistControls::PlaylistControls(const MainFrames& mainFrames, Config& settings)
    : form_(mainFrames.window), settings_(settings)
{
    setObjectName(QStringLiteral("PlaylistControls"));
    // Slot 0 stays empty so that the index is the player number; the same holds for the arrays
    // filled in the loop.
    QWidget* frames[3] {nullptr, mainFrames.Frame1, mainFrames.Frame2};
    for (int n = 1; n <= 2; ++n) {
        playlists_[n] = new Playlist(n, this);
        List[n] = new PlaylistView(n, *playlists_[n], frames[n]);
        // A second, guarded pointer to the view for the destructor: it turns null by itself if the
        // frame deletes the view first.
        views_[n] = List[n];
        placeTwips(List[n], 80, 2000, 4455, 1855);

        auto* label = new QLabel(playerName(n), frames[n]);
        label->setObjectName(n == 1 ? QStringLiteral("Label16") : QStringLiteral("Label17"));
        placeTwips(label, 120, 20, 4410, 215);
        // Captions can carry names typed by users; as plain text, something like "<b>" is shown as
        // it stands instead of being read as markup.
        label->setTextFormat(Qt::PlainText);
        (n == 1 ? Label16 : Label17) = label;

        // The hover text boxes: read-only, hidden, with a single-line border until the hover shows them.
        auto* box = new QPlainTextEdit(frames[n]);
        box->setObjectName(QStringLiteral("txtToolTip(%1)").arg(n));
        placeTwips(box, 360, n == 1 ? 2520 : 3120, 615, 285);
        box->setReadOnly(true);
        // The box grows with its wrapped lines and vanishes when the mouse leaves the list: a scroll bar could not
        // be used, and one that comes and goes changes the width the text wraps at.
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setFrameShape(QFrame::Box);
        box->setFrameShadow(QFrame::Plain);
        // Seven lines in 1450 twips: the box's design font and a text box's narrow inner margin.
        box->setFont(designSansFont());
        box->document()->setDocumentMargin(1);
        box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(0,0,64); color: rgb(192,192,255); }"));
        // Hidden explicitly, because a child widget would otherwise appear together with its
        // frame.
        box->hide();
        txtToolTip[n] = box;
    }
    hoverReads = std::make_unique<HoverReads>(this);
    Timer11 = new QTimer(this);
    Timer11->setObjectName(QStringLiteral("Timer11"));
    // In milliseconds. The timer is only prepared here; it does not run until something starts it.
    Timer11->setInterval(300);
    createMenus();
    connectHandlers();
    archiveSide_ = std::make_unique<ArchiveSide>(*this);
    deckSide_ = std::make_unique<DeckSide>(*this);
}

// The views refer to models that QObject deletes as children of this object after this body has
// run, so the views must go first. A view already destroyed with its frame reads as null here, and
// deleting null does nothing.
PlaylistControls::~PlaylistControls()
{
    delete deleteWindow.get();
    unloadDragWindow();
    for (const QPointer<PlaylistView>& view : views_)
        delete view.data();
}

// Builds the window that follows the mouse during a drag: a narrow marker on the left, the dragged
// text beside it. At most one exists, since an older one is removed first. It is left hidden;
// dragOverArchive, for one, moves and shows it.
void PlaylistControls::loadDragWindow(const QString& text)
{
    unloadDragWindow();
    // The window type makes it a top-level window despite its parent, so it is moved in screen
    // coordinates; the parent still deletes it if nobody else has.
    auto* window = new QWidget(form_, Qt::ToolTip | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("frmDragDrop"));
    dragLabel1 = new QLabel(QStringLiteral("<<"), window);
    dragLabel1->setObjectName(QStringLiteral("Label1"));
    dragLabel1->setGeometry(twipRect(0, 0, 245, 255));
    dragLabel1->setStyleSheet(QStringLiteral("color: rgb(0,255,0); background: black; font-weight: bold;"));
    lblDrag = new QLabel(text, window);
    lblDrag->setObjectName(QStringLiteral("lblDrag"));
    lblDrag->setTextFormat(Qt::PlainText);
    lblDrag->setStyleSheet(QStringLiteral("background: rgb(255,255,192);"));
    // There is no layout to size the label, so it takes the size of its text here, after text and
    // style are set. The window's width below is computed from the result.
    lblDrag->adjustSize();
    lblDrag->move(twipsToPixels(240), 0);
    window->resize(dragLabel1->width() + lblDrag->width() + twipsToPixels(50), twipsToPixels(255));
    frmDragDrop = window;
}

// The labels are children and die with the window, so their pointers are cleared with it. Without
// a window the delete does nothing, which lets loadDragWindow and the destructor call this
// unconditionally.
void PlaylistControls::unloadDragWindow()
{
    delete frmDragDrop.data();
    dragLabel1 = nullptr;
    lblDrag = nullptr;
}

// Only deck 2 is asked. Before the decks are attached the answer is false, and captions for player
// 2 are then accepted normally.
bool PlaylistControls::audioCdMode() const { return decks && decks->deck(2).playsAudioCd(); }

bool PlaylistControls::autoDjOn() const
{
    // Without the switches attached, automatic mixing counts as off.
    return mixSwitches && mixSwitches->autoDjOn();
}

bool PlaylistControls::continuousPlay() const
{
    return mixSwitches && mixSwitches->continuousPlay();
}

// An attached menuPopup takes over the showing. Otherwise the menu opens at the mouse, and exec
// returns only once it is closed, with events still handled in between.
void PlaylistControls::popup(QMenu* menu)
{
    if (menuPopup)
        menuPopup->popup(menu);
    else
        menu->exec(QCursor::pos());
}

void PlaylistControls::showCaption(int n, const QString& text)
{
    setCaption(n, {CaptionForm::Text, 7, 0, text});
}

// Stores the form, not the finished text, so that a later row change can render it again with the
// new count. While player 2 is in audio CD mode, any form but AudioCd is dropped for it and not
// kept for later; player 1 is never affected by this.
void PlaylistControls::setCaption(int n, const CaptionForm& form)
{
    if (!caption(n) || (n == 2 && audioCdMode() && form.kind != CaptionForm::AudioCd))
        return;
    captions_[n] = form;
    showCaptionForm(n);
}

// Called on each caption change and on each insert, removal or reset of rows. With 12 rows and one
// appended, the same stored form is rendered again with 13.
void PlaylistControls::showCaptionForm(int n)
{
    if (QLabel* label = caption(n))
        label->setText(captionText(n, captions_[n], playlists_[n]->count()));
}

void PlaylistControls::showWish(const WishPlay& wish)
{
    // The wish is shown on player 1 alone, as fixed text in place of the caption form stored
    // before.
    showCaption(1, QStringLiteral("Player 1       gewünscht von: ") + wish.name);
}

// Disables only the list the headphones take their title from; the other list stays usable.
void PlaylistControls::lockForHeadphones(int source)
{
    if (PlaylistView* view = list(source))
        view->setEnabled(false);
}

void PlaylistControls::unlockFromHeadphones()
{
    // Enables both lists, since which one was locked is not remembered. A list disabled for
    // another reason is enabled as well.
    for (int n : {1, 2})
        if (PlaylistView* view = list(n))
            view->setEnabled(true);
}

void PlaylistControls::setListFontSize(int points)
{
    for (int n : {1, 2}) {
        if (PlaylistView* view = list(n))
            setFontPointSize(view, points);
    }
}

void PlaylistControls::appendAsIs(int n, const QString& title, const QString& artist, const QString& path)
{
    // Length and cue stay empty and the sort key is newly made for this row. As with every append,
    // automatic sorting may move the row away from the end.
    if (Playlist* list = playlist(n))
        list->append(PlaylistEntry {title, artist, {}, newSortKey(), {}, path});
}

QString PlaylistControls::selectedPath(int n) const
{
    const PlaylistView* view = list(n);
    // With nothing selected the view reports row 0, for which path() gives an empty text.
    return view ? view->playlist().path(view->selectedRow()) : QString();
}

void PlaylistControls::setSelectedCue(int n, const QString& cue)
{
    // The cue is seconds as text; an empty text leaves the row without a cue.
    if (PlaylistView* view = list(n))
        view->playlist().setSubItem(view->selectedRow(), SubCue, cue);
}

// Writes the caption directly instead of through setCaption. That function asks the current mode,
// which is still the old one here: on leaving CD mode it would refuse the normal form and the CD
// caption would stay.
void PlaylistControls::showAudioCdDisplay(bool on)
{
    // Written before the mode itself changes.
    captions_[2] = on ? CaptionForm {CaptionForm::AudioCd, 7} : CaptionForm {};
    showCaptionForm(2);
    // On leaving, the two menu entries are not enabled here but in showAudioCdMode(false).
    if (!on)
        return;
    WiedergabelisteSpeichern->setEnabled(false);
    WiedergabelisteOeffnen->setEnabled(false);
}

// The counterpart to showAudioCdDisplay. Entering needs nothing more here; leaving gives back
// saving and opening and makes list 2 usable again, whatever had disabled it.
void PlaylistControls::showAudioCdMode(bool on)
{
    if (on)
        return;
    WiedergabelisteSpeichern->setEnabled(true);
    WiedergabelisteOeffnen->setEnabled(true);
    List[2]->setEnabled(true);
}

ArchivePlaylists& PlaylistControls::archiveSide() const
{
    // The adapter is made in the constructor and lives as long as this object, so the reference
    // must not be kept beyond it.
    return *archiveSide_;
}

DeckPlaylist& PlaylistControls::deckSide() const
{
    return *deckSide_;
}

void PlaylistControls::createMenus()
{
    // Creates the entry, gives it its object name and returns it for the member that
    // connectHandlers uses later. Entries appear in the order of the calls, so moving a line moves
    // the entry in the menu.
    const auto item = [](QMenu* menu, const QString& name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };

    // The menus are children of the main window, which therefore deletes them; this class's
    // destructor leaves them alone.
    MenWiedergabeliste = new QMenu(QStringLiteral("WL"), form_);
    MenWiedergabeliste->setObjectName(QStringLiteral("MenWiedergabeliste"));
    QMenu* m = MenWiedergabeliste;
    MarkiertenTitelAusWiedergabelisteLoeschen =
        item(m, QStringLiteral("MarkiertenTitelAusWiedergabelisteLoeschen"), QStringLiteral("&Markierten Titel löschen"));
    AlleTitelAusWiedergabelisteLoeschen =
        item(m, QStringLiteral("AlleTitelAusWiedergabelisteLoeschen"), QStringLiteral("Alle Titel &löschen"));
    TitelzurWL1hinzufuegen = item(m, QStringLiteral("TitelzurWL1hinzufuegen"), QStringLiteral("Titel zum Player 1 &verschieben"));
    TitelzurWL2hinzufuegen = item(m, QStringLiteral("TitelzurWL2hinzufuegen"), QStringLiteral("Titel zum Player 2 &verschieben"));
    // Indexes 0 and 3 are separators, 1 and 2 the commands. Because connectHandlers picks the
    // commands by index, a new entry must not shift them.
    TitelAlsNaechstes[0] = m->addSeparator();
    TitelAlsNaechstes[1] = m->addAction(QStringLiteral("Titel als nächstes spielen"));
    TitelAlsNaechstes[2] = m->addAction(QStringLiteral("Titel als nächstes rückgängig"));
    TitelAlsNaechstes[3] = m->addSeparator();
    for (int k = 0; k < 4; ++k)
        TitelAlsNaechstes[k]->setObjectName(QStringLiteral("TitelAlsNaechstes(%1)").arg(k));
    Shuffle = item(m, QStringLiteral("Shuffle"), QStringLiteral("Titelreihenfolge mischen (Shuffle)"));
    m->addSeparator();
    WLDrucken = item(m, QStringLiteral("WLDrucken"), QStringLiteral("&Drucken"));
    TitelExportieren = item(m, QStringLiteral("TitelExportieren"), QStringLiteral("Titel &Exportieren"));
    m->addSeparator();
    m3uHinzufuegen = item(m, QStringLiteral("m3uHinzufuegen"), QStringLiteral("Titel aus Playliste (m3u) hinzufügen"));
    m3uSpeichern = item(m, QStringLiteral("m3uSpeichern"), QStringLiteral("Titel als Playliste (m3u) speichern"));
    m->addSeparator();
    AbspielbarkeitPruefen = item(m, QStringLiteral("AbspielbarkeitPruefen"), QStringLiteral("Abspielbarkeit &prüfen"));
    m->addSeparator();
    TitelAnspielen = item(m, QStringLiteral("TitelAnspielen"), QStringLiteral("Titel &anspielen (Scan-Funktion)"));
    m->addSeparator();
    WLGain = item(m, QStringLiteral("WLGain"),
                  QStringLiteral("Lautstärke des Titel anpassen (aktuelle Wiedergabe wird unterbrochen)"));
    m->addSeparator();
    EigenschaftenWiedergabeliste =
        item(m, QStringLiteral("EigenschaftenWiedergabeliste"), QStringLiteral("&Eigenschaften"));
    m->addSeparator();
    TitelVorhoerenWL = item(m, QStringLiteral("TitelVorhoerenWL"), QStringLiteral("Titel vorhören (Startpunkt(Cue) setzen)"));
    // Hides the entry that would stand for this menu in a menu bar; the menu itself can still be
    // opened as a popup.
    m->menuAction()->setVisible(false);

    MenCD = new QMenu(QStringLiteral("MenCD"), form_);
    MenCD->setObjectName(QStringLiteral("MenCD"));
    CDTitelBearbeiten = item(MenCD, QStringLiteral("CDTitelBearbeiten"), QStringLiteral("CD Titel bearbeiten"));
    MenCD->addSeparator();
    CDDBAufrufen = item(MenCD, QStringLiteral("CDDBAufrufen"), QStringLiteral("CDDB aufrufen"));
    MenCD->menuAction()->setVisible(false);

    Wiedergabeliste = new QMenu(QStringLiteral("&Wiedergabeliste"), form_);
    Wiedergabeliste->setObjectName(QStringLiteral("Wiedergabeliste"));
    WiedergabelisteSpeichern = item(Wiedergabeliste, QStringLiteral("WiedergabelisteSpeichern"), QStringLiteral("&Speichern"));
    WiedergabelisteOeffnen = item(Wiedergabeliste, QStringLiteral("WiedergabelisteOeffnen"), QStringLiteral("&Öffnen"));
    WLLoeschen = item(Wiedergabeliste, QStringLiteral("WLLoeschen"), QStringLiteral("&Löschen"));
    Wiedergabeliste->addSeparator();
    WLVollansicht = item(Wiedergabeliste, QStringLiteral("WLVollansicht"), QStringLiteral("&Vollansicht"));
}

// Every connection names this object as its context, so all of them end with it and no lambda runs
// on a destroyed object. Needs the lists, the timer and the menus from the constructor's earlier
// steps and must run once, as a second run would call each handler twice.
void PlaylistControls::connectHandlers()
{
    for (int n = 1; n <= 2; ++n) {
        // The caption counts the rows the list has now.
        const auto recount = [this, n] { showCaptionForm(n); };
        // These three signals cover the changes in the number of rows; edits and marks leave the
        // count alone and need no new caption.
        connect(playlists_[n], &Playlist::rowsInserted, this, recount);
        connect(playlists_[n], &Playlist::rowsRemoved, this, recount);
        connect(playlists_[n], &Playlist::modelReset, this, recount);
        connect(List[n], &PlaylistView::Click, this, [this](int i) { List_Click(*this, i); });
        connect(List[n], &PlaylistView::DblClick, this, [this](int i) { List_DblClick(*this, i); });
        connect(List[n], &PlaylistView::MouseUp, this,
                [this](int i, Qt::MouseButton button, const QPoint&) { List_MouseUp(*this, i, button); });
        connect(List[n], &PlaylistView::MouseMove, this,
                [this](int i, const QPoint& pos) { List_MouseMove(*this, i, pos); });
        connect(List[n], &PlaylistView::KeyDown, this, [this](int i, int key) { List_KeyDown(*this, i, key); });
        // The key is dropped here, because the release handler takes only the list number.
        connect(List[n], &PlaylistView::KeyUp, this, [this](int i, int) { List_KeyUp(*this, i); });
        connect(List[n], &PlaylistView::MouseDown, this,
                [this](int i, Qt::MouseButton button, const QPoint& pos) { List_MouseDown(*this, i, button, pos); });
        connect(List[n], &PlaylistView::DragOver, this,
                [this](int i, const QPoint& pos, int state) { List_DragOver(*this, i, pos, DragState(state)); });
        connect(List[n], &PlaylistView::DragDrop, this,
                [this](int i, const QPoint& pos, const ArchiveRecord& record) { List_DragDrop(*this, i, pos, record); });
        connect(List[n], &PlaylistView::OLEDragDrop, this,
                [this](int i, const QPoint& pos) { List_OLEDragDrop(*this, i, pos); });
        // Header sections count from 0, the handler's columns from 1: a click on the title passes
        // 1, on the cue 5.
        connect(List[n]->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { List_ColumnClick(*this, column + 1); });
    }
    connect(Timer11, &QTimer::timeout, this, [this] { Timer11_Timer(*this); });
    // Runs before each showing of the menu, so the handler can adapt the entries to the current
    // state.
    connect(MenWiedergabeliste, &QMenu::aboutToShow, this, [this] { MenWiedergabeliste_Click(*this); });
    connect(Wiedergabeliste, &QMenu::aboutToShow, this, [this] { Wiedergabeliste_Click(*this); });
    connect(WiedergabelisteSpeichern, &QAction::triggered, this, [this] { WiedergabelisteSpeichern_Click(*this); });
    connect(WiedergabelisteOeffnen, &QAction::triggered, this, [this] { WiedergabelisteOeffnen_Click(*this); });
    connect(WLLoeschen, &QAction::triggered, this, [this] { WLLoeschen_Click(*this); });
    connect(m3uHinzufuegen, &QAction::triggered, this, [this] { m3uHinzufuegen_Click(*this); });
    connect(MarkiertenTitelAusWiedergabelisteLoeschen, &QAction::triggered, this,
            [this] { MarkiertenTitelAusWiedergabelisteLoeschen_Click(*this); });
    connect(AlleTitelAusWiedergabelisteLoeschen, &QAction::triggered, this,
            [this] { AlleTitelAusWiedergabelisteLoeschen_Click(*this); });
    // The source list comes first, then the target: the entry for moving to Player 1 passes 2 and
    // 1.
    connect(TitelzurWL1hinzufuegen, &QAction::triggered, this, [this] { moveSelectedRows(*this, 2, 1); });
    connect(TitelzurWL2hinzufuegen, &QAction::triggered, this, [this] { moveSelectedRows(*this, 1, 2); });
    connect(TitelAlsNaechstes[1], &QAction::triggered, this, [this] { TitelAlsNaechstes_Click(*this, 1); });
    connect(TitelAlsNaechstes[2], &QAction::triggered, this, [this] { TitelAlsNaechstes_Click(*this, 2); });
    connect(Shuffle, &QAction::triggered, this, [this] { Shuffle_Click(*this); });
    connect(m3uSpeichern, &QAction::triggered, this, [this] { m3uSpeichern_Click(*this); });
    connect(AbspielbarkeitPruefen, &QAction::triggered, this, [this] { AbspielbarkeitPruefen_Click(*this); });
    connect(EigenschaftenWiedergabeliste, &QAction::triggered, this,
            [this] { EigenschaftenWiedergabeliste_Click(*this); });
    // Signal and free function share a name, so the qualifier is needed to reach the function from
    // inside the class.
    connect(this, &PlaylistControls::ShowPlaylistToolTip, this,
            [this](int list, const QPoint& pos) { sonavi::ShowPlaylistToolTip(*this, list, pos); });
}

void PlaylistControls::AddtoList(int nList, const ArchiveRecord& record)
{
    sonavi::AddtoList(*this, nList, record);
}

// Fills both lists from the database at WiedergabelistePfad. The looks are determined once,
// because they steer the first read and also decide whether a second, direct one is allowed.
bool PlaylistControls::ListeFuellen(QString* error)
{
    const QString path = settings_.WiedergabelistePfad;
    const RowLooks looks = rowLooksFor(settings_, path);
    std::optional<StoredPlaylists> read = readStoredPlaylistsBeside(path, true, true, looks);
    // The program's end cut the wait short, or had ended the event loop before it: the program's own database, which
    // no share holds, is read here all the same; a user's file is left alone, and nothing is said.
    if (!read && looks == RowLooks::None)
        read = readStoredPlaylists(path, true, true);
    // Nothing read counts as success: the lists stay as they are and error is not written, so a
    // caller cannot tell this case from a normal load by the result.
    if (!read)
        return true;
    // The rows are moved out of read, which must not be used after this call.
    return appendStoredRows(std::move(*read), path, playlists_[1], playlists_[2], error);
}

bool PlaylistControls::ListeSpeichern(QString* error)
{
    // Writes both lists to the same path that ListeFuellen reads at the next start, and passes on
    // the result and the error text of the writer.
    return writePlaylists(settings_.WiedergabelistePfad, playlists_[1], playlists_[2], AnhaengenModus, error);
}

} // namespace sonavi
