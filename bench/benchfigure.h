#pragma once
// What every benchmark shares: the figure lines the reports read, and made-up words for made-up archives.

#include <QRandomGenerator>
#include <QString>
#include <cstdio>

namespace sonavi::bench {

inline void figure(const char* name, double value, const char* unit, int decimals = 2)
{
    std::printf("figure: %s = %.*f %s\n", name, decimals, value, unit);
    std::fflush(stdout);
}

// A capitalised word of random letters, umlauts and ß among them.
inline QString word(QRandomGenerator& random, int length)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    QString out;
    for (int i = 0; i < length; ++i)
        out += letters.at(random.bounded(letters.size()));
    out[0] = out[0].toUpper();
    return out;
}

} // namespace sonavi::bench
