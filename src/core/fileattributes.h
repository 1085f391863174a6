#pragma once
// What a rewritten file keeps of the file it replaces: owner where this account may give it, group, mode, and
// the extended attributes (its ACL among them). One piece for every writer: a list, the settings, a tag save.

#include <QByteArray>
#include <vector>

namespace sonavi {

// Gives the file at to (made by this process) the owner, group, mode and extended attributes of the file at
// from. What the folder's defaults gave the new file and from lacks goes (a default ACL's entries among them).
// An owner, group or attribute the system refuses to this account stays as the new file has it. False, with errno
// set, on any other failure.
bool giveFileAttributes(const QByteArray& from, const QByteArray& to);

// Whether an account (user id, group ids) may give a new file the given owner and group: the superuser
// always, any other account only its own files, in a group it belongs to.
bool mayGiveOwner(unsigned int owner, unsigned int group, unsigned int account, const std::vector<unsigned int>& groups);

// Whether the folder at path has a default ACL: a new file in it takes its rights from there, not from the umask.
bool hasDefaultAcl(const QByteArray& folder);

} // namespace sonavi
