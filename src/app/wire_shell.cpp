#include "app/wiring.h"

#include "app/Form1.h"

namespace sonavi {

void wireShell(Form1& form)
{
    (void)form;
}

} // namespace sonavi
