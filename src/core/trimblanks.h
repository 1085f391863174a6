#pragma once

#include <QString>

namespace sonavi {

// The text without the blanks at its ends (other white space stays), as the playlists add archive records.
inline QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace sonavi
