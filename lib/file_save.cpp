// The save: a whole file from memory to the disk, in one go.
#include "file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace File {

namespace {

// As many symbolic links as the kernel follows in one name.
constexpr int kMaxLinks = 40;

// The directory of a path, as a path.
std::string file_Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the kernel follows a link in a sticky directory that all may
// write only for the link's owner and the directory's (fs.protected_symlinks).
// Taken as on unless the setting reads 0: the kernel applies it whether or
// not this process can read it (no /proc, a file it may not read).
bool file_LinksProtected() {
    int fd = open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    char setting = 0;
    bool off = fd >= 0 && read(fd, &setting, 1) == 1 && setting == '0';
    if (fd >= 0) close(fd);
    return !off;
}

// Whether the kernel would follow the link at path, of the look st, for
// this user: its protection of links in shared directories, applied here
// since the save follows the last link of a name itself.
bool file_MayFollow(const std::string& path, const struct stat& st, bool protect) {
    if (!protect || st.st_uid == geteuid()) return true;
    struct stat folder;
    if (stat(file_Folder(path).c_str(), &folder) != 0) return false;
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == st.st_uid;
}

// The file that fname stands for once its symbolic links are followed, so
// that a save through a link replaces the file it names and leaves the link
// a link.  False for a loop of links, a chain longer than the kernel
// follows, or a link the kernel would refuse to follow.
bool file_FollowLinks(const char* fname, std::string* path) {
    *path = fname;
    bool protect = false;
    for (int followed = 0;; ++followed) {
        struct stat st;
        if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (followed == 0) protect = file_LinksProtected();  // read once a link is met
        if (followed == kMaxLinks || !file_MayFollow(*path, st, protect)) return false;
        char target[PATH_MAX];
        ssize_t n = readlink(path->c_str(), target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target) return false;
        target[n] = 0;
        size_t slash = path->rfind('/');
        if (target[0] == '/' || slash == std::string::npos) {
            *path = target;
        } else {
            // A relative link is read from the link's own directory.
            path->erase(slash + 1);
            *path += target;
        }
    }
}

// Fills *out by a call that tells the size it needs when given none, as
// the extended-attribute calls do; asks again when the size grew between.
template <typename Call>
bool file_Fetch(std::string* out, Call call) {
    for (;;) {
        ssize_t n = call(nullptr, 0);
        if (n < 0) return false;
        out->resize(size_t(n));
        if (n == 0) return true;
        n = call(&(*out)[0], out->size());
        if (n >= 0) {
            out->resize(size_t(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// The names of a file's extended attributes; false when they cannot be
// listed.
bool file_AttributeNames(int fd, std::vector<std::string>* names) {
    std::string list;
    names->clear();
    if (!file_Fetch(&list, [fd](char* p, size_t n) { return flistxattr(fd, p, n); })) {
        return errno == ENOTSUP;  // a filesystem without them: there are none
    }
    // Each name ends in a zero byte.
    for (size_t i = 0; i < list.size(); i += names->back().size() + 1) names->push_back(&list[i]);
    return true;
}

// Gives the new file every extended attribute of the old one, an ACL among
// them, and drops those it got of its own (a folder's default ACL), so it
// carries what the old one carried; false when any of that cannot be done.
bool file_CopyAttributes(int from, int to) {
    std::vector<std::string> names, own;
    if (!file_AttributeNames(from, &names) || !file_AttributeNames(to, &own)) return false;
    for (const std::string& name : own) {
        if (std::find(names.begin(), names.end(), name) == names.end() && fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    for (const std::string& name : names) {
        std::string value;
        const char* n = name.c_str();
        if (!file_Fetch(&value, [from, n](char* p, size_t size) { return fgetxattr(from, n, p, size); }) ||
            fsetxattr(to, n, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Writes every byte from the start of the file, through short writes.
bool file_WriteAll(int fd, const char* p, int len) {
    size_t done = 0;
    while (done < size_t(len)) {
        ssize_t n = pwrite(fd, p + done, size_t(len) - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The file a save writes: its directory, open so that every name made in
// it is short whatever the length of the path, its name there, and the
// file already under that name.
struct Target {
    int dir = -1;      // the directory, open for reading, or only as a path
                       // when the user may not read it
    bool canSync = false;  // dir is open for reading, and so can be synced
    std::string name;  // the file's name in dir
    int fd = -1;       // the file under that name, open for writing; -1: none yet
    struct stat st {};  // that file, as opened
};

// What became of a save that wrote beside the old file.
enum class Beside {
    SAVED,     // the new file took the old one's place
    FAILED,    // it could not be written; it is removed, the old file untouched
    IN_PLACE,  // the new file could not be made, or could not be what the
               // old one was; it is removed: the file is written over instead
};

// Why a new file cannot be made in a directory: it takes none from this
// user, it has no room or inode left, or every name tried was taken.
bool file_NoNewFile(int err) {
    return err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT || err == EEXIST;
}

// Why a rename over the old file is refused while the file itself may be
// written: a sticky directory, a file that is a mount point, another
// filesystem.
bool file_RenameRefused(int err) { return err == EPERM || err == EACCES || err == EBUSY || err == EXDEV; }

// Whether the directory's names cannot change: it is append-only (a new
// file could be made but not renamed or removed) or immutable.
bool file_FolderFixed(int dir) {
    struct statx sx;
    return statx(dir, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &sx) == 0 &&
           (sx.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// Syncs a directory, so that a name given or changed in it is on disk.  A
// filesystem that cannot sync a directory at all says EINVAL: there nothing
// more can be done, and the save stands, as on a system without the call.
bool file_SyncFolder(int dir) { return fsync(dir) == 0 || errno == EINVAL; }

// Makes the new file in the target's directory, hidden and marked as the
// save's own: the name with this process's number and a count, or a short
// name where that would not fit.  Mode 0600 while it is written over an old
// file (its own bits come at the end), 0666 under the umask for a new name.
int file_CreateBeside(const Target& t, std::string* tmp) {
    long nameMax = fpathconf(t.dir, _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    for (int i = 0; i < 100; ++i) {
        char tail[48];
        std::snprintf(tail, sizeof tail, ".%ld-%d~", long(getpid()), i);
        *tmp = "." + t.name + tail;
        if (long(tmp->size()) > nameMax) {
            std::snprintf(tail, sizeof tail, ".qelt-%ld-%d~", long(getpid()), i);
            *tmp = tail;
        }
        int fd = openat(t.dir, tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, t.fd >= 0 ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the bytes to a new file in the target's directory and, once all
// of them are on disk, renames it over the name and syncs the directory, so
// that the rename is on disk too.  Over an old file, the new one takes its
// owner and group, its extended attributes and last its permission bits,
// set-id bits among them (a write clears those); where any of that cannot
// be had, the rename is refused, the directory cannot be synced (the user
// may not read it) or its names cannot change, the file is written in place
// instead.  A failure of
// the directory's sync is a failure, though the new file has its place.
Beside file_SaveBeside(const Target& t, const char* pBuf, int lenBuf) {
    if (!t.canSync || file_FolderFixed(t.dir)) return Beside::IN_PLACE;
    std::string tmp;
    int fd = file_CreateBeside(t, &tmp);
    if (fd < 0) return file_NoNewFile(errno) ? Beside::IN_PLACE : Beside::FAILED;
    const struct stat* old = t.fd >= 0 ? &t.st : nullptr;
    Beside got = Beside::SAVED;
    struct stat st;
    if (old && (fstat(fd, &st) != 0 || st.st_uid != old->st_uid || st.st_gid != old->st_gid) &&
        fchown(fd, old->st_uid, old->st_gid) != 0)
        got = Beside::IN_PLACE;  // the user may not give it the old owner and group
    if (got == Beside::SAVED && !file_WriteAll(fd, pBuf, lenBuf)) got = Beside::FAILED;
    if (got == Beside::SAVED && old &&
        (!file_CopyAttributes(t.fd, fd) || fchmod(fd, old->st_mode & 07777) != 0 || fstat(fd, &st) != 0 ||
         (st.st_mode & 07777) != (old->st_mode & 07777)))
        got = Beside::IN_PLACE;
    if (got == Beside::SAVED && fsync(fd) != 0) got = Beside::FAILED;
    if (close(fd) != 0 && got == Beside::SAVED) got = Beside::FAILED;
    if (got == Beside::SAVED) {
        if (renameat(t.dir, tmp.c_str(), t.dir, t.name.c_str()) == 0)
            return file_SyncFolder(t.dir) ? Beside::SAVED : Beside::FAILED;
        got = file_RenameRefused(errno) ? Beside::IN_PLACE : Beside::FAILED;
    }
    unlinkat(t.dir, tmp.c_str(), 0);
    return got;
}

// Whether the process may write a file of len bytes.  Checked before any
// write, so that a save over the limit fails before it touches the old
// file, and without the signal that a write past the limit raises.
bool file_FitsSizeLimit(long long len) {
    struct rlimit lim;
    return getrlimit(RLIMIT_FSIZE, &lim) == 0 && (lim.rlim_cur == RLIM_INFINITY || rlim_t(len) <= lim.rlim_cur);
}

// A stretch [from, to) of a file that has no blocks on the disk.
struct Hole {
    off_t from, to;
};

// The holes of a file below end, as lseek finds them (it needs no read);
// none where the filesystem cannot tell, as it then calls all of it data.
std::vector<Hole> file_Holes(int fd, off_t end) {
    std::vector<Hole> holes;
    for (off_t at = 0; at < end;) {
        off_t from = lseek(fd, at, SEEK_HOLE);
        if (from < 0 || from >= end) break;
        off_t to = lseek(fd, from, SEEK_DATA);
        if (to < 0 || to > end) to = end;  // a hole to the end of the file
        if (to <= from) break;
        holes.push_back({from, to});
        at = to;
    }
    return holes;
}

// Sets the length of a file, through interruptions.
bool file_Truncate(int fd, off_t len) {
    int got;
    while ((got = ftruncate(fd, len)) != 0 && errno == EINTR) {
    }
    return got == 0;
}

// Writes a zero byte into each block of [from, to), which takes the block
// its room on the disk and leaves a hole's bytes reading as they did.
bool file_ZeroBlocks(int fd, off_t from, off_t to, off_t block) {
    for (off_t at = from; at < to; at = (at / block + 1) * block) {
        ssize_t n;
        while ((n = pwrite(fd, "", 1, at)) < 0 && errno == EINTR) {
        }
        if (n != 1) return false;
    }
    return true;
}

// Makes room on the disk for the first len bytes of a file of oldLen bytes
// whose holes below len are those given, before a byte is written.  The
// filesystem's own reservation where it has one.  Where it has none (ext2,
// ext3, ext4 files without extents, many network and user-space
// filesystems), a zero byte in each block of those holes and past the old
// end: the C library would find the holes by reading each block, which a
// descriptor open for writing only cannot.
bool file_Reserve(int fd, off_t oldLen, off_t len, const std::vector<Hole>& holes) {
    int got;
    while ((got = fallocate(fd, 0, 0, len)) != 0 && errno == EINTR) {
    }
    if (got == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
    // A step no larger than a block; a network filesystem may say a far
    // larger one than its disk has.
    struct statvfs vs;
    off_t block = fstatvfs(fd, &vs) == 0 && vs.f_bsize > 0 ? std::min(off_t(vs.f_bsize), off_t(4096)) : 512;
    for (const Hole& h : holes) {
        if (!file_ZeroBlocks(fd, h.from, h.to, block)) return false;
    }
    return file_ZeroBlocks(fd, oldLen, len, block);
}

// Gives a file that a save failed to write over its old length and its
// holes below it, where the filesystem can: the room a reservation took
// there goes back, and whatever came into a hole goes, as a hole reads as
// zeros.  A hole to the old end goes by cutting the file at its start and
// lengthening it again, which gives back the blocks of the file's map too
// (a punch keeps those on ext2 and ext3), unless the size limit would
// refuse the old length; any other is punched out.
void file_GiveBack(int fd, off_t oldLen, const std::vector<Hole>& holes) {
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > oldLen) (void)file_Truncate(fd, oldLen);
    for (const Hole& h : holes) {
        if (h.to == oldLen && file_FitsSizeLimit(oldLen) && file_Truncate(fd, h.from) && file_Truncate(fd, oldLen))
            continue;
        (void)fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, h.from, h.to - h.from);
    }
}

// Writes over the file itself (a new name is made here, and its directory
// synced where it can be), every result checked.  The room for the whole
// new length is made before the first byte is written, holes of a sparse
// file among it (where the filesystem cannot make it itself, those lseek
// finds), so that a save that cannot be whole fails with the old file as
// it was.  A failure after
// that gives the file back its old length and its holes (the room made
// may have filled them and lengthened it), and the permission bits a write
// cleared come back where the user may set them, whatever the result.  A
// failed sync of the file leaves the new bytes, and fails the save.
bool file_SaveInPlace(Target* pt, const char* pBuf, int lenBuf) {
    const Target& t = *pt;
    bool made = t.fd < 0;
    int fd = made ? openat(t.dir, t.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666) : t.fd;
    pt->fd = -1;  // closed here
    if (fd < 0) return false;
    off_t oldLen = made ? 0 : t.st.st_size;
    std::vector<Hole> holes = file_Holes(fd, std::min(oldLen, off_t(lenBuf)));
    bool ok = (lenBuf == 0 || file_Reserve(fd, oldLen, lenBuf, holes)) && file_WriteAll(fd, pBuf, lenBuf) &&
              file_Truncate(fd, lenBuf);
    if (!ok && !made) file_GiveBack(fd, oldLen, holes);
    struct stat st;
    if (!made && fstat(fd, &st) == 0 && st.st_mode != t.st.st_mode) {
        (void)!fchmod(fd, t.st.st_mode & 07777);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && made && t.canSync) ok = file_SyncFolder(t.dir);
    if (!ok && made) unlinkat(t.dir, t.name.c_str(), 0);
    return ok;
}

// How many times the name is looked at again when it stands for another
// regular file by the time it is opened, as another save put its own in
// place between.
constexpr int kLooks = 5;

// Opens the directory of the file that fname stands for and the regular
// file there, if any.  Anything else under that name (a directory, a
// named pipe, a device) is refused from its look, before any open.
bool file_OpenTarget(const char* fname, Target* t) {
    std::string path;
    if (!file_FollowLinks(fname, &path)) return false;
    size_t slash = path.rfind('/');
    t->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (t->name.empty()) return false;
    std::string dir = file_Folder(path);
    t->dir = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    t->canSync = t->dir >= 0;
    if (!t->canSync && errno == EACCES) t->dir = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (t->dir < 0) return false;
    for (int look = 1;; ++look) {
        struct stat st;
        if (fstatat(t->dir, t->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
        if (!S_ISREG(st.st_mode)) return false;
        // A name that has changed since the look is not taken, and nothing
        // waits.
        t->fd = openat(t->dir, t->name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (t->fd < 0) return false;
        if (fstat(t->fd, &t->st) != 0 || !S_ISREG(t->st.st_mode)) return false;
        if (t->st.st_dev == st.st_dev && t->st.st_ino == st.st_ino) break;
        if (look == kLooks) return false;
        close(t->fd);
        t->fd = -1;
    }
    int flags = fcntl(t->fd, F_GETFL);
    return flags >= 0 && fcntl(t->fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

bool file_Save(const char* fname, char* pBuf, int lenBuf) {
    Target t;
    bool ok = fname && lenBuf >= 0 && file_FitsSizeLimit(lenBuf) && file_OpenTarget(fname, &t);
    if (ok) {
        // A file of several names is written over, so that every name keeps
        // seeing it.
        Beside beside = t.fd >= 0 && t.st.st_nlink > 1 ? Beside::IN_PLACE : file_SaveBeside(t, pBuf, lenBuf);
        ok = beside == Beside::SAVED || (beside == Beside::IN_PLACE && file_SaveInPlace(&t, pBuf, lenBuf));
    }
    if (t.fd >= 0) close(t.fd);
    if (t.dir >= 0) close(t.dir);
    if (!ok) file_Error(fname ? fname : "");
    return ok;
}

}  // namespace File
