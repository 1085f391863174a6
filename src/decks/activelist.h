#pragma once
// The playlist (and so the deck) the user works on, 1 or 2.

#include <QtGlobal>

namespace sonavi {

inline qint32 AktiveListe = 1;

} // namespace sonavi
