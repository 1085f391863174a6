#include "app/wiring.h"

#include "app/Form1.h"

namespace sonavi {

void wireDecks(Form1& form)
{
    (void)form;
}

} // namespace sonavi
