// Speed of the statement groups: a translated loop of the common families
// (loads through IX, compares, conditional jumps, increments, adds, a call
// and a return, DJNZ), run with the trace off.  Prints the state one pass
// leaves and its T-states, then passes and emulated T-states per host
// second and host nanoseconds per Z80 instruction.
#include "bench_loop.h"
#include "x1.h"

namespace {

#define BENCH_ENTRIES(X) X(RM0100)
enum { BENCH_ENTRIES(X1_ENUM) };

// One pass: 256 iterations of 13 instructions, 2 more where the count is
// below 0x80, plus 3 around them.
long InstructionsPerPass() {
    long n = 3;
    for (int k = 0; k < 256; ++k) n += MEM[0xB611 + k] < 0x80 ? 15 : 13;
    return n;
}

__attribute__((noinline, noclone)) void bench_Run(int entry) {
    X1_HOLDER_BEGIN(entry, BENCH_ENTRIES)
RM0100:
    AT(0100) LD_IX_nn(0xB610);
    AT(0104) LD_r_n(B, 0);
RM0106:
    AT(0106) LD_r_iIX(A, 1);
    AT(0109) CP_n(0x80);
    AT(010B) JR_NC(RM0111);
    AT(010D) INC_r(A);
    AT(010E) LD_iIY_r(0, A);
RM0111:
    AT(0111) ADD_A_n(3);
    AT(0113) AND_n(0x3F);
    AT(0115) LD_r_r(E, A);
    AT(0116) LD_r_n(D, 0);
    AT(0118) CALL(RM0200, C0118);
    AT(011B) INC_IX();
    AT(011D) DJNZ(RM0106);
    AT(011F) RET();
RM0200:
    AT(0200) LD_r_iHL(C);
    AT(0201) INC_rr(HL);
    AT(0202) RET();
    X1_HOLDER_END
}

}  // namespace

int main() {
    // Half the counts lie below 0x80, so both branch paths run; the loop
    // never writes them.
    for (int i = 0; i < 0x100; ++i) MEM[0xB611 + i] = (unsigned char)(i * 7);
    IY = 0xB900;
    HL = 0xC000;
    // The first pass alone: the state it leaves and its T-states, which
    // bench_z80ex's machine code must match.
    const uint32_t first = cl;
    bench_Run(RM0100_entry);
    bench_PrintPass({A, BC, DE, HL, IX, IY, MEM[uint16_t(IY)]}, cl - first);
    double tstates = 0;
    double seconds = 0;
    const long passes = bench_Time(
        [&] {
            uint32_t before = cl;
            bench_Run(RM0100_entry);
            tstates += double(cl - before);
        },
        seconds);
    bench_PrintFigures(passes, double(passes) * double(InstructionsPerPass()), tstates, seconds);
    return 0;
}
