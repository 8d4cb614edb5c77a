// The emulated X1: register file, flags, memory, I/O space, the call, return
// and push tables, and the statement groups the translated Z80 program is
// written in.  One instance of everything, in static storage, zero at start,
// touched by the main thread only.
//
// A translated instruction reads like a line of an assembler listing:
//
//     RMC426:
//         AT(C426) LD_r_n(H, 0x10);
//         AT(C428) CP_iIX(1);
//         AT(C42B) JR_NZ(RMC43C);
//
// `AT` traces the instruction's Z80 address; the family then applies its
// effect and adds its T-states, in that order.
#pragma once

#include <cstdint>
#include <cstring>

#include "file.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the register pairs are laid out low byte first");

// ---------------------------------------------------------------------------
// Register file

// Six arrays of four bytes; bytes 0-1 hold a pair, low register first, and
// bytes 2-3 are unused.  The storage is bytes, and every name is bound to
// it at compile time: a byte name is a constant reference to its array
// element, a pair name a constant view of bytes 0-1 (X1_PAIR).  So every
// register access is a plain access to static storage, with no pointer to
// load first, and no object is ever read through a type other than its own.
alignas(4) inline unsigned char raf[4];
alignas(4) inline unsigned char rbc[4];
alignas(4) inline unsigned char rde[4];
alignas(4) inline unsigned char rhl[4];
alignas(4) inline unsigned char rix[4];
alignas(4) inline unsigned char riy[4];

inline constexpr unsigned char& F = raf[0];   // flag byte, laid out as FLAG
inline constexpr unsigned char& A = raf[1];
inline constexpr unsigned char& C = rbc[0];
inline constexpr unsigned char& B = rbc[1];
inline constexpr unsigned char& E = rde[0];
inline constexpr unsigned char& D = rde[1];
inline constexpr unsigned char& L = rhl[0];
inline constexpr unsigned char& H = rhl[1];
inline constexpr unsigned char& XL = rix[0];  // start-up only
inline constexpr unsigned char& XH = rix[1];
inline constexpr unsigned char& YL = riy[0];
inline constexpr unsigned char& YH = riy[1];

// A register pair: bytes 0-1 of one array read and written as one unsigned
// 16-bit value.  The bytes move with memcpy, which the language defines for
// the bytes of any object, in host order (low byte first, asserted above);
// since each pair is a constant, every access compiles to one 16-bit load
// or store.  Reads convert to uint16_t; writes take a 16-bit value.
struct X1_PAIR {
    unsigned char* m_pReg;  // byte 0 of the array holding the pair

    constexpr explicit X1_PAIR(unsigned char* pReg) : m_pReg(pReg) {}
    // A copy would be a second view of the same bytes, not a saved value:
    // `auto s = HL;` must not compile.  A value is taken as uint16_t.
    X1_PAIR(const X1_PAIR&) = delete;
    X1_PAIR& operator=(const X1_PAIR&) = delete;

    operator uint16_t() const {
        uint16_t v;
        std::memcpy(&v, m_pReg, 2);
        return v;
    }
    const X1_PAIR& operator=(uint16_t v) const {
        std::memcpy(m_pReg, &v, 2);
        return *this;
    }
    const X1_PAIR& operator++() const { return *this = uint16_t(*this + 1); }
    const X1_PAIR& operator--() const { return *this = uint16_t(*this - 1); }
};

inline constexpr X1_PAIR AF{raf};
inline constexpr X1_PAIR BC{rbc};
inline constexpr X1_PAIR DE{rde};
inline constexpr X1_PAIR HL{rhl};
inline constexpr X1_PAIR IX{rix};
inline constexpr X1_PAIR IY{riy};

static_assert(&H == &rhl[1] && &L == &rhl[0] && HL.m_pReg == rhl,
              "register names are bound at compile time");

// Shadow registers: only indices 12-19 of `reg` hold anything.
enum { AFH, AFL, BCH, BCL, DEH, DEL, HLH, HLL, IXH, IXL, IYH, IYL,
       _AFH, _AFL, _BCH, _BCL, _DEH, _DEL, _HLH, _HLL, REG_MAX };
inline unsigned char reg[REG_MAX];
inline constexpr unsigned char& _A = reg[_AFH];
inline constexpr unsigned char& _F = reg[_AFL];  // never used by the game
inline constexpr unsigned char& _B = reg[_BCH];
inline constexpr unsigned char& _C = reg[_BCL];
inline constexpr unsigned char& _D = reg[_DEH];
inline constexpr unsigned char& _E = reg[_DEL];
inline constexpr unsigned char& _H = reg[_HLH];
inline constexpr unsigned char& _L = reg[_HLL];

