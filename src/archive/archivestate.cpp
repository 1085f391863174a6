#include "archive/archivestate.h"

#include "archive/archivedatabase.h"

namespace sonavi {

ArchiveDatabase& archiveDatabase()
{
    // Never destroyed: the SQL driver's own registry may be gone by the time statics are destroyed.
    static auto* database = new ArchiveDatabase;
    return *database;
}

} // namespace sonavi
