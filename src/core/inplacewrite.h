#pragma once
// A file with more than one name (hard links) keeps them all only when it is written in place: a new file renamed
// over one name would cut the others off with the old content. Such a write goes from a whole copy of the new
// content that a note names with the file (leftovernote.h): a kill part way leaves the copy, and the next start
// finishes the write from it, so that every name ends with the old content or the new one.

#include <QString>

namespace sonavi {

class LeftoverNote;

// Whether the regular file at path (links followed) has more than one name.
bool hasSeveralNames(const QString& path);

// Writes the whole content of the copy open as copy (at copyPath, noted in note already) into the file at target in
// place, once note names the pair on the disk. Room for the new length is taken first, so that a full disk leaves
// target as it was. True when target holds the content on the disk; else false with errno set (EXDEV where the
// pair cannot be noted: target is then untouched).
bool writeInPlaceFrom(int copy, const QString& copyPath, const QString& target, LeftoverNote& note);

// The write itself, without a note: the content of the file open as copy into the file at target.
// 0, or the system's error code.
int copyIntoPlace(int copy, const QString& target);

} // namespace sonavi
