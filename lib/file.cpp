#include "file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace File {

namespace {

// The one message of the helpers: the file cannot be opened or read.
void file_Error(const char* fname) { std::printf("File error [%s]\n", fname); }

// Opens a regular file for the loads; anything else is an error like a
// missing file.
FILE* file_OpenToRead(const char* fname, const char* mode) {
    FILE* fp = file_OpenRegular(fname, mode);
    if (!fp) file_Error(fname);
    return fp;
}

// Size of an open stream by seeking to its end, or -1 when it has none.
long long file_Size(FILE* fp) {
    if (std::fseek(fp, 0, SEEK_END) != 0) return -1;
    long flen = std::ftell(fp);
    if (flen < 0) return -1;
    if (std::fseek(fp, 0, SEEK_SET) != 0) return -1;
    return flen;
}

// Reads a file strictly smaller than lenBuf into pBuf, opened in mode.
bool file_LoadInto(const char* fname, const char* mode, char* pBuf, int lenBuf, int* pLen) {
    FILE* fp = file_OpenToRead(fname, mode);
    if (!fp) return false;
    long long flen = file_Size(fp);
    if (flen < 0) {
        // Opened but not readable as a file: said like a file that is missing.
        std::fclose(fp);
        file_Error(fname);
        return false;
    }
    if (flen >= lenBuf) {  // too large for the buffer: refused without a message
        std::fclose(fp);
        return false;
    }
    size_t got = std::fread(pBuf, 1, size_t(flen), fp);  // short reads go unreported
    (void)got;
    std::fclose(fp);
    *pLen = int(flen);
    return true;
}

// The file that fname stands for once its symbolic links are followed, so
// that a save through a link replaces the file it names and leaves the link
// a link.  False for a loop of links or one too long to follow.
bool file_FollowLinks(const char* fname, std::string* path) {
    *path = fname;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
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
    return false;
}

// An existing name is saved over only when it is a regular file that may be
// written.  The open does not block (a named pipe with no reader refuses
// it) and truncates nothing.
bool file_CanWrite(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

// Writes every byte, through short writes.
bool file_WriteAll(int fd, const char* p, int len) {
    size_t left = size_t(len);
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Writes the bytes to a new file in path's directory and, once all of them
// are on disk, renames it over path; the saved file keeps the old one's
// owner, where it may, and its permission bits (old is null for a new file,
// which gets the usual mode under the umask).  1 when saved, 0 when it
// failed (the new file is removed, the old one untouched), -1 when no file
// could be made in that directory.
int file_SaveBeside(const std::string& path, const struct stat* old, const char* pBuf, int lenBuf) {
    size_t slash = path.rfind('/');
    std::string tmp = path;
    tmp.insert(slash == std::string::npos ? 0 : slash + 1, ".");
    size_t stem = tmp.size();
    int fd = -1;
    for (int i = 0; fd < 0 && i < 100; ++i) {
        char tail[40];
        std::snprintf(tail, sizeof tail, ".%ld-%d~", long(getpid()), i);
        tmp.replace(stem, std::string::npos, tail);
        fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    bool ok = true;
    if (old) {
        // The old owner and group where the user may give them (root may,
        // or a member of the group); otherwise the file is the user's, as
        // any file he makes.  The bits come after, as a change of owner
        // clears the set-id bits.
        bool given = fchown(fd, old->st_uid, old->st_gid) == 0 || fchown(fd, uid_t(-1), old->st_gid) == 0;
        (void)given;
        ok = fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && file_WriteAll(fd, pBuf, lenBuf) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok ? 1 : 0;
}

// Writes over the file itself, every result checked: the old bytes are
// kept beyond what was written, up to the truncation at the end.
bool file_SaveInPlace(const std::string& path, const char* pBuf, int lenBuf) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && file_WriteAll(fd, pBuf, lenBuf) &&
              ftruncate(fd, lenBuf) == 0 && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

}  // namespace

FILE* file_OpenRegular(const char* fname, const char* mode) {
    // A named pipe would block the open until a writer came, a device may
    // never end: only a regular file is opened for good.
    struct stat st;
    if (!fname || stat(fname, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    bool update = std::strcmp(mode, "rb+") == 0;
    // Opened without blocking and looked at once more, in case the name now
    // stands for something else.
    int fd = open(fname, (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* fp = fdopen(fd, mode);
    if (!fp) close(fd);
    return fp;
}

bool file_Save(const char* fname, char* pBuf, int lenBuf) {
    std::string path;
    bool ok = fname && lenBuf >= 0 && file_FollowLinks(fname, &path);
    struct stat st;
    bool exists = false;
    if (ok) {
        if (stat(path.c_str(), &st) == 0) {
            exists = true;
            ok = file_CanWrite(path);
        } else {
            ok = errno == ENOENT;  // a new file; its directory must exist
        }
    }
    if (ok) {
        // A file of several names is written through, so that every name
        // keeps seeing it; so is one in a directory that takes no new file.
        int beside = exists && st.st_nlink > 1 ? -1 : file_SaveBeside(path, exists ? &st : nullptr, pBuf, lenBuf);
        ok = beside > 0 || (beside < 0 && file_SaveInPlace(path, pBuf, lenBuf));
    }
    if (!ok) file_Error(fname ? fname : "");
    return ok;
}

bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen) {
    return file_LoadInto(fname, "rb+", pBuf, lenBuf, pLen);
}

bool file_LoadReadOnly(const char* fname, char* pBuf, int lenBuf, int* pLen) {
    return file_LoadInto(fname, "rb", pBuf, lenBuf, pLen);
}

bool file_malloc_Load(const char* fname, char** ppBuf, int* pLen) {
    FILE* fp = file_OpenToRead(fname, "rb");
    if (!fp) return false;
    long long flen = file_Size(fp);
    if (flen < 0 || flen > INT_MAX) {
        // No size to read, or one the int length cannot hold: nothing can be
        // loaded, and the user is told so as for a missing file.
        std::fclose(fp);
        file_Error(fname);
        return false;
    }
    // One byte more than nothing, so an empty file still gets a buffer.
    char* buf = static_cast<char*>(std::malloc(flen > 0 ? size_t(flen) : 1));
    if (!buf) {
        std::fclose(fp);
        return false;
    }
    size_t got = std::fread(buf, 1, size_t(flen), fp);
    (void)got;
    std::fclose(fp);
    *ppBuf = buf;
    *pLen = int(flen);
    return true;
}

}  // namespace File
