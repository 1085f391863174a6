/*
 * Holds one archive record and emits changed, after storing it, only when the number or the texts
 * differ.
 */
#include "archive/currentrecord.h"

namespace sonavi {

CurrentRecord::CurrentRecord(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("CurrentRecord"));
}

void CurrentRecord::setRecord(const ArchiveRecord& record)
{
    if (record.nr == record_.nr && record.text == record_.text)
        return;
    record_ = record;
    emit changed(record_);
}

} // namespace sonavi
