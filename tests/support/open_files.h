#pragma once
// What the process holds open, as /proc tells it.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>

namespace sonavi::test {

// Whether the process holds a file of folder open (/proc names an unfinished file of no name by its folder).
inline bool holdsFileIn(const QString& folder)
{
    const QFileInfoList fds = QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(fds.begin(), fds.end(),
                       [&](const QFileInfo& fd) { return fd.symLinkTarget().startsWith(folder + "/"); });
}

} // namespace sonavi::test
