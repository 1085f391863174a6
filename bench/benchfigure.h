#pragma once
// What every benchmark shares: the figure lines the reports read, and made-up words for made-up archives.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>
#include <QString>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

// Drops the file's pages from the page cache, as after a reboot (no root needed); its dirty pages are
// written first, since only clean pages can go.
inline void evictFromPageCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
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
