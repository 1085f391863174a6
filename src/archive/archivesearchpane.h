#pragma once
// The archive pane's search controls on the main window and the flags they share: the quick-search box
// Text1 with Label22, the result label Label23 and the reset button Command13; the value picker lstKopf;
// the category tree TreeView1; the header sort of DataGrid2. Every search replaces the current archive
// query of Data1 and refreshes it.

#include "archive/archivefields.h"
#include "core/openwindow.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace sonavi {

class ArchivePane;
class ArchiveQuery;
class CategoryTree;
class frmExplorer;
class frmSuchen;

// "<n> Titel gefunden", as Label23 shows the count.
QString foundText(int count);

class ArchiveSearch : public QObject {
    Q_OBJECT
public:
    // The controls are made in frame (the archive frame Frame4) of form.
    ArchiveSearch(QWidget* form, QWidget* frame, ArchivePane& pane);

    // The controls the category tree moves beside it: the toggle icon imgMenue(48), the play button Label5
    // and the picture column Image20; each may be missing.
    void setExplorerControls(QWidget* toggleIcon, QWidget* playButton, QWidget* pictureColumn);

    ArchivePane& pane() const { return pane_; }
    QWidget* form() const { return form_; }
    // The search window of the menu item "&Suchen": at most one.
    OpenWindow<frmSuchen>& searchWindow() { return searchWindow_; }
    // The window that builds the category files: one build at a time, for the tree and the Auto DJ.
    OpenWindow<frmExplorer>& explorerWindow() { return explorerWindow_; }

    QLabel* Label22;
    QLineEdit* Text1;
    QLabel* Label23;
    QPushButton* Command13;
    QListWidget* lstKopf;
    CategoryTree* TreeView1;

    // 1 while Text1 has the focus (the main window's keys are silent then).
    int SearchBoxFocused = 0;
    // The category whose values lstKopf shows ("Interpret", "Album", "Stil", "Bewertung", "Kommentar").
    QString FilterSpalte;
    // 1 while a search of the search window is in force: the header click does not sort then.
    int SuchfensterOffen = 0;
    // The archive's position when the search window was opened.
    int ArchivePosition = 0;

    // The quick search, on every change of Text1.
    void Text1_Change();
    // "Suche zurücksetzen": empties the box, shows every title and clears SuchfensterOffen.
    void ResetArchiveSearch();
    // The pick of lstKopf's selected entry: "<alle>" or the records with that value of FilterSpalte.
    void lstKopf_Pick();
    // The mouse over lstKopf at pos (the list's own pixels) selects the entry there.
    void lstKopf_Hover(const QPoint& pos);
    // Sizes a list box to its entries: at least minHeight (never below 125), at most maxHeight when that
    // is above 0 (twips). Nothing happens for a widget that is not a list box.
    static void FitListBoxHeight(QWidget* list, double minHeight, double maxHeight);

    // A right click on the header of grid column: lstKopf opens below it with "<alle>" and the values of the
    // column's category file, and FilterSpalte names the category; a column without a category closes it.
    void openValuePicker(int column);
    void closeValuePicker();

    // A click on the header of grid column.
    void ArchiveGrid_HeadClick(int column);

    // The icon "Explorer einblenden"/"Explorer schließen": shows and fills the category tree, or closes it.
    void ExplorerUmschalten();
    void showCategoryTree();
    // Hides the tree, puts the grid back and shows every title.
    void closeCategoryTree();
    // frmExplorer builds the category files; the tree is filled again afterwards.
    void showExplorer();

    // Runs query as the archive's current query, the first record current; a query the database refuses
    // leaves the previous one in force and Label23 tells of the error. The count, or none.
    std::optional<int> runQuery(const ArchiveQuery& query);
    // The same, and Label23 shows "<n> Titel gefunden".
    std::optional<int> applyQuery(const ArchiveQuery& query);
    // The archive back to every title by artist and title, with its count in Label23.
    void showAllTitles();
    // Runs query off this thread as the archive's current query (ArchiveView::search); with showCount,
    // Label23 shows "<n> Titel gefunden" once the count is known.
    void search(const ArchiveQuery& query, bool showCount);

signals:
    // SuchfensterOffen went back to 0 from outside the search window (the reset button).
    void searchWindowReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBoxLook(bool focused);
    void valueChosen(Field field, const QString& value);
    QList<Field> visibleFields() const;

    QWidget* form_;
    QWidget* frame_;
    QPointer<QWidget> toggleIcon_;
    QPointer<QWidget> playButton_;
    QPointer<QWidget> pictureColumn_;
    QObject* pickerViewport_ = nullptr; // compared only, never called: it may be going
    bool countWanted_ = false;          // Label23 waits for the count of the running search
    ArchivePane& pane_;
    OpenWindow<frmSuchen> searchWindow_;
    OpenWindow<frmExplorer> explorerWindow_;
};

} // namespace sonavi