// The layout of `F`.  Only Z and C are ever written or tested; the other
// bits keep their value.  `F` itself stays a plain byte (PUSH AF and POP AF
// move it whole), and the statement groups work on it through the masks.
struct FLAG {
    unsigned char f1 : 1;
    unsigned char Z : 1;   // zero
    unsigned char f3 : 1;
    unsigned char f4 : 1;
    unsigned char f5 : 1;
    unsigned char C : 1;   // carry / borrow
    unsigned char f7 : 1;
    unsigned char f8 : 1;
};
static_assert(sizeof(FLAG) == 1, "FLAG is one byte");
constexpr unsigned char FLAG_Z = 0x02;  // bit of FLAG::Z
constexpr unsigned char FLAG_C = 0x20;  // bit of FLAG::C

// `F` seen as FLAG, by value.
inline FLAG x1_flag() { FLAG f; std::memcpy(&f, &F, 1); return f; }

// Carry out of bit 3 of the last 8-bit ADD or ADC, read only by DAA.
extern bool x1_half;

// Scratch value of the arithmetic: the full-width result, carry in bit 8
// (bit 16 for 16-bit adds).  Meaningless between instructions.
extern int a;

// T-state counter.  Grows and wraps; nothing reads it.  Unsigned, so the
// wrap is defined.
extern uint32_t cl;

// ---------------------------------------------------------------------------
// Memory and I/O space

extern unsigned char MEM[0x10000];
extern unsigned char IO[0x10000];

// Absolute operands (nn) of the translated program.
inline constexpr unsigned char* RM001F = &MEM[0x001F];
inline constexpr unsigned char* RMD100 = &MEM[0xD100];
#define X1_RM(n) inline constexpr unsigned char* RMB6##n = &MEM[0xB6##n];
X1_RM(00) X1_RM(01) X1_RM(02) X1_RM(03) X1_RM(04) X1_RM(05) X1_RM(06) X1_RM(07)
X1_RM(08) X1_RM(09) X1_RM(0A) X1_RM(0B) X1_RM(0C) X1_RM(0D) X1_RM(0E) X1_RM(0F)
X1_RM(10) X1_RM(11) X1_RM(12) X1_RM(13) X1_RM(14) X1_RM(15) X1_RM(16) X1_RM(17)
X1_RM(18) X1_RM(19) X1_RM(1A) X1_RM(1B) X1_RM(1C) X1_RM(1D) X1_RM(1E) X1_RM(1F)
#undef X1_RM

// ---------------------------------------------------------------------------
// Call, return and push tables

constexpr int X1_MAX_DEPTH = 255;   // nested calls allowed

extern int tblAdr[256];  // return points, as offsets from the holder's base label
extern int* sp;          // next free entry of tblAdr
extern int cnt_sp;       // call depth
extern int tblSP[256];   // pushed pairs, zero-extended
extern int* SP;          // next free entry of tblSP
extern int cntSP;        // push depth of decSP/incSP; stays 0
extern int maxSP;        // highest cntSP seen by incSP; stays 0
extern bool flgTrace;    // instruction and call trace

void x1_trace(const char* str);
// Trace routine: first statement of every translated instruction and host line.
inline void p(const char* str) { if (flgTrace) x1_trace(str); }
void tron();
void troff();
void decSP(int line);
void incSP(int line);

// The translated program cannot go on: ends the process with exit code 1
// after "stop at <what> <depth> in <line>
// at <file>".
[[noreturn]] void x1_stop(const char* what, int depth, int line, const char* file);

void x1_trace_gosub(int line);
void x1_trace_gosub_end(int line, const int* saved);

// The call of one call site: saves the depths for the trace, counts the
// level, stores the return point.
inline void x1_gosub(int* saved, int line, const char* file, int ret) {
    saved[0] = cnt_sp;
    saved[1] = cntSP;
    if (flgTrace) x1_trace_gosub(line);
    if (++cnt_sp > X1_MAX_DEPTH) x1_stop("GOS", cnt_sp, line, file);
    *sp++ = ret;
}
inline void x1_gosub_end(const int* saved, int line) {
    if (flgTrace) x1_trace_gosub_end(line, saved);
}

