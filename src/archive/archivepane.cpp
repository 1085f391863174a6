#include "archive/archivepane.h"

#include "archive/archivegrid.h"
#include "archive/archiveview.h"

#include <QLabel>

namespace sonavi {

ArchivePane::ArchivePane(QWidget* form, ArchiveDatabase& database)
    : QObject(form)
    , Data1(new ArchiveView(database, this))
    , DataGrid2(new ArchiveGrid(*Data1, form))
    , Label19(new QLabel(QStringLiteral("Label19"), form))
{
    setObjectName(QStringLiteral("ArchivePane"));
    Label19->setObjectName(QStringLiteral("Label19"));
    for (Field field : allFields()) {
        auto* label = new QLabel(form);
        label->setObjectName(QStringLiteral("lbl") + fieldName(field));
        label->hide();
        labels_[static_cast<size_t>(field)] = label;
    }
    connect(Data1, &ArchiveView::currentChanged, this, &ArchivePane::showCurrentRecord);
}

ArchivePane* ArchivePane::of(QWidget* form)
{
    return form ? form->findChild<ArchivePane*>(QStringLiteral("ArchivePane"), Qt::FindDirectChildrenOnly) : nullptr;
}

void ArchivePane::showCurrentRecord()
{
    const ArchiveRecord record = Data1->current();
    for (Field field : allFields())
        labels_[static_cast<size_t>(field)]->setText(record.value(field));
}

} // namespace sonavi
