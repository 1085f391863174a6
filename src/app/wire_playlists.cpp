#include "app/wiring.h"

#include "app/Form1.h"

namespace sonavi {

void wirePlaylists(Form1& form)
{
    (void)form;
}

} // namespace sonavi
