// Whole-file helpers: a file moves between disk and memory in one go (the
// loads in file_load.cpp, the save in file_save.cpp).
// A file that cannot be opened, read or written prints "File error [name]"
// on standard output.
#pragma once

#include <cstdio>

namespace File {

// Opens fname for reading ("rb") or reading and update ("rb+") when it is a
// regular file; null, with no message, for anything else (a directory, a
// named pipe, a device) and for a file that cannot be opened.  Nothing of
// that is waited for: a name that turns into something else between the
// look and the open is opened without blocking, seen for what it is and
// closed again.
FILE* file_OpenRegular(const char* fname, const char* mode);

// Writes lenBuf bytes as the whole of fname; true when every byte reached
// the disk.  Symbolic links are followed, as many as the kernel follows and
// only those it would follow (its protection of links in sticky folders
// that all may write, counted on unless its setting reads 0), so that the
// file a link names is saved and the link stays a link.  A name that is not a regular file is refused from its
// look, before any open, and so is a file that cannot be written.  The
// bytes go to a new file beside the old one, which takes the old one's
// owner, group, extended attributes and permission bits and then its
// place, once complete; the directory is synced after.  Where a new file
// cannot keep the file what it was (a file of several names, an owner,
// group or attribute the user cannot give, a rename refused, a directory
// that is append-only, immutable or cannot be read to be synced) or cannot
// be made (a directory that takes none, no inode left), the file is written
// over instead, once the size limit and the room on the disk allow its
// whole new length.  A failure leaves the old file as it was, except for a
// fault part way through writing over it (some bytes new, the old length),
// a failed sync of the file written over (the new bytes, the new length)
// and a failed sync of the directory once the new file is in place.
bool file_Save(const char* fname, char* pBuf, int lenBuf);

// The causes of a failed load, each with the words that say it of the file
// after its name ("qelt.bin is missing"): the one list that LoadFault and
// the memory image's causes are made from, in this order.
#define FILE_LOAD_FAULTS(X)                                                   \
    /* no such file (a link to nothing among them) */                         \
    X(MISSING, "is missing")                                                  \
    /* a directory, a named pipe, a device... */                              \
    X(NOT_REGULAR, "is not a regular file")                                   \
    /* it cannot be opened in the load's mode, looked at once open, or read */ \
    X(UNREADABLE, "cannot be read")                                           \
    /* opened, but seeking to its end gives no size */                        \
    X(NO_SIZE, "has no size: seeking to its end fails")                       \
    /* not smaller than the buffer, or larger than an int length holds */     \
    X(TOO_LARGE, "is too large")                                              \
    /* no memory to open it or to read it into */                             \
    X(NO_MEMORY, "cannot be read: no memory is left for it")                  \
    /* it ends before the size it gave */                                     \
    X(SHORT, "came up short: fewer bytes could be read than its size")        \
    /* it gave a size of 0 and reads on past it (a file of /proc) */          \
    X(PAST_SIZE, "reads on past the size it gives")

// Why a load failed, as the load itself met it.
enum class LoadFault {
    NONE,  // loaded whole
#define FILE_LOAD_FAULT_NAME(name, words) name,
    FILE_LOAD_FAULTS(FILE_LOAD_FAULT_NAME)
#undef FILE_LOAD_FAULT_NAME
};

// The words of the list for fault; "" for NONE.
const char* file_LoadFaultWords(LoadFault fault);

// The one message of the helpers, for a file that cannot be opened, read
// or written: "File error [name]" on standard output.
void file_Error(const char* fname);

// Reads a file strictly smaller than lenBuf into pBuf; its size goes to
// *pLen.  The bytes loaded are those of the size the file gave at its
// open, however it grows meanwhile (another program appending to it).  A
// read that comes up short of that size or that fails fails, with the
// "File error" line; so does a file that gave a size of 0 and reads on
// past it (a file of /proc).  A file too large for the buffer is refused
// without the line, and so is one there is no memory to read into.  On
// failure *pLen and the buffer are untouched.  Where fault is given, it
// is told why (NONE on success).  file_Load opens for update ("rb+"), so a
// file that could not be written back is refused; file_LoadReadOnly only
// reads ("rb").
bool file_Load(const char* fname, char* pBuf, int lenBuf, int* pLen, LoadFault* fault = nullptr);
bool file_LoadReadOnly(const char* fname, char* pBuf, int lenBuf, int* pLen, LoadFault* fault = nullptr);

// Reads a whole file into a new malloc'd buffer ("rb"), at least one byte
// long even for an empty file; the caller frees it.  A file that does not
// read as its size, or whose size an int cannot hold, fails as above, with
// the "File error" line; no memory for it fails without one, as above.  On failure
// the outputs are untouched; fault as above.
bool file_malloc_Load(const char* fname, char** ppBuf, int* pLen, LoadFault* fault = nullptr);

}  // namespace File