// The return: a return with an empty table ends the process silently, with
// exit code 1.
void x1_exit_silent();
inline int x1_ret() {
    if (--cnt_sp < 0) x1_exit_silent();
    return *--sp;
}

inline void x1_dropret(int line, const char* file) {
    p("     ");
    if (cnt_sp <= 0) x1_stop("DROPRET", cnt_sp - 1, line, file);
    --sp;
    --cnt_sp;
}
inline void x1_push(unsigned v, int line, const char* file) {
    if (SP == tblSP + 256) x1_stop("PUSH", 257, line, file);
    *SP++ = int(v & 0xFFFF);
}
inline unsigned x1_pop(int line, const char* file) {
    if (SP == tblSP) x1_stop("POP", -1, line, file);
    return unsigned(*--SP) & 0xFFFF;
}

// ---------------------------------------------------------------------------
// Random source of LD A,R

// The game's own 15-bit generator, main thread only.
int x1_rand();
void x1_srand(uint32_t seed);
// Values handed out by the next LD A,R reads before the generator's own;
// for tests.
void x1_SetNextRandom(const int* values, int count);

// ---------------------------------------------------------------------------
// Start-up

// What became of the memory image qelt.bin at the start-up: loaded, one
// of the load's causes (too large: 0x4000 bytes or more, no room at
// 0xC000), or empty (a file of no bytes: no game tables).
enum X1_IMAGE {
    X1_IMAGE_LOADED,  // loaded whole at 0xC000
#define X1_IMAGE_CAUSE(name, words) X1_IMAGE_##name,
    FILE_LOAD_FAULTS(X1_IMAGE_CAUSE)
#undef X1_IMAGE_CAUSE
    X1_IMAGE_EMPTY,
};

// Clears memory, I/O space, tables and registers and loads qelt.bin at
// 0xC000; an image that is not loaded whole leaves that memory zero.  The
// loaded length goes to *pLen where it is given (0 when none loaded).
X1_IMAGE InitX1(int* pLen = nullptr);
// The words that say what is wrong with an image not loaded ("is missing").
const char* x1_ImageFault(X1_IMAGE image);

// ---------------------------------------------------------------------------
// Flag helpers of the statement groups

inline bool x1_Z() { return F & FLAG_Z; }
inline bool x1_C() { return F & FLAG_C; }
inline void x1_setZ(int v) { F = (unsigned char)((F & ~FLAG_Z) | ((v & 0xFF) ? 0 : FLAG_Z)); }
inline void x1_setC(bool c) { F = (unsigned char)((F & ~FLAG_C) | (c ? FLAG_C : 0)); }
inline void x1_setZC(int v, bool c) {
    F = (unsigned char)((F & ~(FLAG_Z | FLAG_C)) | ((v & 0xFF) ? 0 : FLAG_Z) | (c ? FLAG_C : 0));
}

inline unsigned char& x1_iIX(int d) { return MEM[(uint16_t)(IX + d)]; }
inline unsigned char& x1_iIY(int d) { return MEM[(uint16_t)(IY + d)]; }
inline uint16_t x1_word(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }

inline void x1_add(int x) {
    x1_half = ((A & 0x0F) + (x & 0x0F)) > 0x0F;
    a = A + x;
    A = (unsigned char)a;
    x1_setZC(a, a & 0x100);
}
inline void x1_adc(int x) {
    int c = x1_C() ? 1 : 0;
    x1_half = ((A & 0x0F) + (x & 0x0F) + c) > 0x0F;
    a = A + x + c;
    A = (unsigned char)a;
    x1_setZC(a, a & 0x100);
}
inline void x1_sub(int x) { a = A - x; A = (unsigned char)a; x1_setZC(a, a & 0x100); }
inline void x1_cp(int x) { a = A - x; x1_setZC(a, a & 0x100); }
inline void x1_and(int x) { a = A & x; A = (unsigned char)a; x1_setZC(a, false); }
inline void x1_or(int x) { a = A | x; A = (unsigned char)a; x1_setZC(a, false); }
inline void x1_xor(int x) { a = A ^ x; A = (unsigned char)a; x1_setZC(a, false); }
inline void x1_inc(unsigned char& r) { a = r + 1; r = (unsigned char)a; x1_setZ(a); }
inline void x1_dec(unsigned char& r) { a = r - 1; r = (unsigned char)a; x1_setZ(a); }
inline void x1_add16(const X1_PAIR& rr, int x) { a = rr + x; rr = (uint16_t)a; x1_setC(a & 0x10000); }
inline void x1_daa() {
    int t = A;
    int corr = (x1_half || (t & 0x0F) > 9) ? 0x06 : 0;
    if (x1_C() || t > 0x99) { corr += 0x60; x1_setC(true); } else { x1_setC(false); }
    A = (unsigned char)(t + corr);
    x1_setZ(A);
}
inline void x1_ldir() {
    do {
        MEM[DE] = MEM[HL];
        ++DE;
        ++HL;
        --BC;
        cl += BC == 0 ? 16 : 21;
    } while (BC != 0);
}
inline void x1_ex_af() { a = A; A = _A; _A = (unsigned char)a; }
inline void x1_exx() {
    a = B; B = _B; _B = (unsigned char)a;
    a = C; C = _C; _C = (unsigned char)a;
    a = D; D = _D; _D = (unsigned char)a;
    a = E; E = _E; _E = (unsigned char)a;
    a = H; H = _H; _H = (unsigned char)a;
    a = L; L = _L; _L = (unsigned char)a;
}

