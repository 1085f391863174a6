// A share that answers late: a FUSE file system that shows a folder of this machine and holds the reads the test
// names until the test lets them go, as a network share whose server pauses holds them. Optionally it is small:
// writes past a size limit fail with ENOSPC, as on a full disk, without root or a disk image.
//
//   lateshare <folder> <mount point> [--control <file>] [--limit <bytes>] [--log <file>]
//
// The control file names the held reads, a line each: a path below the mount point (without a leading "/"),
// optionally followed by a byte range "from to" (to may be "-": up to the end). A read of that file that touches the
// range waits until the line is gone from the control file (it is looked at again every 20 ms), or until the kernel
// interrupts it (its process ends). Every read that starts to wait is logged as "held <path> <offset>", and
// "answered <path> <offset>" or "given up <path> <offset>" when it goes on. A line "/" alone stops the share, as
// an NFS or SMB share whose server is gone: every operation (a lookup, a stat, a listing, a look at the file
// system, an open, a read, a write) waits until the line is gone, each logged as "stopped <operation> <path>"
// and "went on <operation> <path>" or "given up <operation> <path>". The program runs in the foreground until it
// is unmounted (fusermount3 -u) or ended by a signal.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static char backing[PATH_MAX];
static const char* control_file;
static FILE* log_file;
static long long limit_bytes = -1; // -1: no limit
static long long used_bytes;       // the bytes of all files, while there is a limit
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void note(const char* format, ...)
{
    if (!log_file)
        return;
    va_list args;
    va_start(args, format);
    pthread_mutex_lock(&lock);
    vfprintf(log_file, format, args);
    fflush(log_file);
    pthread_mutex_unlock(&lock);
    va_end(args);
}

static void real_path(char* out, const char* path) { snprintf(out, PATH_MAX, "%s%s", backing, path); }

// Whether the control file holds a read of path (with its leading "/") from offset, size bytes long.
static int held(const char* path, off_t offset, size_t size)
{
    FILE* control = control_file ? fopen(control_file, "r") : NULL;
    if (!control)
        return 0;
    char line[PATH_MAX + 64];
    int hold = 0;
    while (!hold && fgets(line, sizeof line, control)) {
        line[strcspn(line, "\n")] = 0;
        char name[PATH_MAX] = "", to_text[32] = "-";
        long long from = 0;
        const int fields = sscanf(line, "%4095s %lld %31s", name, &from, to_text);
        if (fields < 1 || strcmp(name, path + 1) != 0)
            continue;
        const long long to = fields < 3 || strcmp(to_text, "-") == 0 ? LLONG_MAX : atoll(to_text);
        hold = (long long)offset < to && (long long)(offset + size) > (fields < 2 ? 0 : from);
    }
    fclose(control);
    return hold;
}

// Whether the control file holds the line "/": the whole share stands still.
static int share_stopped(void)
{
    FILE* control = control_file ? fopen(control_file, "r") : NULL;
    if (!control)
        return 0;
    char line[PATH_MAX + 64];
    int stopped = 0;
    while (!stopped && fgets(line, sizeof line, control))
        stopped = strcmp(line, "/\n") == 0 || strcmp(line, "/") == 0;
    fclose(control);
    return stopped;
}

