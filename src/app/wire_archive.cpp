#include "app/wiring.h"

#include "app/Form1.h"
#include "automation/playcount.h"

namespace sonavi {

void wireArchive(Form1& form)
{
    // The decks' starts and stops reach the archive's play timing through the installed timer.
    setArchivePlayTimer(form.archivePlayTimer());
}

} // namespace sonavi
