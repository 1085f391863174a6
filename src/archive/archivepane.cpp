#include "archive/archivepane.h"

#include "archive/archivedatabases.h"
#include "archive/archivegrid.h"
#include "archive/currentrecord.h"
#include "archive/archiveview.h"

#include <QLabel>

namespace sonavi {

ArchivePane::ArchivePane(QWidget* form, ArchiveDatabase& database)
    : QObject(form)
    , Data1(new ArchiveView(database, this))
    , DataGrid2(new ArchiveGrid(*Data1, form))
    , Label19(new QLabel(QStringLiteral("Label19"), form))
    , currentRecord(new CurrentRecord(this))
{
    setObjectName(QStringLiteral("ArchivePane"));
    Label19->setObjectName(QStringLiteral("Label19"));
    connect(Data1, &ArchiveView::currentChanged, currentRecord, [this] { currentRecord->setRecord(Data1->current()); });
}

void ArchivePane::showArchiveCount(std::optional<int> count)
{
    Label19->setText(archiveCountCaption(count));
    Label19->repaint();
}

} // namespace sonavi
