/*
 * Searches the archive view from a small tool window, either by narrowing the view with a query or
 * by stepping from match to match. filterMode() decides between the two and chosenField() picks
 * the field; ArchivSuchen then runs the query or starts a find whose outcome arrives in findEnded.
 * searchReady and findRunning switch between starting a search and continuing one. The query and
 * SuchfensterOffen belong to the shared ArchiveSearch, so the default query is run again when
 * filter mode is switched off, when the search is reset and when the window closes in filter mode.
 */
#include "archive/frmSuchen.h"

#include "archive/archivegrid.h"
#include "archive/archivepane.h"
#include "archive/archivesearch.h"
#include "archive/archivesearchpane.h"
#include "archive/archiveview.h"
#include "archive/playlistseam.h"
#include "core/placecontrol.h"
#include "core/plaintext.h"
#include "core/seams.h"
#include "core/twips.h"
#include "core/waitcursor.h"
#include "core/windowplace.h"
#include "look/fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

namespace sonavi {

namespace {

template <typename W>
W* searchControl(QWidget* window, const char* name, const QString& text, double left, double top, double width,
                 double height)
{
    W* control = placeControl<W>(window, QLatin1String(name), left, top, width, height);
    control->setText(text);
    return control;
}
} // namespace

// The window is a child of the search's form and keeps search as a reference, so search must
// outlive it.
frmSuchen::frmSuchen(ArchiveSearch& search)
    : QWidget(search.form(), Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                 | Qt::WindowCloseButtonHint)
    , search_(search)
{
    setObjectName(QStringLiteral("frmSuchen"));
    setWindowTitle(QStringLiteral("Im Musikarchiv suchen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipRect(0, 0, 5400, 1905).size());
    setMouseTracking(true);
    // Coloured by the palette: style sheets on the options would give them the program's wider default font.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0, 255, 0));
    setPalette(colours);
    setAutoFillBackground(true);

    Text1 = placeControl<QLineEdit>(this, QStringLiteral("Text1"), 120, 120, 3000, 285);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(0,255,0); background: black; border: 1px solid gray; }"));
    setFont(designSansFont());
    Check1 = searchControl<QRadioButton>(this, "Check1", QStringLiteral("Titel"), 120, 480, 850, 255);
    Check2 = searchControl<QRadioButton>(this, "Check2", QStringLiteral("Interpret"), 950, 480, 1150, 255);
    Check4 = searchControl<QRadioButton>(this, "Check4", QStringLiteral("Album"), 2120, 480, 1150, 255);
    Check5 = searchControl<QRadioButton>(this, "Check5", QStringLiteral("Bewertung"), 120, 780, 1150, 255);
    Check6 = searchControl<QRadioButton>(this, "Check6", QStringLiteral("Stil"), 1300, 780, 800, 255);
    Check7 = searchControl<QRadioButton>(this, "Check7", QStringLiteral("Kommentar"), 2120, 780, 1150, 255);
    // The group keeps one option ticked at a time, which lets chosenField test them in turn and
    // fall back to Titel.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* option : {Check1, Check2, Check4, Check5, Check6, Check7})
        options->addButton(option);
    Check1->setChecked(true);
    Check3 = searchControl<QCheckBox>(this, "Check3", QStringLiteral("Nur das Gefundene anzeigen"), 120, 1100,
                                      3000, 255);
    Check3->setChecked(true);
    lblTitelanzahl = placeControl<QLabel>(this, QStringLiteral("lblTitelanzahl"), 120, 1420, 3000, 400);
    lblTitelanzahl->setAlignment(Qt::AlignCenter);
    lblTitelanzahl->setWordWrap(true);

    const auto button = [this](const char* name, const QString& caption, const QString& tip, double top) {
        auto* b = searchControl<QPushButton>(this, name, caption, 3300, top, 1950, 270);
        b->setToolTip(tip);
        return b;
    };
    Command2 = button("Command2", QStringLiteral("Suchen"), QStringLiteral("Suche starten"), 90);
    Command3 = button("Command3", QStringLiteral("Weitersuchen"), QStringLiteral("Weitersuchen"), 380);
    Command4 = button("Command4", QStringLiteral("Titel zum Player 1"), QStringLiteral("Titel zum Player1 hinzufügen"),
                      670);
    Command5 = button("Command5", QStringLiteral("Titel zum Player 2"), QStringLiteral("Titel zum Player 2 hinzufügen"),
                      960);
    Command6 = button("Command6", QStringLiteral("Zurücksetzen"), QStringLiteral("Suchkriterien zurücksetzen"), 1250);
    Command1 = button("Command1", QStringLiteral("      Beenden"), QStringLiteral("Beenden"), 1540);
    searchReady();

    // The find reports by signal. Qt drops the connection with the window, so a find that ends
    // after the window is deleted calls nothing here.
    connect(search_.pane().Data1, &ArchiveView::findEnded, this, &frmSuchen::findEnded);
    connect(Command2, &QPushButton::clicked, this, &frmSuchen::ArchivSuchen);
    connect(Command3, &QPushButton::clicked, this, &frmSuchen::ArchivWeitersuchen);
    connect(Command4, &QPushButton::clicked, this, [this] { SuchTitelZumPlayer(1); });
    connect(Command5, &QPushButton::clicked, this, [this] { SuchTitelZumPlayer(2); });
    connect(Command6, &QPushButton::clicked, this, &frmSuchen::SucheZuruecksetzen);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // clicked comes from the user and not from setChecked, so the ticks set above and in
    // Check3_Click do not run these handlers.
    connect(Check3, &QCheckBox::clicked, this, &frmSuchen::Check3_Click);
    connect(Text1, &QLineEdit::textChanged, this, &frmSuchen::searchReady);
    // Default buttons react to Enter only inside a QDialog, and this is a plain QWidget. Enter is
    // therefore passed on by hand to whichever search button is enabled: the first press searches,
    // the next ones continue.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (Command2->isEnabled())
            Command2->click();
        else if (Command3->isEnabled())
            Command3->click();
    });
    // Another field makes a running find start over. The other three options are disabled in find
    // mode, and "Weitersuchen" is enabled in that mode only, so they have nothing to put back.
    for (QRadioButton* option : {Check1, Check2, Check4})
        connect(option, &QRadioButton::clicked, this, &frmSuchen::searchReady);
}

