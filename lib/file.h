// Whole-file helpers: a file moves between disk and memory in one go.
// A file that cannot be opened prints "File error [name]" on standard output.
#pragma once

#include <cstdio>

namespace File {

// Opens fname for reading ("rb") or reading and update ("rb+") when it is a
// regular file; null, with no message, for anything else (a directory, a
// named pipe, a device) and for a file that cannot be opened.  Nothing
// else is opened at all, so nothing blocks.
FILE* file_OpenRegular(const char* fname, const char* mode);

// Writes lenBuf bytes; true when the file could be opened ("wb").
bool file_Save(const char* fname, char* pBuf, int lenBuf);

// Reads a file strictly smaller than lenBuf into pBuf ("rb+"); its size goes
// to *pLen.  On failure *pLen and the buffer are untouched.
bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen);

// Reads a whole file into a new malloc'd buffer ("rb"), at least one byte
// long even for an empty file; the caller frees it.  On failure the outputs
// are untouched.
bool file_malloc_Load(const char* fname, char** ppBuf, int* pLen);

}  // namespace File
