#include "file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace File {

namespace {

FILE* file_Open(const char* fname, const char* mode) {
    FILE* fp = std::fopen(fname, mode);
    if (!fp) std::printf("File error [%s]\n", fname);
    return fp;
}

// Size of an open stream by seeking to its end, or -1 when the stream has
// no usable size (a directory or a pipe reports none; a file beyond INT_MAX
// does not fit the int lengths of the callers).
int file_Size(FILE* fp) {
    if (std::fseek(fp, 0, SEEK_END) != 0) return -1;
    long flen = std::ftell(fp);
    if (flen < 0 || flen > INT_MAX) return -1;
    if (std::fseek(fp, 0, SEEK_SET) != 0) return -1;
    return int(flen);
}

}  // namespace

bool file_Save(const char* fname, char* pBuf, int lenBuf) {
    FILE* fp = file_Open(fname, "wb");
    if (!fp) return false;
    size_t wrote = std::fwrite(pBuf, 1, size_t(lenBuf), fp);  // short writes go unreported
    (void)wrote;
    std::fclose(fp);
    return true;
}

bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen) {
    FILE* fp = file_Open(fname, "rb+");
    if (!fp) return false;
    int flen = file_Size(fp);
    if (flen < 0 || flen >= lenBuf) {
        std::fclose(fp);
        return false;
    }
    size_t got = std::fread(pBuf, 1, size_t(flen), fp);  // short reads go unreported
    (void)got;
    std::fclose(fp);
    *pLen = flen;
    return true;
}

bool file_malloc_Load(const char* fname, char** ppBuf, int* pLen) {
    FILE* fp = file_Open(fname, "rb");
    if (!fp) return false;
    int flen = file_Size(fp);
    // One byte more than nothing, so an empty file still gets a buffer.
    char* buf = flen < 0 ? nullptr : static_cast<char*>(std::malloc(flen > 0 ? size_t(flen) : 1));
    if (!buf) {
        std::fclose(fp);
        return false;
    }
    size_t got = std::fread(buf, 1, size_t(flen), fp);
    (void)got;
    std::fclose(fp);
    *ppBuf = buf;
    *pLen = flen;
    return true;
}

}  // namespace File
