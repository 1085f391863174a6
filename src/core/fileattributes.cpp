#include "core/fileattributes.h"

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace sonavi {

namespace {

#ifdef Q_OS_UNIX
// The names of the extended attributes of the file at path (not following a link), each ending in a zero.
QByteArray attributeNames(const QByteArray& path)
{
    for (;;) {
        const ssize_t size = ::llistxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return {};
        QByteArray names(size, '\0');
        const ssize_t got = ::llistxattr(path.constData(), names.data(), size_t(size));
        if (got >= 0) {
            names.truncate(got);
            return names;
        }
        if (errno != ERANGE)
            return {};
    }
}

// The value, or nothing (ok false) where it cannot be read.
QByteArray attributeValue(const QByteArray& path, const char* name, bool* ok)
{
    for (;;) {
        const ssize_t size = ::lgetxattr(path.constData(), name, nullptr, 0);
        *ok = size >= 0;
        if (size <= 0)
            return {};
        QByteArray value(size, '\0');
        const ssize_t got = ::lgetxattr(path.constData(), name, value.data(), size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE) {
            *ok = false;
            return {};
        }
    }
}

QList<QByteArray> nameList(const QByteArray& names)
{
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

// What the system may refuse to this account: another's owner or group, a trusted or security attribute, or a
// file system without attributes.
bool refusedToThisAccount(int error) { return error == EPERM || error == EACCES || error == ENOTSUP; }
#endif

} // namespace

bool mayGiveOwner(unsigned int owner, unsigned int group, unsigned int account, const std::vector<unsigned int>& groups)
{
    return account == 0 || (owner == account && std::find(groups.begin(), groups.end(), group) != groups.end());
}

bool giveFileAttributes(const QByteArray& from, const QByteArray& to)
{
#ifdef Q_OS_UNIX
    struct stat source {};
    if (::stat(from.constData(), &source) != 0)
        return false;
    // The owner first: a change of owner clears the set-id bits that the mode then gives back. An owner this
    // account may not give: the group alone, where it may.
    if (::lchown(to.constData(), source.st_uid, source.st_gid) != 0) {
        if (!refusedToThisAccount(errno))
            return false;
        if (::lchown(to.constData(), uid_t(-1), source.st_gid) != 0 && !refusedToThisAccount(errno))
            return false;
    }
    if (::chmod(to.constData(), source.st_mode & 07777) != 0)
        return false;
    const QList<QByteArray> names = nameList(attributeNames(from));
    for (const QByteArray& name : nameList(attributeNames(to)))
        if (!names.contains(name))
            ::lremovexattr(to.constData(), name.constData());
    for (const QByteArray& name : names) {
        bool ok = false;
        const QByteArray value = attributeValue(from, name.constData(), &ok);
        if (ok && ::lsetxattr(to.constData(), name.constData(), value.constData(), size_t(value.size()), 0) != 0 &&
            !refusedToThisAccount(errno))
            return false;
    }
    return true;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return true;
#endif
}

bool hasDefaultAcl(const QByteArray& folder)
{
#ifdef Q_OS_LINUX
    return ::getxattr(folder.constData(), "system.posix_acl_default", nullptr, 0) > 0;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

} // namespace sonavi
