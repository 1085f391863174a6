#pragma once
// The archive's controls on the main window: the record set Data1, the grid DataGrid2, the count
// label Label19 and the hidden labels bound to the current record (lblTitel, lblInterpret, lblAlbum,
// lblBewertung, lblPfad, lblStil, lblZeit, lblNr, lblJahr, lblExtra1 to lblExtra4), whose captions
// always show the current record's fields (empty when there is none).

#include "archive/archivefields.h"

#include <QObject>
#include <array>

class QLabel;
class QWidget;

namespace sonavi {

class ArchiveDatabase;
class ArchiveGrid;
class ArchiveView;

class ArchivePane : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of form (the grid and Label19 shown, the bound labels hidden);
    // Data1 works on database.
    ArchivePane(QWidget* form, ArchiveDatabase& database);

    ArchiveView* Data1;
    ArchiveGrid* DataGrid2;
    QLabel* Label19;

    // The bound label of a field.
    QLabel* boundLabel(Field field) const { return labels_[static_cast<size_t>(field)]; }

    // The pane on form, or nullptr.
    static ArchivePane* of(QWidget* form);

private:
    void showCurrentRecord();

    std::array<QLabel*, FieldCount> labels_ {};
};

} // namespace sonavi
