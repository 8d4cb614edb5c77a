#include "x1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file.h"
#include "world.h"

bool x1_half;
int a;
uint32_t cl;

unsigned char MEM[0x10000];
unsigned char IO[0x10000];

int tblAdr[256];
int* sp = tblAdr;
int cnt_sp;
int tblSP[256];
int* SP = tblSP;
int cntSP;
int maxSP;
bool flgTrace;

// ---------------------------------------------------------------------------
// Trace and stops

void x1_trace(const char* str) { std::printf("%2d)%2d)%s\n", cnt_sp, cntSP, str); }

void x1_trace_gosub(int line) { std::printf("st.gos.%d) %d %d\n", line, cnt_sp, cntSP); }

void x1_trace_gosub_end(int line, const int* saved) {
    char same = (cnt_sp == saved[0] && cntSP == saved[1]) ? '-' : 'X';
    std::printf("en.gos.%d) %d %d %c\n", line, cnt_sp, cntSP, same);
}

void tron() { flgTrace = true; }
void troff() { flgTrace = false; }

void decSP(int line) {
    if (--cntSP < 0) {
        std::printf("SP ERROR DEC %d max =%d", line, maxSP);
        std::exit(1);
    }
}

void incSP(int line) {
    if (++cntSP > maxSP) maxSP = cntSP;
    if (cntSP > 255) {
        std::printf("SP ERROR INC %d max =%d", line, maxSP);
        std::exit(1);
    }
}

void x1_stop(const char* what, int depth, int line, const char* file) {
    const char* name = std::strrchr(file, '/');
    std::printf("stop at %s %d in %d at %s\n", what, depth, line, name ? name + 1 : file);
    std::exit(1);
}

void x1_exit_silent() { std::exit(1); }

// ---------------------------------------------------------------------------
// Random source of LD A,R: a 15-bit linear congruential generator of the
// main thread, the classic runtime's constants, seeded once with 1.

namespace {
uint32_t g_randState = 1;
int g_randNext[64];   // values queued by x1_SetNextRandom
int g_randCount;
int g_randPos;
}  // namespace

int x1_rand() {
    if (g_randPos < g_randCount) return g_randNext[g_randPos++];
    g_randState = g_randState * 214013u + 2531011u;
    return int((g_randState >> 16) & 0x7FFF);
}

void x1_srand(uint32_t seed) { g_randState = seed; }

void x1_SetNextRandom(const int* values, int count) {
    if (count < 0) count = 0;
    if (count > 64) count = 64;
    for (int i = 0; i < count; ++i) g_randNext[i] = values[i];
    g_randCount = count;
    g_randPos = 0;
}

// ---------------------------------------------------------------------------
// Start-up

namespace {

constexpr const char* kImageName = "qelt.bin";

// Loads the image into its room, its length into *pLen; the cause of a
// failure is the one the load met.
X1_IMAGE x1_LoadImage(int* pLen) {
    File::LoadFault fault = File::LoadFault::NONE;
    // Read only: the image is never written back, and may be read-only.
    if (File::file_LoadReadOnly(kImageName, reinterpret_cast<char*>(&MEM[IMG_BASE]), IMG_ROOM, pLen, &fault))
        return *pLen > 0 ? X1_IMAGE_LOADED : X1_IMAGE_EMPTY;
    // Both lists are the load's causes in their order, after the one for
    // success.
    return X1_IMAGE(int(fault));
}

}  // namespace

X1_IMAGE InitX1(int* pLen) {
    std::memset(IO, 0, sizeof IO);
    std::memset(MEM, 0, sizeof MEM);
    std::memset(tblAdr, 0, sizeof tblAdr);
    std::memset(tblSP, 0, sizeof tblSP);
    A = B = C = D = E = H = L = 0;
    _A = _B = _C = _D = _E = _H = _L = 0;
    XH = XL = YH = YL = 0;
    a = 0;
    sp = tblAdr;
    SP = tblSP;
    std::memset(reg, 0, sizeof reg);
    F = (unsigned char)(F & ~(FLAG_Z | FLAG_C));
    int len = 0;
    X1_IMAGE image = x1_LoadImage(&len);
    if (pLen) *pLen = len;
    return image;
}

const char* x1_ImageFault(X1_IMAGE image) {
    static_assert(IMG_ROOM == 16384, "the words name the room");
    switch (image) {
        case X1_IMAGE_LOADED: return "is loaded";
        case X1_IMAGE_EMPTY: return "is empty";
        case X1_IMAGE_TOO_LARGE: return "is too large: it must be smaller than 16384 bytes";
        default: break;
    }
    if (image > X1_IMAGE_LOADED && image < X1_IMAGE_EMPTY) return File::file_LoadFaultWords(File::LoadFault(image));
    return "cannot be loaded";
}