frmSuchen* frmSuchen::Suchen_Click(ArchiveSearch& search)
{
    ArchiveView& data1 = *search.pane().Data1;
    // Callers must expect a null result here.
    if (data1.count() == 0)
        return nullptr;
    // A negative position is stored as 0, the first record.
    search.ArchivePosition = std::max(0, data1.absolutePosition());
    return search.searchWindow().open([&search] {
        auto* window = new frmSuchen(search);
        // Top right of the screen (a window manager may place it elsewhere).
        moveFrameTopRight(*window);
        return window;
    });
}

bool frmSuchen::filterMode() const
{
    return Check3->isChecked();
}

Field frmSuchen::chosenField() const
{
    if (!filterMode()) {
        // Find mode searches what grid column 0 (Titel) or 1 (Interpret) shows.
        const int column = Check2->isChecked() ? 1 : 0;
        const QList<ArchiveGridColumn> columns = search_.pane().DataGrid2->archiveColumns();
        // The column may be missing or carry no field; the option's own field is used then.
        if (column < columns.size() && columns[column].field)
            return *columns[column].field;
        return column == 1 ? Field::Interpret : Field::Titel;
    }
    if (Check2->isChecked())
        return Field::Interpret;
    if (Check4->isChecked())
        return Field::Album;
    if (Check5->isChecked())
        return Field::Bewertung;
    if (Check6->isChecked())
        return Field::Stil;
    // The option captioned "Kommentar" searches the field Extra1.
    if (Check7->isChecked())
        return Field::Extra1;
    return Field::Titel;
}

// Also runs on each change of Text1, so an edited text starts a new search instead of continuing
// the old one.
void frmSuchen::searchReady()
{
    Command2->setEnabled(true);
    Command2->setDefault(true);
    Command3->setEnabled(false);
    Command3->setDefault(false);
}

// Called before the find starts, so that a find without a match can switch back through
// searchReady afterwards.
void frmSuchen::findRunning()
{
    Command2->setEnabled(false);
    Command2->setDefault(false);
    Command3->setEnabled(true);
    Command3->setDefault(true);
}

void frmSuchen::showCurrentCaption()
{
    const ArchiveView& data1 = *search_.pane().Data1;
    // Without a current record the title stays as it was.
    if (data1.hasCurrent())
        setWindowTitle(
            plainWindowTitle(data1.value(Field::Interpret) + QStringLiteral(" - ") + data1.value(Field::Titel)));
}

void frmSuchen::ArchivSuchen()
{
    search_.SuchfensterOffen = 1;
    ArchiveView& data1 = *search_.pane().Data1;
    {
        WaitCursor wait;
        const QString text = Text1->text();
        // An empty text searches nothing: the steps after the branches still run, but the view and
        // the count stay as they are.
        if (!text.isEmpty() && !filterMode()) {
            findRunning();
            // Set before the find starts, because findEnded reads it to decide whether a miss is
            // reported.
            firstFind_ = true;
            // Starts at record 0 and not at the current one, so the first search covers the whole
            // view.
            data1.find(containsText(chosenField(), text), 0);
        } else if (!text.isEmpty()) {
            // A query that fails gives no count, which differs from a count of 0: that one reads
            // "0 Titel gefunden".
            const auto count = search_.runQuery(searchWindowQuery(chosenField(), text));
            lblTitelanzahl->setText(count ? QStringLiteral("%1 Titel gefunden").arg(*count)
                                          : QStringLiteral("Suche fehlgeschlagen"));
        }
        // Switching to filter mode disables these two until a search has been made.
        Command4->setEnabled(true);
        Command5->setEnabled(true);
        // Pending events run first, and then the window takes the activation and the keyboard back
        // for the next text.
        QCoreApplication::processEvents();
        activateWindow();
        Text1->setFocus();
    }
    // In find mode the match may still be outstanding; findEnded sets the title again when it is
    // known.
    showCurrentCaption();
}

