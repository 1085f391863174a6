// The test build's watch of the system calls that look at, open, list or read a file: each one the C library
// offers under its own name is defined here, checked on the window's thread (core/windowthreadread.h), and passed
// on to the next definition (the sanitizer's, then the C library's). The executable defines them, so every library
// it loads calls these first; the build exports them (src/CMakeLists.txt).
#undef _FORTIFY_SOURCE

#include "core/systemcallcheck.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

using sonavi::PathUse;
namespace calls = sonavi::systemcalls;

namespace {

// The next definition of the call named.
template <typename Call>
Call next(Call, const char* name)
{
    // The first argument only lends its type, so the pointer from dlsym is called with the
    // signature of the header. RTLD_NEXT searches the objects after the one this code sits in; a
    // call by the plain name would land in the wrapper again and never end.
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// The lookup runs on a wrapper's first call and is kept in a static of that wrapper. Being static,
// real can be used in the lambdas below without a capture.
#define SONAVI_NEXT(name) static const auto real = next(&::name, #name)

// With both flags the open fails where the name is taken, so it cannot reach a file that stood
// before. O_CREAT alone may open an existing file and is checked like any other open.
bool creates(int flags) { return (flags & O_CREAT) && (flags & O_EXCL); }

// The caller passes a mode only with these flags, and reading an argument that was not passed is
// undefined. O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared: a test for any
// common bit would expect a mode when a folder is opened.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

PathUse openUse(int flags) { return (flags & O_DIRECTORY) ? PathUse::List : PathUse::Open; }

// The open and openat wrappers all end here. dirfd serves the check and the note, while the real
// call gets its own through the function handed in. A refused call never reaches the real open and
// fails as a file without permission would.
template <typename Open>
int opened(Open open, int dirfd, const char* path, int flags, mode_t mode)
{
    if (calls::watched() && !creates(flags) &&
        calls::checkPath("open", openUse(flags), dirfd, path, !(flags & O_NOFOLLOW))) {
        errno = EACCES;
        return -1;
    }
    const int fd = open(path, flags, mode);
    // This does not depend on watched(), as a file made on another thread may be opened on the
    // window's later. A failed open made nothing and is not noted.
    if (fd >= 0 && creates(flags))
        calls::noteMade(dirfd, path);
    return fd;
}

// The result of checkPath is dropped: the real call runs in any case.
void look(const char* what, int dirfd, const char* path, int flags)
{
    if (!calls::watched())
        return;
    // With AT_EMPTY_PATH and no path these calls mean dirfd itself, so the descriptor is checked.
    // The null test has to come before the path is read.
    if ((!path || !*path) && (flags & AT_EMPTY_PATH))
        calls::checkDescriptor(what, PathUse::Look, dirfd);
    else
        calls::checkPath(what, PathUse::Look, dirfd, path, !(flags & AT_SYMLINK_NOFOLLOW));
}

// True where the call must fail (calls::checkPath).
bool onPath(const char* what, PathUse use, const char* path)
{
    return calls::watched() && calls::checkPath(what, use, AT_FDCWD, path);
}

// Unlike onPath this gives no result, so a call on an open descriptor is never refused.
void onDescriptor(const char* what, PathUse use, int fd)
{
    if (calls::watched())
        calls::checkDescriptor(what, use, fd);
}

} // namespace

// The body stays empty because the reference alone makes the linker take this object file, with
// the definitions below, out of a static library.
void sonavi::systemcalls::linked() {}

extern "C" {

// ---- opening ----------------------------------------------------------------------------------
int open(const char* path, int flags, ...)
{
    SONAVI_NEXT(open);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened([](const char* p, int f, mode_t m) { return real(p, f, m); }, AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    SONAVI_NEXT(open64);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened([](const char* p, int f, mode_t m) { return real(p, f, m); }, AT_FDCWD, path, flags, mode);
}

// Code built with _FORTIFY_SOURCE calls this name instead of open when it passes no mode and the
// flags are not constant. The 0 only fills the parameter of opened; the lambda leaves it out.
int __open_2(const char* path, int flags)
{
    SONAVI_NEXT(__open_2);
    return opened([](const char* p, int f, mode_t) { return real(p, f); }, AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags)
{
    SONAVI_NEXT(__open64_2);
    return opened([](const char* p, int f, mode_t) { return real(p, f); }, AT_FDCWD, path, flags, 0);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    SONAVI_NEXT(openat);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // dirfd goes in twice, captured for the real call and passed on for the check: openat(7,
    // "a.mp3", O_RDONLY) is checked as "a.mp3" in folder 7.
    return opened([dirfd](const char* p, int f, mode_t m) { return real(dirfd, p, f, m); }, dirfd, path, flags,
                  mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    SONAVI_NEXT(openat64);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return opened([dirfd](const char* p, int f, mode_t m) { return real(dirfd, p, f, m); }, dirfd, path, flags,
                  mode);
}

int __openat_2(int dirfd, const char* path, int flags)
{
    SONAVI_NEXT(__openat_2);
    return opened([dirfd](const char* p, int f, mode_t) { return real(dirfd, p, f); }, dirfd, path, flags, 0);
}

int __openat64_2(int dirfd, const char* path, int flags)
{
    SONAVI_NEXT(__openat64_2);
    return opened([dirfd](const char* p, int f, mode_t) { return real(dirfd, p, f); }, dirfd, path, flags, 0);
}

FILE* fopen(const char* path, const char* mode)
{
    SONAVI_NEXT(fopen);
    // The mode text plays no part, so opening to write is checked just as opening to read is.
    if (onPath("open", PathUse::Open, path)) {
        errno = EACCES;
        return nullptr;
    }
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    SONAVI_NEXT(fopen64);
    if (onPath("open", PathUse::Open, path)) {
        errno = EACCES;
        return nullptr;
    }
    return real(path, mode);
}

// Making a folder is noted but not checked. The note comes only after success, so a failed call
// keeps its errno and a folder that stood before does not count as made.
int mkdir(const char* path, mode_t mode) __THROW
{
    SONAVI_NEXT(mkdir);
    const int made = real(path, mode);
    if (made == 0)
        calls::noteMade(AT_FDCWD, path);
    return made;
}

// ---- looks ------------------------------------------------------------------------------------
int stat(const char* path, struct stat* to) __THROW
{
    SONAVI_NEXT(stat);
    // The check comes before the real call, so a failing stat leaves its own errno to the caller.
    look("stat", AT_FDCWD, path, 0);
    return real(path, to);
}

// The 64 names are symbols of their own, and a library may call either, so both forms are defined.
int stat64(const char* path, struct stat64* to) __THROW
{
    SONAVI_NEXT(stat64);
    look("stat", AT_FDCWD, path, 0);
    return real(path, to);
}

int lstat(const char* path, struct stat* to) __THROW
{
    SONAVI_NEXT(lstat);
    // lstat has no flags of its own; this one makes look check the link itself instead of the file
    // it leads to.
    look("lstat", AT_FDCWD, path, AT_SYMLINK_NOFOLLOW);
    return real(path, to);
}

int lstat64(const char* path, struct stat64* to) __THROW
{
    SONAVI_NEXT(lstat64);
    look("lstat", AT_FDCWD, path, AT_SYMLINK_NOFOLLOW);
    return real(path, to);
}

int fstat(int fd, struct stat* to) __THROW
{
    SONAVI_NEXT(fstat);
    onDescriptor("fstat", PathUse::Look, fd);
    return real(fd, to);
}

int fstat64(int fd, struct stat64* to) __THROW
{
    SONAVI_NEXT(fstat64);
    onDescriptor("fstat", PathUse::Look, fd);
    return real(fd, to);
}

int fstatat(int dirfd, const char* path, struct stat* to, int flags) __THROW
{
    SONAVI_NEXT(fstatat);
    // The caller's flags go on to look, so fstatat(fd, "", to, AT_EMPTY_PATH) is checked as a look
    // at fd.
    look("fstatat", dirfd, path, flags);
    return real(dirfd, path, to, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* to, int flags) __THROW
{
    SONAVI_NEXT(fstatat64);
    look("fstatat", dirfd, path, flags);
    return real(dirfd, path, to, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* to) __THROW
{
    SONAVI_NEXT(statx);
    look("statx", dirfd, path, flags);
    return real(dirfd, path, flags, mask, to);
}

int access(const char* path, int mode) __THROW
{
    SONAVI_NEXT(access);
    // The mode is not passed to the check: a test for mere existence counts as a look like one for
    // write permission.
    look("access", AT_FDCWD, path, 0);
    return real(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) __THROW
{
    SONAVI_NEXT(faccessat);
    look("access", dirfd, path, flags);
    return real(dirfd, path, mode, flags);
}

int euidaccess(const char* path, int mode) __THROW
{
    SONAVI_NEXT(euidaccess);
    look("access", AT_FDCWD, path, 0);
    return real(path, mode);
}

// Calls are caught by symbol name, so the definition of euidaccess does not catch calls of
// eaccess.
int eaccess(const char* path, int mode) __THROW
{
    SONAVI_NEXT(eaccess);
    look("access", AT_FDCWD, path, 0);
    return real(path, mode);
}

ssize_t readlink(const char* path, char* to, size_t size) __THROW
{
    SONAVI_NEXT(readlink);
    look("readlink", AT_FDCWD, path, 0);
    return real(path, to, size);
}

ssize_t readlinkat(int dirfd, const char* path, char* to, size_t size) __THROW
{
    SONAVI_NEXT(readlinkat);
    look("readlink", dirfd, path, 0);
    return real(dirfd, path, to, size);
}

char* realpath(const char* path, char* resolved) __THROW
{
    SONAVI_NEXT(realpath);
    look("realpath", AT_FDCWD, path, 0);
    return real(path, resolved);
}

char* canonicalize_file_name(const char* path) __THROW
{
    SONAVI_NEXT(canonicalize_file_name);
    // Reported as "realpath", since the call does the same as realpath with a null buffer.
    look("realpath", AT_FDCWD, path, 0);
    return real(path);
}

// ---- looks at the mount -----------------------------------------------------------------------
int statfs(const char* path, struct statfs* to) __THROW
{
    SONAVI_NEXT(statfs);
    // The result is ignored here and in the other calls on the mount, so they are never refused.
    onPath("statfs", PathUse::Space, path);
    return real(path, to);
}

int statfs64(const char* path, struct statfs64* to) __THROW
{
    SONAVI_NEXT(statfs64);
    onPath("statfs", PathUse::Space, path);
    return real(path, to);
}

int fstatfs(int fd, struct statfs* to) __THROW
{
    SONAVI_NEXT(fstatfs);
    onDescriptor("statfs", PathUse::Space, fd);
    return real(fd, to);
}

int fstatfs64(int fd, struct statfs64* to) __THROW
{
    SONAVI_NEXT(fstatfs64);
    onDescriptor("statfs", PathUse::Space, fd);
    return real(fd, to);
}

int statvfs(const char* path, struct statvfs* to) __THROW
{
    SONAVI_NEXT(statvfs);
    // The statvfs calls are reported under the name "statfs" too.
    onPath("statfs", PathUse::Space, path);
    return real(path, to);
}

int statvfs64(const char* path, struct statvfs64* to) __THROW
{
    SONAVI_NEXT(statvfs64);
    onPath("statfs", PathUse::Space, path);
    return real(path, to);
}

int fstatvfs(int fd, struct statvfs* to) __THROW
{
    SONAVI_NEXT(fstatvfs);
    onDescriptor("statfs", PathUse::Space, fd);
    return real(fd, to);
}

int fstatvfs64(int fd, struct statvfs64* to) __THROW
{
    SONAVI_NEXT(fstatvfs64);
    onDescriptor("statfs", PathUse::Space, fd);
    return real(fd, to);
}

// ---- listings ---------------------------------------------------------------------------------
DIR* opendir(const char* path)
{
    SONAVI_NEXT(opendir);
    // The listing goes on whatever onPath says. The folder is checked again for each entry that
    // readdir fetches.
    onPath("list", PathUse::List, path);
    return real(path);
}

struct dirent* readdir(DIR* folder)
{
    SONAVI_NEXT(readdir);
    // This also catches a folder opened on another thread but read on the window's. dirfd needs a
    // real stream, so a null one goes to the next definition unchecked.
    if (folder)
        onDescriptor("list", PathUse::List, dirfd(folder));
    return real(folder);
}

struct dirent64* readdir64(DIR* folder)
{
    SONAVI_NEXT(readdir64);
    if (folder)
        onDescriptor("list", PathUse::List, dirfd(folder));
    return real(folder);
}

ssize_t getdents64(int fd, void* to, size_t size) __THROW
{
    SONAVI_NEXT(getdents64);
    // Serves callers that fetch raw folder entries from a descriptor, without a DIR and so without
    // readdir.
    onDescriptor("list", PathUse::List, fd);
    return real(fd, to, size);
}

int scandir(const char* path, struct dirent*** entries, int (*keep)(const struct dirent*),
            int (*order)(const struct dirent**, const struct dirent**))
{
    SONAVI_NEXT(scandir);
    // scandir opens, reads and closes the folder inside the C library, so this one check stands
    // for the whole listing.
    onPath("list", PathUse::List, path);
    return real(path, entries, keep, order);
}

int scandir64(const char* path, struct dirent64*** entries, int (*keep)(const struct dirent64*),
              int (*order)(const struct dirent64**, const struct dirent64**))
{
    SONAVI_NEXT(scandir64);
    onPath("list", PathUse::List, path);
    return real(path, entries, keep, order);
}

// ---- reads ------------------------------------------------------------------------------------
ssize_t read(int fd, void* to, size_t size)
{
    SONAVI_NEXT(read);
    // Each read is checked, not just the open, because the descriptor may have been opened on
    // another thread.
    onDescriptor("read", PathUse::Read, fd);
    return real(fd, to, size);
}

ssize_t pread(int fd, void* to, size_t size, off_t offset)
{
    SONAVI_NEXT(pread);
    onDescriptor("read", PathUse::Read, fd);
    return real(fd, to, size, offset);
}

ssize_t pread64(int fd, void* to, size_t size, off64_t offset)
{
    SONAVI_NEXT(pread64);
    onDescriptor("read", PathUse::Read, fd);
    return real(fd, to, size, offset);
}

ssize_t readv(int fd, const struct iovec* to, int count)
{
    SONAVI_NEXT(readv);
    // One check covers all the buffers of the call.
    onDescriptor("read", PathUse::Read, fd);
    return real(fd, to, count);
}

// A test's stand-in that holds chosen reads (a disc image's sectors) until the test lets them go.
void sonavi_before_fread(FILE* stream, size_t bytes) __attribute__((weak));

size_t fread(void* to, size_t size, size_t count, FILE* stream)
{
    SONAVI_NEXT(fread);
    // The check runs for each fread, even where the stream's buffer could serve it without a
    // system call. fileno must not be given a null stream.
    if (stream)
        onDescriptor("read", PathUse::Read, fileno(stream));
    // A weak function that nobody defines has a null address, hence the test before the call. It
    // does not depend on watched(), so it runs on any thread and can hold the read back there. It
    // gets the bytes asked for, not those read: size 2048 and count 16 give 32768.
    if (sonavi_before_fread)
        sonavi_before_fread(stream, size * count);
    return real(to, size, count, stream);
}

char* fgets(char* to, int size, FILE* stream)
{
    SONAVI_NEXT(fgets);
    // Only the check runs here; the test's hold applies to fread alone.
    if (stream)
        onDescriptor("read", PathUse::Read, fileno(stream));
    return real(to, size, stream);
}

} // extern "C"
