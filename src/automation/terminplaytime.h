#pragma once
// The editing rules of a scheduled-play time box "hh:mm": the hours are characters 0 and 1, the minutes 3
// and 4. Each rule takes the text and the caret (the start of the selection) and gives the new text and
// selection.

#include <QString>
#include <optional>

namespace sonavi {

struct TimeBoxEdit {
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool operator==(const TimeBoxEdit&) const = default;
};

TimeBoxEdit selectHours(const QString& text);
TimeBoxEdit selectMinutes(const QString& text);
// Focus gained: an empty box becomes "00:00"; the hours are selected.
TimeBoxEdit timeBoxFocusIn(const QString& text);
// A mouse press or double click: the half the caret stands in.
TimeBoxEdit timeBoxClick(const QString& text, int caret);
// Delete or Backspace: the half the caret stands in becomes "00" and is selected.
TimeBoxEdit timeBoxClear(const QString& text, int caret);
// A typed digit overwrites the character at the caret, held to a clock time; the caret then stands behind
// it. At the colon and at the end nothing changes.
TimeBoxEdit timeBoxDigit(const QString& text, int caret, int digit);
// Focus lost: anything but a clock time 00:00 to 23:59 becomes "00:00".
QString timeBoxFocusOut(const QString& text);

} // namespace sonavi