void frmSuchen::ArchivWeitersuchen()
{
    if (!filterMode()) {
        Command2->setEnabled(false);
        Command3->setEnabled(true);
        // After the last match the last match stays current.
        ArchiveView& data1 = *search_.pane().Data1;
        // A miss is now silent, since at least one search for this text has been started before.
        firstFind_ = false;
        // With the current record at 41 the find starts at 42; starting at 41 would give the same
        // match again.
        data1.find(containsText(chosenField(), Text1->text()), data1.absolutePosition() + 1);
    }
    QCoreApplication::processEvents();
    showCurrentCaption();
    activateWindow();
}

// Handles three outcomes: a match is selected in the grid, a miss of the first find is reported
// and resets the search, and a miss while continuing leaves the row alone.
void frmSuchen::findEnded(bool found)
{
    if (found) {
        showFoundRow();
    } else if (firstFind_) {
        seams().dialogs->messageBox(this, QMessageBox::Information, QStringLiteral(" Sonavi"),
                                    QStringLiteral("Nicht's gefunden"), QMessageBox::Ok, QMessageBox::Ok);
        // The view goes back to its first record and the window is ready for another text.
        search_.pane().Data1->moveFirst();
        searchReady();
        Text1->clear();
        Text1->setFocus();
    }
    showCurrentCaption();
}

void frmSuchen::showFoundRow()
{
    // The match is the grid's current row and its only selected one; the next click in the grid clears it.
    search_.pane().DataGrid2->selectRow(search_.pane().Data1->absolutePosition());
}

void frmSuchen::SuchTitelZumPlayer(int player)
{
    const ArchiveView& data1 = *search_.pane().Data1;
    // A record with an empty title is not added, but the window still comes forward.
    if (!data1.value(Field::Titel).isEmpty())
        search_.pane().DataGrid2->playlists().AddtoList(player, data1.current());
    activateWindow();
}

// The text, the chosen option and the mode stay, and so does the window; only the view shows all
// titles again.
void frmSuchen::SucheZuruecksetzen()
{
    search_.runQuery(ArchiveQuery::defaultQuery());
    search_.SuchfensterOffen = 0;
}

void frmSuchen::Check3_Click()
{
    // clicked arrives after the box has changed, so this is the new mode.
    const bool filter = filterMode();
    if (filter) {
        Command4->setEnabled(false);
        Command5->setEnabled(false);
    } else {
        // Find mode steps through all titles, so a narrowed view is undone before it begins.
        search_.runQuery(ArchiveQuery::defaultQuery());
        ArchiveGrid& grid = *search_.pane().DataGrid2;
        const QStringList captions {QStringLiteral("Titel"),     QStringLiteral("Interpret >"), QStringLiteral("Album"),
                                    QStringLiteral("Kommentar"), QStringLiteral("Stil"),        QStringLiteral("Bewertung"),
                                    QStringLiteral("Jahr"),      QStringLiteral("Zeit")};
        for (int i = 0; i < captions.size(); ++i)
            grid.setColumnCaption(i, captions[i]);
        // Check4 to Check7 are disabled next; without this one of them could stay ticked while
        // find mode searches Titel.
        Check1->setChecked(true);
    }
    for (QRadioButton* option : {Check4, Check5, Check6, Check7})
        option->setEnabled(filter);
    if (!filter) {
        QCoreApplication::processEvents();
        activateWindow();
    }
    // Either change of mode ends a find that could have been continued.
    searchReady();
}

void frmSuchen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activated();
}

void frmSuchen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange is sent for losing the activation as well, so the window's state is
    // checked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

void frmSuchen::activated()
{
    Text1->setFocus();
    // Replaces the result of the last search; an unknown record count is shown as 0.
    lblTitelanzahl->setText(QStringLiteral("In %1 Titel suchen").arg(search_.pane().Data1->recordCount().value_or(0)));
}

// Mouse tracking is on, so merely moving the pointer over the window's own surface activates it,
// without a click.
void frmSuchen::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    activateWindow();
}

void frmSuchen::closeEvent(QCloseEvent* event)
{
    // Find mode needs no query here, because Check3_Click already ran the default one when that
    // mode was chosen.
    if (filterMode())
        search_.runQuery(ArchiveQuery::defaultQuery());
    search_.SuchfensterOffen = 0;
    QWidget::closeEvent(event);
}

} // namespace sonavi
