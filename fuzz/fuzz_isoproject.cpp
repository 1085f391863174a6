// The burner's project file, loaded as the project window loads it.
//
// Checked: a refused file leaves the project as it was; a loaded project saves, and the saved file loads into
// the same folders, files and image size.
#include "fuzz_support.h"

#include "iso/isoproject.h"

namespace {

using discwright::IsoProject;

// What a project holds, as one comparable text.
QStringList projectContents(const IsoProject& project)
{
    QStringList out;
    for (const auto& d : project.dirs())
        out << QStringLiteral("D|%1|%2|%3").arg(d.name, d.parentPath, d.isoPath);
    for (const auto& f : project.files())
        out << QStringLiteral("F|%1|%2|%3|%4").arg(f.name, f.isoFolder, f.localFolder).arg(f.size);
    out << QString::number(project.imageBytes());
    return out;
}

// The project every input is loaded over: two folders and a file.
IsoProject baseline()
{
    IsoProject p;
    p.NewDir(QStringLiteral("\\"), QStringLiteral("MUSIK"), QString());
    p.NewDir(QStringLiteral("\\MUSIK\\"), QStringLiteral("ROCK"), QString());
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sonavi;
    static const IsoProject before = baseline();
    static const QStringList beforeContents = projectContents(before);

    const QString path = fuzz::writeInput(QStringLiteral("projekt.vxp"), data, size);
    IsoProject project = before;
    if (!project.LoadProject(path)) {
        fuzz::require(projectContents(project) == beforeContents, "a refused project file changes nothing");
        return 0;
    }
    const QStringList loaded = projectContents(project);
    for (const auto& d : project.dirs())
        project.GetDirs(d.isoPath), project.GetFiles(d.isoPath), project.DirCount(d.isoPath);
    for (const auto& f : project.files())
        for (int detail = 0; detail <= 5; ++detail)
            project.GetFileDetailByPath(f.isoPath(), detail);

    const QString saved = fuzz::dataFolder() + QStringLiteral("/gespeichert.vxp");
    fuzz::require(project.SaveProject(saved), "a loaded project saves", project.lastErrorText());
    IsoProject again;
    fuzz::require(again.LoadProject(saved), "a saved project loads", again.lastErrorText());
    const QStringList reloaded = projectContents(again);
    fuzz::require(reloaded == loaded, "a saved project loads as it was",
                  loaded.join(u'\n') + QStringLiteral("\n---\n") + reloaded.join(u'\n'));
    return 0;
}
