/*
 * Finds the user's config, data and cache folders through one lookup, each with its own variable
 * and its own place in the home.
 */
#include "core/xdgfolders.h"

#include <QDir>

namespace sonavi {

namespace {

QString xdgHomeFolder(const char* variable, const QString& inHome)
{
    // Unset reads as an empty string, which is not absolute, so it takes the home folder as "conf"
    // would; "/a//b/" becomes "/a/b".
    const QString set = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(set) ? QDir::cleanPath(set) : QDir::homePath() + inHome;
}

} // namespace

QString xdgConfigHome() { return xdgHomeFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")); }

QString xdgDataHome() { return xdgHomeFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")); }

QString xdgCacheHome() { return xdgHomeFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")); }

} // namespace sonavi
