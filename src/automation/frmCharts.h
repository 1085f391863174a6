#pragma once
// The charts viewer "Meine Sonavi Charts": the titles of the charts file ranked by their plays, to sort,
// mark, delete, print and hand to the players' playlists. Its list is the working copy of the charts until
// the window closes, when it is written back.

#include "automation/chartslist.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QProgressBar;
class QTreeWidget;

namespace sonavi {

class ArchivePlayTimer;
class WaitCursor;
struct Config;

class frmCharts : public QWidget {
    Q_OBJECT
public:
    // Loads the charts of the settings' data folder, limited by the title limit read anew into the
    // settings; the window takes mainWindow's left, top and width.
    // Counts that plays still has under way reach the file first, and none runs while the window reads or
    // writes it.
    frmCharts(QWidget* mainWindow, Config& settings, ArchivePlayTimer* plays = nullptr);
    ~frmCharts() override;

    QTreeWidget* lv;
    // Shown instead of lv while the charts load.
    QProgressBar* Fortschritt;
    QMenu* Menue;
    QAction* AlleTitelLoeschen;
    QAction* ChartsDrucken;
    QAction* AllesMarkieren;
    QAction* MarkierteTitelLoeschen;
    QAction* TitelInPlayer1Wiedergeben;
    QAction* TitelInPlayer2Wiedergeben;
    QAction* TitelInBeidenPlayerWiedergeben;

    const ChartsList& list() const { return list_; }
    // The file is being read or the list filled; lv shows once it is done.
    bool loading() const { return loading_; }
    // The rows' positions (from 0) that are marked, from the top.
    QList<int> markedRows() const;

    void lv_ColumnClick(int column);
    // The popup's items enabled by the rows and marks; then Menue pops up at pos (global).
    void showMenu(const QPoint& pos);
    void AlleTitelLoeschen_Click();
    void ChartsDrucken_Click();
    void MarkierteTitelLoeschen_Click();
    void TitelInPlayerWiedergeben_Click(int player);
    void TitelInBeidenPlayerWiedergeben_Click();

signals:
    // A marked title goes to the end of the playlist of player (1 or 2).
    void addToPlaylist(int player, const QString& title, const QString& artist, const QString& path);
    // All charts were deleted: the archive's "Zuletzt Gespielt" entries of the shown records go too.
    void clearLastPlayed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads and ranks the file beside the window, then fills the list.
    void loadBeside();
    // Fills lv with the list's rows in steps; filled runs once the last step is done.
    void fillList(std::function<void()> filled = {});
    void fillFrom(int first, quint64 run, std::function<void()> filled);
    void storeOnce();
    // Runs work on the file with no count under way.
    void withFile(const std::function<void()>& work);

    Config& settings_;
    QPointer<ArchivePlayTimer> plays_;
    ChartsList list_;
    bool stored_ = false;
    bool loading_ = false;
    quint64 fillRun_ = 0;
    std::unique_ptr<WaitCursor> loadCursor_;
};

} // namespace sonavi
