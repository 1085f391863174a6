#pragma once
// The archive's current record as a value: what Data1 has as its current record (an invalid record when
// there is none), announced whenever it or its values change. The playlists, the pre-listening and
// the windows that show the record read it here instead of from the grid.

#include "archive/archivefields.h"

#include <QObject>

namespace sonavi {

class CurrentRecord : public QObject {
    Q_OBJECT
public:
    explicit CurrentRecord(QObject* parent = nullptr);

    const ArchiveRecord& record() const { return record_; }
    QString value(Field field) const { return record_.value(field); }

    // Takes record as the current one; changed follows when it differs from the one held.
    void setRecord(const ArchiveRecord& record);

signals:
    void changed(const ArchiveRecord& record);

private:
    ArchiveRecord record_;
};

} // namespace sonavi
