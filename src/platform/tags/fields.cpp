/*
 * Reads the number at the front of a text, past any leading white space.
 */
#include "platform/tags/fields.h"

namespace sonavi::platform::tags {

unsigned int leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    // Nine digits can't overflow 32 bits; isDigit alone would also pass digits of other scripts.
    while (digits < trimmed.size() && digits < 9 && trimmed.at(digits).isDigit()
           && trimmed.at(digits).unicode() < 0x80)
        ++digits;
    return trimmed.left(digits).toUInt();
}

} // namespace sonavi::platform::tags
