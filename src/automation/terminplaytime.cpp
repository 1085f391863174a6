/*
 * Computes each edit of the time box as a plain function from text and caret to new text and
 * selection. No state is kept between calls, so the caller has to put the result back into the
 * box. Typing corrects digits one at a time, and leaving the box checks the whole text.
 */
#include "automation/terminplaytime.h"

namespace sonavi {

namespace {

constexpr int kHours = 0;
constexpr int kMinutes = 3;
constexpr int kTimeLength = 5;

// -1 stands for a missing character or a non-digit, so callers need no length check.
int digitAt(const QString& text, int i) { return i < text.size() && text[i].isDigit() ? text[i].digitValue() : -1; }

bool isClockTime(const QString& text)
{
    if (text.size() != kTimeLength || text[2] != QLatin1Char(':'))
        return false;
    const int h1 = digitAt(text, 0), h2 = digitAt(text, 1), m1 = digitAt(text, 3), m2 = digitAt(text, 4);
    // The hour is judged as a whole, so 23 passes and 24 fails; for the minutes the tens digit is
    // enough.
    return h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0 && h1 * 10 + h2 <= 23 && m1 <= 5;
}

} // namespace

TimeBoxEdit selectHours(const QString& text) { return {text, kHours, 2}; }
TimeBoxEdit selectMinutes(const QString& text) { return {text, kMinutes, 2}; }

TimeBoxEdit timeBoxFocusIn(const QString& text)
{
    return selectHours(text.isEmpty() ? QStringLiteral("00:00") : text);
}

TimeBoxEdit timeBoxClick(const QString& text, int caret)
{
    return caret < 3 ? selectHours(text) : selectMinutes(text);
}

TimeBoxEdit timeBoxClear(const QString& text, int caret)
{
    // With the caret at 4, "14:35" becomes "14:00"; at 1 it becomes "00:35".
    if (caret > 2)
        return selectMinutes(text.left(3) + QStringLiteral("00"));
    return selectHours(QStringLiteral("00") + text.mid(2));
}

TimeBoxEdit timeBoxDigit(const QString& text, int caret, int digit)
{
    QString t = text;
    if (caret < 0 || caret >= t.size() || caret == 2 || caret >= kTimeLength || digit < 0 || digit > 9)
        return {t, caret, 0};
    int d = digit;
    if (caret == 0) {
        // A tens digit above 2 becomes 0: typing 7 over "19:30" gives "09:30", while typing 2
        // gives "23:30".
        d = digit <= 2 ? digit : 0;
        // A "2" in front of 4 to 9 would make no clock hour.
        if (d == 2 && digitAt(t, 1) > 3)
            t[1] = QLatin1Char('3');
    } else if (caret == 1 && t[0] == QLatin1Char('2') && digit > 3) {
        d = 3;
    } else if (caret == 3 && digit > 5) {
        d = 0;
    }
    t[caret] = QChar(QLatin1Char(static_cast<char>('0' + d)));
    return {t, caret + 1, 0};
}

QString timeBoxFocusOut(const QString& text) { return isClockTime(text) ? text : QStringLiteral("00:00"); }

} // namespace sonavi
