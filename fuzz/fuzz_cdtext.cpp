// A disc's CD-Text block as the ripper reads it, for a disc of 0 to 99 tracks (the first byte).
#include "fuzz_support.h"

#include "cd/ripperrules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    if (size < 1)
        return 0;
    int number = 0;
    QString text;
    const auto names = parseCdText(fuzz::bytes(data + 1, size - 1), data[0] % 100, &number, &text);
    fuzz::require(names.has_value() || (number != 0 && !text.isEmpty()), "a refused block says why");
    return 0;
}
