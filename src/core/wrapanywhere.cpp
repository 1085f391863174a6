/*
 * Walks the text as alternating runs of blanks and non-blanks, measures each word on its own, and
 * copies it either as it is or with break marks between its characters.
 */
#include "core/wrapanywhere.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace sonavi {

QString wrapAnywhereText(const QString& text, const QFontMetrics& metrics, int width)
{
    static const QChar breakHere(0x200B);
    QString wrapped;
    wrapped.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // The first character decides the kind of the run, so "ab  cd" gives "ab", two blanks,
        // "cd".
        const bool blank = text.at(start).isSpace();
        while (end < text.size() && text.at(end).isSpace() == blank)
            ++end;
        const QString run = text.mid(start, end - start);
        if (blank || metrics.horizontalAdvance(run) <= width) {
            wrapped += run;
        } else {
            // Between characters as the reader sees them, never inside one.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
            qsizetype from = 0;
            // toNextBoundary() gives -1 past the last boundary, which ends the loop.
            for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
                // No mark before the first character: "abc" gets two, after a and after b.
                if (from > 0)
                    wrapped += breakHere;
                wrapped += run.mid(from, to - from);
                from = to;
            }
        }
        start = end;
    }
    return wrapped;
}

} // namespace sonavi
