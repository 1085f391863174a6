#pragma once
// The export window "Titel aus Wiedergabeliste exportieren": chooses the playlist, the kind of export and the
// target folder, shows the titles' count, playing time and the space they need against the target's free
// space, and starts the export run (exportrun.h). Modeless; one instance.

#include "archivetools/exportfigures.h"
#include "core/besidework.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sonavi {

class ExportBurnerList;
class ExportConverter;
class FolderFilesModel;
class FolderTreeView;
class Playlist;

// A black strip with a bar along its top from the left: the space gauge and the progress strip.
class ExportBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setBar(int lengthTwips, const QColor& colour);
    int lengthTwips() const { return length_; }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int length_ = 0;
    QColor colour_ = Qt::black;
};

// A volume as its look answered; a look that failed answers nothing free.
struct ExportSpace {
    qint64 free = 0; // all of it, as the window shows it
    qint64 total = 0;
    qint64 available = 0; // what this user may write: the space check's
    qint64 block = 0;     // the unit a file's length takes; 0: unknown
};

class frmExport : public QWidget {
    Q_OBJECT
public:
    // lists: the two playlists; activeList (1 or 2) is preselected. converter and burner may be missing:
    // then the WAV or burn mode stays disabled.
    frmExport(Playlist* list1, Playlist* list2, int activeList, QWidget* mainWindow, ExportConverter* converter,
              ExportBurnerList* burner);
    ~frmExport() override;

    QGroupBox* FrameOptionen;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QGroupBox* FrameListe;
    QListWidget* List1;
    QGroupBox* FrameOrdner;
    QLabel* lblZielordner;
    FolderTreeView* ExplorerTreeView1;
    QListView* File1;
    QGroupBox* FrameExport;
    QLabel* lblSpeicherInsgesamt;
    QLabel* lblFreierSpeicher;
    QLabel* lblTitelanzahl;
    QLabel* lblGesamtspielzeit;
    QLabel* Label7;
    QLabel* Label6;
    QLabel* lblSpeicher;
    ExportBar* Picture2;
    ExportBar* Picture1;
    QLabel* lblStatus;
    QPushButton* Command2;
    QPushButton* Command1;

    // The space of the volume that holds a folder; tests replace it. Asked beside the window: a share that answers
    // late holds the look.
    std::function<ExportSpace(const QString&)> diskSpace;
    // The look at a title's file for the totals; tests replace it.
    ExportFileLook fileLook;

    void ComputeExportTotals();
    void ExplorerTreeView1_FolderChange(const QString& path);
    void ExportStarten();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();

    // What the window shows, as it holds it.
    QString targetFolder() const { return target_; }
    bool running() const { return running_; }
    // Whether a look for the figures (the volume's, the totals') has not answered yet.
    bool looking() const { return spaceLooks_.out() || totalsLooks_.out(); }

signals:
    // Closed by the user; a WAV run may still finish its title, but the next opening makes a new window.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fitCaptions(QWidget* frame, const QList<QLabel*>& captions, const QList<QLabel*>& values);
    void showDiskSpace(const QString& path);
    void showSpace();
    void showTotals();
    void showNeed();
    // The figures' values in their megabytes; none while their look is out.
    std::optional<double> freeMb() const;
    std::optional<double> needMb() const;
    // What the chosen mode needs on the chosen volume; none while the totals' look is out.
    std::optional<qint64> needBytes() const;
    void drawGauge();
    void updateCommand2();
    void setFileFilter(const QString& pattern);
    void chooseMode(const QString& pattern, bool withFolder);

    Playlist* lists_[2];
    QPointer<QWidget> mainWindow_;
    QPointer<ExportConverter> converter_;
    ExportBurnerList* burner_;
    FolderFilesModel* files_;
    QString target_;
    std::optional<ExportSpace> space_; // of the chosen folder's volume: none before a folder is chosen
    ExportTotals totals_;
    QString mp3Need_;
    QString wavNeed_;
    int titles_ = 0;
    LastLook spaceLooks_;
    LastLook totalsLooks_;
    bool exportAllowed_ = false; // no file of the chosen playlists is missing, and no run has ended since
    bool running_ = false;
    bool closeAfterRun_ = false;
};

} // namespace sonavi