// Waits while the share is stopped; false when the caller gave the operation up meanwhile.
static int wait_while_stopped(const char* operation, const char* path)
{
    if (!share_stopped())
        return 1;
    note("stopped %s %s\n", operation, path);
    const struct timespec pause = {0, 20 * 1000 * 1000};
    while (share_stopped()) {
        if (fuse_interrupted()) {
            note("given up %s %s\n", operation, path);
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    note("went on %s %s\n", operation, path);
    return 1;
}
#define WAIT_WHILE_STOPPED(operation, path)                                                                             \
    do {                                                                                                               \
        if (!wait_while_stopped(operation, path))                                                                      \
            return -EINTR;                                                                                             \
    } while (0)

// Waits while the read is held; false when its reader gave it up meanwhile (a process that ends: the kernel
// interrupts its reads, as on a share mounted interruptible).
static int wait_while_held(const char* path, off_t offset, size_t size)
{
    if (!held(path, offset, size))
        return 1;
    note("held %s %lld\n", path + 1, (long long)offset);
    const struct timespec pause = {0, 20 * 1000 * 1000};
    while (held(path, offset, size)) {
        if (fuse_interrupted()) {
            note("given up %s %lld\n", path + 1, (long long)offset);
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    note("answered %s %lld\n", path + 1, (long long)offset);
    return 1;
}

static long long folder_bytes(const char* folder)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return 0;
    long long sum = 0;
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        char path[PATH_MAX];
        snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        struct stat info;
        if (lstat(path, &info) != 0)
            continue;
        sum += S_ISDIR(info.st_mode) ? folder_bytes(path) : S_ISREG(info.st_mode) ? (long long)info.st_size : 0;
    }
    closedir(dir);
    return sum;
}

// Takes grow bytes more from the limit (gives back when negative); false when they are not there.
static int take(long long grow)
{
    if (limit_bytes < 0)
        return 1;
    pthread_mutex_lock(&lock);
    const int fits = grow <= 0 || used_bytes + grow <= limit_bytes;
    if (fits)
        used_bytes += grow;
    pthread_mutex_unlock(&lock);
    return fits;
}

static long long size_of(const char* real)
{
    struct stat info;
    return lstat(real, &info) == 0 && S_ISREG(info.st_mode) ? (long long)info.st_size : 0;
}

static int ls_getattr(const char* path, struct stat* info, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("getattr", path);
    (void)file;
    char real[PATH_MAX];
    real_path(real, path);
    return lstat(real, info) == 0 ? 0 : -errno;
}

static int ls_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                      enum fuse_readdir_flags flags)
{
    WAIT_WHILE_STOPPED("readdir", path);
    (void)offset, (void)file, (void)flags;
    char real[PATH_MAX];
    real_path(real, path);
    DIR* dir = opendir(real);
    if (!dir)
        return -errno;
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        struct stat info = {0};
        info.st_ino = entry->d_ino;
        info.st_mode = (mode_t)DTTOIF(entry->d_type);
        if (fill(buffer, entry->d_name, &info, 0, 0))
            break;
    }
    closedir(dir);
    return 0;
}

static int ls_open(const char* path, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("open", path);
    char real[PATH_MAX];
    real_path(real, path);
    const long long before = (file->flags & O_TRUNC) ? size_of(real) : 0;
    const int fd = open(real, file->flags);
    if (fd < 0)
        return -errno;
    take(-before);
    file->fh = (uint64_t)fd;
    // Every read comes here, past the kernel's page cache: so a held read is one of the reader's own, which its
    // end interrupts, never the kernel's read-ahead, which nothing interrupts.
    file->direct_io = 1;
    return 0;
}

