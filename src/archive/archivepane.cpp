#include "archive/archivepane.h"

#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/currentrecord.h"
#include "archive/archiveview.h"

#include <QLabel>

namespace sonavi {

ArchivePane::ArchivePane(QWidget* form, ArchiveDatabase& database, Config& settings)
    : QObject(form)
    , settings(settings)
    , Data1(new ArchiveView(database, this))
    , DataGrid2(new ArchiveGrid(*Data1, settings, form))
    , Label19(new QLabel(QStringLiteral("Label19"), form))
    , currentRecord(new CurrentRecord(this))
{
    setObjectName(QStringLiteral("ArchivePane"));
    Label19->setObjectName(QStringLiteral("Label19"));
    connect(Data1, &ArchiveView::currentChanged, currentRecord, [this] { currentRecord->setRecord(Data1->current()); });
    // Until the titles that another program added without sort keys are sorted in, Label19 says how far that is.
    connect(Data1, &ArchiveView::sortKeysProgress, Label19,
            [this](int percent) { Label19->setText(sortingCaption(percent)); });
    connect(Data1, &ArchiveView::sortKeysFilled, this, [this](int records) { showArchiveCount(records); });
    // The grid reads Data1 until it is gone, and Data1 goes with this pane: the grid (a child of the form,
    // which may outlive the pane) goes first.
    connect(this, &QObject::destroyed, DataGrid2, [grid = DataGrid2] { delete grid; });
}

void ArchivePane::showArchiveCount(std::optional<int> count)
{
    Label19->setText(archiveCountCaption(count));
    Label19->repaint();
}

} // namespace sonavi