// ---------------------------------------------------------------------------
// The statement groups.  Each is written after `AT(addr)`, which traces the
// address; the group applies its effect and then adds its T-states.

#define AT(addr) p(" " #addr);
// A host line of a translated routine: traces five blanks, adds nothing.
#define HOST(...) do { p("     "); __VA_ARGS__; } while (0)

// Loads
#define LD_r_n(r, n)      do { r = (unsigned char)(n); cl += 7; } while (0)
#define LD_r_r(r, r2)     do { r = r2; cl += 4; } while (0)
#define LD_r_iHL(r)       do { r = MEM[HL]; cl += 7; } while (0)
#define LD_iHL_r(r)       do { MEM[HL] = r; cl += 7; } while (0)
#define LD_iHL_n(n)       do { MEM[HL] = (unsigned char)(n); cl += 10; } while (0)
#define LD_r_iIX(r, d)    do { r = x1_iIX(d); cl += 19; } while (0)
#define LD_r_iIY(r, d)    do { r = x1_iIY(d); cl += 19; } while (0)
#define LD_iIX_r(d, r)    do { x1_iIX(d) = r; cl += 19; } while (0)
#define LD_iIY_r(d, r)    do { x1_iIY(d) = r; cl += 19; } while (0)
#define LD_iIX_n(d, n)    do { x1_iIX(d) = (unsigned char)(n); cl += 19; } while (0)
#define LD_iIY_n(d, n)    do { x1_iIY(d) = (unsigned char)(n); cl += 19; } while (0)
#define LD_A_inn(pnn)     do { A = *(pnn); cl += 13; } while (0)
#define LD_inn_A(pnn)     do { *(pnn) = A; cl += 13; } while (0)
#define LD_BC_inn(pnn)    do { C = (pnn)[0]; B = (pnn)[1]; cl += 20; } while (0)
#define LD_HL_inn(pnn)    do { L = (pnn)[0]; H = (pnn)[1]; cl += 16; } while (0)
#define LD_inn_BC(pnn)    do { (pnn)[0] = C; (pnn)[1] = B; cl += 20; } while (0)
#define LD_rr_nn(rr, nn)  do { rr = (uint16_t)(nn); cl += 10; } while (0)
#define LD_IX_nn(nn)      do { IX = (uint16_t)(nn); cl += 14; } while (0)
#define LD_IY_nn(nn)      do { IY = (uint16_t)(nn); cl += 14; } while (0)
#define LD_A_R()          do { a = x1_rand(); A = (unsigned char)a; x1_setZ(a); cl += 9; } while (0)

// 16-bit arithmetic
#define INC_rr(rr)        do { ++rr; cl += 6; } while (0)
#define DEC_rr(rr)        do { --rr; cl += 6; } while (0)
#define INC_IX()          do { ++IX; cl += 10; } while (0)
#define ADD_HL_DE()       do { x1_add16(HL, DE); cl += 13; } while (0)
#define ADD_IX_DE()       do { x1_add16(IX, DE); cl += 15; } while (0)
#define ADD_IY_DE()       do { x1_add16(IY, DE); cl += 15; } while (0)