static int ls_create(const char* path, mode_t mode, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("create", path);
    char real[PATH_MAX];
    real_path(real, path);
    const long long before = size_of(real);
    const int fd = open(real, file->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    if (file->flags & O_TRUNC)
        take(-before);
    file->fh = (uint64_t)fd;
    file->direct_io = 1;
    return 0;
}

static int ls_read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("read", path);
    if (!wait_while_held(path, offset, size))
        return -EINTR;
    const ssize_t got = pread((int)file->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int ls_write(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("write", path);
    (void)path;
    struct stat info;
    if (fstat((int)file->fh, &info) != 0)
        return -errno;
    const long long end = (long long)offset + (long long)size;
    if (!take(end > info.st_size ? end - info.st_size : 0))
        return -ENOSPC;
    const ssize_t written = pwrite((int)file->fh, buffer, size, offset);
    return written < 0 ? -errno : (int)written;
}

static int ls_truncate(const char* path, off_t size, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("truncate", path);
    char real[PATH_MAX];
    real_path(real, path);
    const long long before = size_of(real);
    if (!take((long long)size - before))
        return -ENOSPC;
    const int done = file ? ftruncate((int)file->fh, size) : truncate(real, size);
    return done == 0 ? 0 : -errno;
}

static int ls_fallocate(const char* path, int mode, off_t offset, off_t length, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("fallocate", path);
    (void)path;
    if (mode)
        return -EOPNOTSUPP;
    struct stat info;
    if (fstat((int)file->fh, &info) != 0)
        return -errno;
    const long long end = (long long)offset + (long long)length;
    if (!take(end > info.st_size ? end - info.st_size : 0))
        return -ENOSPC;
    return posix_fallocate((int)file->fh, offset, length) == 0 ? 0 : -EIO;
}

static int ls_release(const char* path, struct fuse_file_info* file)
{
    (void)path;
    close((int)file->fh);
    return 0;
}

static int ls_fsync(const char* path, int data_only, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("fsync", path);
    (void)path;
    return (data_only ? fdatasync((int)file->fh) : fsync((int)file->fh)) == 0 ? 0 : -errno;
}

static int ls_unlink(const char* path)
{
    WAIT_WHILE_STOPPED("unlink", path);
    char real[PATH_MAX];
    real_path(real, path);
    const long long before = size_of(real);
    if (unlink(real) != 0)
        return -errno;
    take(-before);
    return 0;
}

static int ls_rename(const char* from, const char* to, unsigned int flags)
{
    WAIT_WHILE_STOPPED("rename", from);
    if (flags)
        return -EINVAL;
    char real_from[PATH_MAX], real_to[PATH_MAX];
    real_path(real_from, from);
    real_path(real_to, to);
    const long long replaced = strcmp(from, to) ? size_of(real_to) : 0;
    if (rename(real_from, real_to) != 0)
        return -errno;
    take(-replaced);
    return 0;
}

static int ls_mkdir(const char* path, mode_t mode)
{
    WAIT_WHILE_STOPPED("mkdir", path);
    char real[PATH_MAX];
    real_path(real, path);
    return mkdir(real, mode) == 0 ? 0 : -errno;
}

static int ls_rmdir(const char* path)
{
    WAIT_WHILE_STOPPED("rmdir", path);
    char real[PATH_MAX];
    real_path(real, path);
    return rmdir(real) == 0 ? 0 : -errno;
}

static int ls_chmod(const char* path, mode_t mode, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("chmod", path);
    (void)file;
    char real[PATH_MAX];
    real_path(real, path);
    return chmod(real, mode) == 0 ? 0 : -errno;
}

static int ls_chown(const char* path, uid_t uid, gid_t gid, struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("chown", path);
    (void)file;
    char real[PATH_MAX];
    real_path(real, path);
    return lchown(real, uid, gid) == 0 ? 0 : -errno;
}

static int ls_utimens(const char* path, const struct timespec times[2], struct fuse_file_info* file)
{
    WAIT_WHILE_STOPPED("utimens", path);
    (void)file;
    char real[PATH_MAX];
    real_path(real, path);
    return utimensat(AT_FDCWD, real, times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int ls_access(const char* path, int mode)
{
    WAIT_WHILE_STOPPED("access", path);
    char real[PATH_MAX];
    real_path(real, path);
    return access(real, mode) == 0 ? 0 : -errno;
}

static int ls_statfs(const char* path, struct statvfs* info)
{
    WAIT_WHILE_STOPPED("statfs", path);
    (void)path;
    if (statvfs(backing, info) != 0)
        return -errno;
    if (limit_bytes >= 0) {
        pthread_mutex_lock(&lock);
        const long long free_bytes = limit_bytes > used_bytes ? limit_bytes - used_bytes : 0;
        pthread_mutex_unlock(&lock);
        info->f_blocks = (fsblkcnt_t)(limit_bytes / (long long)info->f_frsize);
        info->f_bfree = info->f_bavail = (fsblkcnt_t)(free_bytes / (long long)info->f_frsize);
    }
    return 0;
}

static const struct fuse_operations operations = {
    .getattr = ls_getattr,
    .readdir = ls_readdir,
    .open = ls_open,
    .create = ls_create,
    .read = ls_read,
    .write = ls_write,
    .truncate = ls_truncate,
    .fallocate = ls_fallocate,
    .release = ls_release,
    .fsync = ls_fsync,
    .unlink = ls_unlink,
    .rename = ls_rename,
    .mkdir = ls_mkdir,
    .rmdir = ls_rmdir,
    .chmod = ls_chmod,
    .chown = ls_chown,
    .utimens = ls_utimens,
    .access = ls_access,
    .statfs = ls_statfs,
};

int main(int argc, char** argv)
{
    if (argc < 3 || !realpath(argv[1], backing)) {
        fprintf(stderr, "usage: lateshare <folder> <mount point> [--control <file>] [--limit <bytes>] [--log <file>]\n");
        return 2;
    }
    static char control_path[PATH_MAX];
    for (int i = 3; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--control")) {
            // Absolute: the file system's threads do not run in the caller's folder.
            if (argv[i + 1][0] == '/')
                control_file = argv[i + 1];
            else if (getcwd(control_path, sizeof control_path)) {
                strncat(control_path, "/", sizeof control_path - strlen(control_path) - 1);
                strncat(control_path, argv[i + 1], sizeof control_path - strlen(control_path) - 1);
                control_file = control_path;
            }
        }
        else if (!strcmp(argv[i], "--limit"))
            limit_bytes = atoll(argv[i + 1]);
        else if (!strcmp(argv[i], "--log"))
            log_file = fopen(argv[i + 1], "a");
        else {
            fprintf(stderr, "lateshare: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (limit_bytes >= 0)
        used_bytes = folder_bytes(backing);
    // In the foreground, one thread per request: a held read holds only its own.
    // Named after the folder it shows, as a disk is after its device: the mount counts as a fixed drive.
    char options[PATH_MAX + 64];
    snprintf(options, sizeof options, "fsname=%s,subtype=lateshare,default_permissions", backing);
    char* fuse_argv[] = {argv[0], argv[2], "-f", "-o", options, NULL};
    return fuse_main(5, fuse_argv, &operations, NULL);
}
