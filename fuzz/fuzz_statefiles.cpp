// The value-list files "sonavi.dll" (window state) and "mp3tabelle.dll" (grid layout).
#include "fuzz_support.h"

#include "core/statefiles.h"
#include "core/twips.h"
#include "core/valuelist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    // The bytes go straight to the parser first, whatever the file readers below make of them.
    parseValueList(fuzz::bytes(data, size));
    // Both files get the same bytes, so one input is tried as window state and as grid layout.
    fuzz::writeInput(QStringLiteral("sonavi.dll"), data, size);
    fuzz::writeInput(QStringLiteral("mp3tabelle.dll"), data, size);
    const WindowState s = readWindowState(fuzz::settings());
    for (const QVariant* twips : {&s.WindowWidth, &s.WindowHeight, &s.WindowTop, &s.WindowLeft})
        twipsToPixels(twips->toDouble());
    isContinuousPlayOn(s);
    isMixerAutomaticOn(s);
    const GridLayout g = readGridLayout(fuzz::settings());
    for (const QVariant& width : g.ColumnWidth)
        twipsToPixels(width.toDouble());
    twipsToPixels(g.RowHeight.toDouble());
    return 0;
}