// 8-bit arithmetic and logic
#define INC_r(r)          do { x1_inc(r); cl += 4; } while (0)
#define DEC_r(r)          do { x1_dec(r); cl += 4; } while (0)
#define INC_iIX(d)        do { x1_inc(x1_iIX(d)); cl += 23; } while (0)
#define DEC_iIX(d)        do { x1_dec(x1_iIX(d)); cl += 23; } while (0)
#define DEC_iIY(d)        do { x1_dec(x1_iIY(d)); cl += 23; } while (0)
#define ADD_A_n(n)        do { x1_add(n); cl += 7; } while (0)
#define ADD_A_r(r)        do { x1_add(r); cl += 4; } while (0)
#define ADD_A_iHL()       do { x1_add(MEM[HL]); cl += 7; } while (0)
#define ADD_A_iIX(d)      do { x1_add(x1_iIX(d)); cl += 19; } while (0)
#define ADC_A_n(n)        do { x1_adc(n); cl += 7; } while (0)
#define SUB_n(n)          do { x1_sub(n); cl += 7; } while (0)
#define SUB_r(r)          do { x1_sub(r); cl += 4; } while (0)
#define SUB_iIX(d)        do { x1_sub(x1_iIX(d)); cl += 19; } while (0)
#define CP_n(n)           do { x1_cp(n); cl += 7; } while (0)
#define CP_r(r)           do { x1_cp(r); cl += 4; } while (0)
#define CP_iHL()          do { x1_cp(MEM[HL]); cl += 7; } while (0)
#define CP_iIX(d)         do { x1_cp(x1_iIX(d)); cl += 19; } while (0)
#define CP_iIY(d)         do { x1_cp(x1_iIY(d)); cl += 19; } while (0)
#define AND_n(n)          do { x1_and(n); cl += 7; } while (0)
#define AND_iIX(d)        do { x1_and(x1_iIX(d)); cl += 19; } while (0)
#define OR_n(n)           do { x1_or(n); cl += 7; } while (0)
#define OR_r(r)           do { x1_or(r); cl += 4; } while (0)
#define XOR_r(r)          do { x1_xor(r); cl += 4; } while (0)
#define XOR_iIX(d)        do { x1_xor(x1_iIX(d)); cl += 19; } while (0)
#define AND_A()           do { a = A; x1_setZC(a, false); cl += 4; } while (0)
#define OR_A()            AND_A()
#define CPL()             do { A = (unsigned char)~A; cl += 4; } while (0)
#define NEG()             do { a = A; A = (unsigned char)-a; x1_setZC(a, a & 0x100); cl += 8; } while (0)
#define SCF()             do { x1_setC(true); cl += 4; } while (0)
#define DAA()             do { x1_daa(); cl += 4; } while (0)

// Shifts and bits
#define SLA_r(r)          do { a = r << 1; r = (unsigned char)a; x1_setZC(a, a & 0x100); cl += 8; } while (0)
#define SRL_A()           do { a = A; A = (unsigned char)(a >> 1); x1_setZC(a, a & 1); cl += 8; } while (0)
#define RRC_A()           do { a = A; A = (unsigned char)((a >> 1) | ((a & 1) << 7)); x1_setZC(a, a & 1); cl += 2; } while (0)
#define BIT_n_r(b, r)     do { a = r & (1 << (b)); x1_setZ(a); cl += 8; } while (0)
#define SET_n_r(b, r)     do { r = (unsigned char)(r | (1 << (b))); cl += 8; } while (0)

// Exchanges and block copy
#define EX_AF_AF()        do { x1_ex_af(); cl += 4; } while (0)
#define EXX()             do { x1_exx(); cl += 4; } while (0)
#define LDIR()            x1_ldir()

// Ports: plain stores into and loads from IO[BC]
#define OUT_iC_r(r)       do { IO[BC] = r; cl += 12; } while (0)
#define IN_r_iC(r)        do { a = IO[BC]; r = (unsigned char)a; x1_setZ(a); cl += 12; } while (0)

// Jumps
#define JP(T)             goto T
#define JR(T)             goto T
#define JP_Z(T)           do { cl += 10; if (x1_Z()) goto T; } while (0)
#define JP_NZ(T)          do { cl += 10; if (!x1_Z()) goto T; } while (0)
#define JP_C(T)           do { cl += 10; if (x1_C()) goto T; } while (0)
#define JP_NC(T)          do { cl += 10; if (!x1_C()) goto T; } while (0)
#define X1_JR_IF(cond, T) do { if (cond) { cl += 12; goto T; } cl += 7; } while (0)
#define JR_Z(T)           X1_JR_IF(x1_Z(), T)
#define JR_NZ(T)          X1_JR_IF(!x1_Z(), T)
#define JR_C(T)           X1_JR_IF(x1_C(), T)
#define JR_NC(T)          X1_JR_IF(!x1_C(), T)
#define DJNZ(T)           do { if (--B != 0) { cl += 13; goto T; } cl += 8; } while (0)

