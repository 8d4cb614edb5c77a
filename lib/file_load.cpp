// The loads: a whole file from the disk into memory, in one go.
#include "file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace File {

namespace {

const char* const kFaultWords[] = {
    "",  // NONE
#define FILE_LOAD_FAULT_WORDS(name, words) words,
    FILE_LOAD_FAULTS(FILE_LOAD_FAULT_WORDS)
#undef FILE_LOAD_FAULT_WORDS
};

// Gives a load's outcome to its caller, where he asked for it.
bool file_Outcome(LoadFault* fault, LoadFault got) {
    if (fault) *fault = got;
    return got == LoadFault::NONE;
}

// The cause of a failed call on the file, from its errno.
LoadFault file_CallFault(int err) {
    return err == ENOENT ? LoadFault::MISSING : err == ENOMEM ? LoadFault::NO_MEMORY : LoadFault::UNREADABLE;
}

// Opens fname for update or only to read when it is a regular file, its
// look once open in *st; -1 with the cause in *fault otherwise.
int file_OpenRegularFd(const char* fname, bool update, struct stat* st, LoadFault* fault) {
    // A named pipe would block the open until a writer came, a device may
    // never end: only a regular file is opened for good.
    if (!fname) {
        *fault = LoadFault::MISSING;
        return -1;
    }
    if (stat(fname, st) != 0) {
        *fault = file_CallFault(errno);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *fault = LoadFault::NOT_REGULAR;
        return -1;
    }
    // Opened without blocking and looked at once more, in case the name now
    // stands for something else.
    int fd = open(fname, (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *fault = file_CallFault(errno);
        return -1;
    }
    if (fstat(fd, st) != 0) {
        // A look that fails says nothing of the file's kind (a failing disk).
        *fault = file_CallFault(errno);
    } else if (!S_ISREG(st->st_mode)) {
        *fault = LoadFault::NOT_REGULAR;
    } else {
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
        *fault = file_CallFault(errno);
    }
    close(fd);
    return -1;
}

// Whether the file can seek to the end its size gives and back to its
// start, as the C library's seek to a regular file's end does; a file that
// cannot has no size to go by.
bool file_Seeks(int fd, off_t size) { return lseek(fd, size, SEEK_SET) == size && lseek(fd, 0, SEEK_SET) == 0; }

// Reads the size bytes the file gave at its open into buf.  Another program
// may append to it meanwhile: what it adds is not this load's, and is not
// looked at.  A read that ends before them (the file shrank, a sysfs file
// gives a page as its size and reads as a few bytes) or that fails is no
// whole file.  Only a size of 0 is looked past, as a file of /proc gives 0
// and reads as its text.
LoadFault file_ReadWhole(int fd, char* buf, long long size) {
    long long done = 0;
    while (done < size) {
        ssize_t n = read(fd, buf + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LoadFault::UNREADABLE;
        if (n == 0) return LoadFault::SHORT;
        done += n;
    }
    if (size > 0) return LoadFault::NONE;
    char more;
    ssize_t n;
    while ((n = read(fd, &more, 1)) < 0 && errno == EINTR) {
    }
    return n == 0 ? LoadFault::NONE : n > 0 ? LoadFault::PAST_SIZE : LoadFault::UNREADABLE;
}

// The reader all the loads share: opens fname, takes its size, refuses a
// size not below limit, reads the file whole into a new malloc'd buffer
// (*buf, at least one byte long; its bytes in *len) and closes it.  Each
// fault prints the "File error" line, but for a buffer that cannot be had
// and a size the caller's room refuses (sayTooLarge false): the file
// itself was fine.  A call on the file that fails for want of memory (the
// open, the look) is a file that cannot be opened, and says so.
LoadFault file_ReadNew(const char* fname, bool update, long long limit, bool sayTooLarge, char** buf,
                       long long* len) {
    LoadFault fault = LoadFault::NONE;
    struct stat st;
    int fd = file_OpenRegularFd(fname, update, &st, &fault);
    char* got = nullptr;
    bool noBuffer = false;  // the buffer could not be had
    long long size = fd >= 0 ? st.st_size : 0;
    if (fd < 0) {
        // the cause is the open's
    } else if (!file_Seeks(fd, st.st_size)) {
        fault = LoadFault::NO_SIZE;
    } else if (size >= limit) {
        fault = LoadFault::TOO_LARGE;
    } else if (!(got = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1)))) {
        fault = LoadFault::NO_MEMORY;
        noBuffer = true;
    } else {
        fault = file_ReadWhole(fd, got, size);
    }
    if (fd >= 0) close(fd);
    if (fault == LoadFault::NONE) {
        *buf = got;
        *len = size;
        return fault;
    }
    std::free(got);
    if (!noBuffer && (fault != LoadFault::TOO_LARGE || sayTooLarge))
        file_Error(fname ? fname : "");
    return fault;
}

// Reads a file strictly smaller than lenBuf into pBuf, for update or only
// to read.
LoadFault file_LoadInto(const char* fname, bool update, char* pBuf, int lenBuf, int* pLen) {
    // Read aside first, so that a read that fails part way leaves the
    // caller's buffer as it was.
    char* aside = nullptr;
    long long len = 0;
    LoadFault fault = file_ReadNew(fname, update, lenBuf, false, &aside, &len);
    if (fault == LoadFault::NONE) {
        std::memcpy(pBuf, aside, size_t(len));
        *pLen = int(len);
        std::free(aside);
    }
    return fault;
}

}  // namespace

const char* file_LoadFaultWords(LoadFault fault) {
    size_t i = size_t(fault);
    return i < std::size(kFaultWords) ? kFaultWords[i] : "";
}

void file_Error(const char* fname) { std::printf("File error [%s]\n", fname); }

FILE* file_OpenRegular(const char* fname, const char* mode) {
    LoadFault fault;
    struct stat st;
    int fd = file_OpenRegularFd(fname, std::strcmp(mode, "rb+") == 0, &st, &fault);
    FILE* fp = fd >= 0 ? fdopen(fd, mode) : nullptr;
    if (fd >= 0 && !fp) close(fd);
    return fp;
}

bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen, LoadFault* fault) {
    return file_Outcome(fault, file_LoadInto(fname, true, pBuf, lenBuf, pLen));
}

bool file_LoadReadOnly(const char* fname, char* pBuf, int lenBuf, int* pLen, LoadFault* fault) {
    return file_Outcome(fault, file_LoadInto(fname, false, pBuf, lenBuf, pLen));
}

bool file_malloc_Load(const char* fname, char** ppBuf, int* pLen, LoadFault* fault) {
    // A size the int length cannot hold is refused, and the user is told
    // so as for a missing file.
    char* buf = nullptr;
    long long len = 0;
    LoadFault got = file_ReadNew(fname, false, INT_MAX + 1LL, true, &buf, &len);
    if (got == LoadFault::NONE) {
        *ppBuf = buf;
        *pLen = int(len);
    }
    return file_Outcome(fault, got);
}

}  // namespace File
