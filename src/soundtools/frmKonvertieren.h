#pragma once
// The converter window: the user picks a source folder, a target folder and one file, and converts it
// from WAV to MP3 (the encoding window) or from MP3 to WAV (the WAV writer). It only prepares and starts
// the work; each start opens one worker window and the converter stays usable.

#include "soundtools/converterrules.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSlider;
class QStringListModel;
class QTreeView;

namespace sonavi {

class frmKonvertieren : public QWidget {
    Q_OBJECT
public:
    // The window over mainWindow (100 twips right of and below its corner), its folders at startFolder; its
    // workers note their working files in dataFolder.
    frmKonvertieren(QWidget* mainWindow, const QString& startFolder, const QString& dataFolder);
    ~frmKonvertieren() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* Drive1;
    QTreeView* Dir1;
    QComboBox* Drive2;
    QTreeView* Dir2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QListView* File1;
    QListView* File2;
    QLabel* Label8;
    QLabel* Label9;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QSlider* Slider1;
    QLabel* Label10;
    QPushButton* Command1;
    QPushButton* Command2;

    const ConverterFolders& folders() const { return folders_; }
    // The files File1 and File2 list.
    QStringList sourceFiles() const;
    QStringList targetFiles() const;
    // The folders Dir1 and Dir2 list (".." first, where there is a folder above).
    QStringList sourceSubfolders() const;
    QStringList targetSubfolders() const;

    void Drive1_Change(const QString& drive);
    void Dir1_Change(const QString& folder);
    void Drive2_Change(const QString& drive);
    void Dir2_Change(const QString& folder);
    void Combo1_Click();
    // Whether the lists wait for a folder's answer: they are empty until it comes.
    bool listing() const { return listing_ != 0; }
    // Selects the file of File1 with this name; false when it does not list it.
    bool selectSourceFile(const QString& name);
    // Start: converts the selected file of File1.
    void Command1_Click();

private:
    QString sourceType() const;
    QString targetType() const;
    void listAnsweringDrives();
    void showFolders();
    void refreshFiles();
    void showListing(const ConverterListing& listing);
    void placeWorker(QWidget* worker) const;

    QString dataFolder_;
    ConverterFolders folders_;
    QStringListModel* sourceFolders_;
    QStringListModel* targetFolders_;
    QStringListModel* sourceFiles_;
    QStringListModel* targetFiles_;
    // The number of the listing asked last, 0 when it has answered; an answer to an earlier one is dropped.
    quint64 listing_ = 0;
    quint64 lastListing_ = 0;
    QString selected_; // the file of File1 selected again once the listing answers
};

} // namespace sonavi
