#include "file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

}  // namespace

FILE* file_OpenRegular(const char* fname, const char* mode) {
    // A named pipe would block the open until a writer came, a device may
    // never end: only a regular file is opened at all.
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
    FILE* fp = std::fopen(fname, "wb");
    if (!fp) {
        file_Error(fname);
        return false;
    }
    size_t wrote = std::fwrite(pBuf, 1, size_t(lenBuf), fp);  // short writes go unreported
    (void)wrote;
    std::fclose(fp);
    return true;
}

bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen) {
    FILE* fp = file_OpenToRead(fname, "rb+");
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
