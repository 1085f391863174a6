#pragma once
// Titles reach the decks through a loader beside the window: a test that starts one waits until every
// load has answered and its start has run.

#include "decks/DeckSet.h"
#include "support/events_until.h"

namespace sonavi::test {

// Only the queued calls are delivered meanwhile, as a test that drives the window's timers by hand needs:
// the deck clock and the fades do not tick on their own. A load past its deadline needs the event loop
// (processEventsUntil). False when a load has not answered within a generous bound.
inline bool waitForTitleLoads(DeckSet& decks)
{
    return deliverQueuedCallsUntil([&decks] { return !decks.loader().busy(); });
}

} // namespace sonavi::test
