// Whole-file helpers: a file moves between disk and memory in one go.
// A file that cannot be opened prints "File error [name]" on standard output.
#pragma once

namespace File {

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
