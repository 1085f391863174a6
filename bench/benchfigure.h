#pragma once
// What every benchmark shares: the figure lines the reports read, and made-up words for made-up archives.

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstring>

namespace sonavi::bench {

// "--short" on the command line: tiny sizes and a single run, so that the test build sees each benchmark
// still build and run to its end. Its figures then mean nothing.
inline bool& shortMode()
{
    static bool on = false;
    return on;
}

inline void takeShortMode(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        shortMode() = shortMode() || std::strcmp(argv[i], "--short") == 0;
}

// The same for a benchmark with windows, which draw on the offscreen platform unless another one is asked for.
inline void takeWindowBenchArguments(int argc, char** argv)
{
    takeShortMode(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A size of the benchmark: full, or tiny in the short mode.
template <typename T>
T sized(T full, T tiny)
{
    return shortMode() ? tiny : full;
}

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
