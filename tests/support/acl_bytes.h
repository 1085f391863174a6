#pragma once
// POSIX ACLs as the kernel keeps them in the extended attributes "system.posix_acl_access" and
// "system.posix_acl_default": set and read without the acl tools.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <initializer_list>
#include <sys/xattr.h>

namespace sonavi::test {

enum AclTag : quint16 { AclUser = 0x02, AclGroup = 0x08, AclMask = 0x10 };
inline constexpr quint32 kAclNoId = 0xFFFFFFFF;

struct AclEntry {
    quint16 tag;
    quint16 perm; // 4 read, 2 write, 1 execute
    quint32 id;
};

// An ACL with owner rw-, group r--, others ---, the named entries and the mask.
inline QByteArray aclBytes(std::initializer_list<AclEntry> named, quint16 mask)
{
    QByteArray acl(4, '\0');
    qToLittleEndian<quint32>(2, acl.data());
    const auto add = [&acl](const AclEntry& e) {
        char bytes[8];
        qToLittleEndian(e.tag, bytes);
        qToLittleEndian(e.perm, bytes + 2);
        qToLittleEndian(e.id, bytes + 4);
        acl.append(bytes, 8);
    };
    add({0x01, 6, kAclNoId});
    for (const AclEntry& e : named)
        if (e.tag == AclUser)
            add(e);
    add({0x04, 4, kAclNoId});
    for (const AclEntry& e : named)
        if (e.tag == AclGroup)
            add(e);
    add({AclMask, mask, kAclNoId});
    add({0x20, 0, kAclNoId});
    return acl;
}

// The extended attribute, "(none)" where there is none.
inline QByteArray attribute(const QString& path, const char* name)
{
    char value[1024];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("(none)") : QByteArray(value, int(n));
}

inline bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// The permissions of the access ACL's mask entry; -1 without an ACL or a mask.
inline int aclMask(const QString& path)
{
    const QByteArray acl = attribute(path, "system.posix_acl_access");
    for (qsizetype at = 4; acl != "(none)" && at + 8 <= acl.size(); at += 8)
        if (qFromLittleEndian<quint16>(acl.constData() + at) == AclMask)
            return qFromLittleEndian<quint16>(acl.constData() + at + 2);
    return -1;
}

} // namespace sonavi::test
