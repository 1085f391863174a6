#pragma once
// The archive's controls on the main window: the record set Data1, the grid DataGrid2, the count
// label Label19, and the current record of Data1 as a value (currentRecord).

#include "archive/archivefields.h"

#include <QObject>
#include <optional>

class QLabel;
class QWidget;

namespace sonavi {

class ArchiveDatabase;
class ArchiveGrid;
class ArchiveView;
class CurrentRecord;
struct Config;

class ArchivePane : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of form (the grid and Label19 shown); Data1 works on database.
    ArchivePane(QWidget* form, ArchiveDatabase& database, Config& settings);

    // The program's settings: the archive and playlist databases in use, the data folder, the fading mode.
    Config& settings;

    ArchiveView* Data1;
    ArchiveGrid* DataGrid2;
    QLabel* Label19;
    // Data1's current record, always up to date.
    CurrentRecord* currentRecord;

    // Label19 tells the number of titles in the archive ("10 Titel").
    void showArchiveCount(std::optional<int> count);
};

} // namespace sonavi
