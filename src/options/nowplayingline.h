#pragma once
// The layout of the now-playing line as the options dialog edits it: MetaStatus holds one digit per field
// box, the list index chosen in that box.

#include <QString>
#include <QStringList>
#include <array>

namespace sonavi {

using NowPlayingChoices = std::array<int, 4>; // list index of boxes 1 to 4, -1 for no choice

// The items of field box 1 to 4: box 1 has no empty item, the others begin with one.
QStringList nowPlayingItems(int box);
// The boxes' choices from MetaStatus; a character that is no index of its box gives -1.
NowPlayingChoices nowPlayingChoices(const QString& MetaStatus);
// MetaStatus from the boxes: one digit each, "0" for a box without a choice so that the later digits keep
// their places.
QString nowPlayingStatus(const NowPlayingChoices& choices);
// The preview: the first box's field, then " - " and the field of each later box that shows an item;
// "Alternativtext" stands for the alternative text.
QString nowPlayingPreview(const NowPlayingChoices& choices, const QString& alternative);

} // namespace sonavi