// Push table
#define PUSH(rr)          do { x1_push(rr, __LINE__, __FILE__); cl += 11; } while (0)
#define PUSH_IX()         do { x1_push(IX, __LINE__, __FILE__); cl += 15; } while (0)
#define PUSH_IY()         do { x1_push(IY, __LINE__, __FILE__); cl += 15; } while (0)
#define POP(rr)           do { rr = (uint16_t)x1_pop(__LINE__, __FILE__); cl += 10; } while (0)
#define POP_IX()          do { IX = (uint16_t)x1_pop(__LINE__, __FILE__); cl += 14; } while (0)
#define POP_IY()          do { IY = (uint16_t)x1_pop(__LINE__, __FILE__); cl += 14; } while (0)

// ---------------------------------------------------------------------------
// Calls and returns inside a routine holder.
//
// A holder is one function that holds the labels of a translated program.
// Return points are stored as offsets of their labels from the holder's
// base label (GCC label addresses), so every return is one indirect jump.
// A holder reads:
//
//     #define MY_ENTRIES(X) X(RMC426) X(RMC430)
//     enum { MY_ENTRIES(X1_ENUM) };
//     void my_Run(int entry) {
//         X1_HOLDER_BEGIN(entry, MY_ENTRIES)
//         RMC426: ...
//         X1_HOLDER_END
//     }
//
// Entering the holder is itself a call whose return point is the holder's
// sentinel: the routine's final RET leaves the function.

#define X1_LABEL_OFFSET(l)  (int)((char*)&&l - (char*)&&x1_base)
#define X1_ENUM(l)          l##_entry,
#define X1_ENTRY_OFFSET(l)  X1_LABEL_OFFSET(l),

#define X1_HOLDER_BEGIN(entry, LIST)                                          \
    static const int x1_entries[] = { LIST(X1_ENTRY_OFFSET) };                \
    static int x1_gs_sentinel[2];                                             \
    x1_gosub(x1_gs_sentinel, __LINE__, __FILE__, X1_LABEL_OFFSET(x1_sentinel)); \
    goto *((char*)&&x1_base + x1_entries[entry]);                             \
    x1_base:

#define X1_HOLDER_END                                                         \
    x1_sentinel:                                                              \
    x1_gosub_end(x1_gs_sentinel, __LINE__);                                   \
    return;

// The return: continues at the newest return point.
#define X1_RETURN()       goto *((char*)&&x1_base + x1_ret())

// CALL nn with the return label R (named after the CALL's own address).
#define CALL(T, R)                                                            \
    static int x1_gs_##R[2];                                                  \
    x1_gosub(x1_gs_##R, __LINE__, __FILE__, X1_LABEL_OFFSET(R));              \
    goto T;                                                                   \
    R:                                                                        \
    x1_gosub_end(x1_gs_##R, __LINE__);                                        \
    cl += 17

// CALL cc,nn: the 17 T-states come before the test.
#define X1_CALL_IF(cond, T, R)                                                \
    static int x1_gs_##R[2];                                                  \
    cl += 17;                                                                 \
    if (cond) {                                                               \
        x1_gosub(x1_gs_##R, __LINE__, __FILE__, X1_LABEL_OFFSET(R));          \
        goto T;                                                               \
    R:                                                                        \
        x1_gosub_end(x1_gs_##R, __LINE__);                                    \
    }                                                                         \
    do {} while (0)
#define CALL_Z(T, R)      X1_CALL_IF(x1_Z(), T, R)
#define CALL_NZ(T, R)     X1_CALL_IF(!x1_Z(), T, R)
#define CALL_C(T, R)      X1_CALL_IF(x1_C(), T, R)
#define CALL_NC(T, R)     X1_CALL_IF(!x1_C(), T, R)

#define RET()             X1_RETURN()
#define X1_RET_IF(cond)   do { if (cond) { cl += 11; X1_RETURN(); } cl += 5; } while (0)
#define RET_Z()           X1_RET_IF(x1_Z())
#define RET_NZ()          X1_RET_IF(!x1_Z())
#define RET_C()           X1_RET_IF(x1_C())
#define RET_NC()          X1_RET_IF(!x1_C())

// Host line after a body-less POP that discarded the caller's return
// address: the RET that follows returns one level further up.
#define DROPRET()         x1_dropret(__LINE__, __FILE__)
