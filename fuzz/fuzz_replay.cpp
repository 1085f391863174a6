// Replays inputs through the fuzz targets without libFuzzer, so that the test build runs every seed and every
// crash input ever kept: fuzz_replay TARGET FILE_OR_FOLDER...
// All targets live in this one program; the build renames each target's entry point to fuzzTarget_<name>.
#include "fuzz_replay_targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input in a block of its own size, as libFuzzer hands it: a read past its end is an error.
void replay(sonavi::fuzz::Target target, const QByteArray& input)
{
    std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(input.size())]);
    std::memcpy(data.get(), input.constData(), size_t(input.size()));
    target(data.get(), size_t(input.size()));
}

QStringList inputsOf(const QString& argument)
{
    const QFileInfo info(argument);
    if (!info.isDir())
        return {argument};
    QStringList files;
    for (const QFileInfo& file : QDir(argument).entryInfoList(QDir::Files, QDir::Name))
        files << file.filePath();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET FILE_OR_FOLDER...\n");
        return 2;
    }
    const char* name = argv[1];
    const sonavi::fuzz::Target target = sonavi::fuzz::targetNamed(name);
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target %s\n", name);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        for (const QString& file : inputsOf(QString::fromLocal8Bit(argv[i]))) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz_replay: cannot read %s\n", qPrintable(file));
                return 1;
            }
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(file));
            replay(target, f.readAll());
            ++replayed;
        }
    }
    // A target without inputs checks nothing: its seeds have gone missing.
    if (replayed == 0) {
        std::fprintf(stderr, "fuzz_replay: no inputs for %s\n", name);
        return 1;
    }
    std::printf("%s: %d inputs replayed\n", name, replayed);
    return 0;
}
