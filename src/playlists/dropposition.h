#pragma once
// Where drops on the playlists land and when a list scrolls by itself while something is dragged over
// it. Rows count from 1; a highlight of 0 means the pointer is over no row.

namespace sonavi {

// The row number a dropped title is inserted at: the highlighted row's (it moves down), or behind the
// last of count rows.
int dropInsertPosition(int highlight, int count);

// The row where a row dragged from source ends after being dropped in its own list of count rows:
// inserted at the drop position, then taken away from its old place.
int rowMovedWithinList(int source, int highlight, int count);

// The auto-scroll timer is wanted while the highlight sits on the first visible row or on the last fully
// visible one (first visible row first, perPage rows fit the list).
bool autoScrollWanted(int first, int perPage, int highlight);

// One tick of the auto-scroll: 1 scrolls a row down (highlight on the last fully visible row), -1 a
// row up (highlight on the first visible row), 0 nothing.
int autoScrollStep(int first, int perPage, int highlight);

} // namespace sonavi
