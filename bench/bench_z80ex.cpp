// bench_x1's loop as Z80 machine code, run by a general Z80 interpreter
// library (z80ex, Debian's libz80ex-dev): the figures of a machine emulated
// instruction by instruction, to set beside those of the statement groups.
// Prints the same lines as bench_x1: the state after one pass (which must
// match bench_x1's) and its T-states, passes and emulated T-states per host
// second, host nanoseconds per Z80 instruction.  The T-states of a pass
// differ: a Z80 takes 10 for an unconditional RET, which the machine model
// counts as none.  Passes of the same loop are the same work.
#include <z80ex/z80ex.h>

#include "bench_loop.h"

namespace {

Z80EX_BYTE g_mem[0x10000];  // the whole address space; the ports read 0xFF

Z80EX_BYTE bench_Read(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void*) { return g_mem[addr]; }
void bench_Write(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE v, void*) { g_mem[addr] = v; }
Z80EX_BYTE bench_In(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void bench_Out(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE bench_Vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

// 0000 calls the loop and jumps back: one pass per round, as bench_x1
// calls its routine holder once per pass.
constexpr Z80EX_WORD kHarness = 0x0000;
constexpr Z80EX_WORD kAfterCall = 0x0003;
const Z80EX_BYTE kHarnessCode[] = {
    0xCD, 0x00, 0x01,  // 0000 CALL 0100
    0xC3, 0x00, 0x00,  // 0003 JP 0000
};
// bench_x1's loop, instruction for instruction.
const Z80EX_BYTE kLoop[] = {
    0xDD, 0x21, 0x10, 0xB6,  // 0100 LD IX,B610
    0x06, 0x00,              // 0104 LD B,0
    0xDD, 0x7E, 0x01,        // 0106 LD A,(IX+1)
    0xFE, 0x80,              // 0109 CP 80
    0x30, 0x04,              // 010B JR NC,0111
    0x3C,                    // 010D INC A
    0xFD, 0x77, 0x00,        // 010E LD (IY+0),A
    0xC6, 0x03,              // 0111 ADD A,3
    0xE6, 0x3F,              // 0113 AND 3F
    0x5F,                    // 0115 LD E,A
    0x16, 0x00,              // 0116 LD D,0
    0xCD, 0x00, 0x02,        // 0118 CALL 0200
    0xDD, 0x23,              // 011B INC IX
    0x10, 0xE7,              // 011D DJNZ 0106
    0xC9,                    // 011F RET
};
const Z80EX_BYTE kCallee[] = {
    0x4E,  // 0200 LD C,(HL)
    0x23,  // 0201 INC HL
    0xC9,  // 0202 RET
};

template <size_t N>
void bench_Put(Z80EX_WORD at, const Z80EX_BYTE (&code)[N]) {
    for (size_t i = 0; i < N; ++i) g_mem[at + i] = code[i];
}

}  // namespace

int main() {
    bench_Put(kHarness, kHarnessCode);
    bench_Put(0x0100, kLoop);
    bench_Put(0x0200, kCallee);
    // Half the counts lie below 0x80, so both branch paths run; the loop
    // never writes them.
    for (int i = 0; i < 0x100; ++i) g_mem[0xB611 + i] = (Z80EX_BYTE)(i * 7);
    Z80EX_CONTEXT* cpu = z80ex_create(bench_Read, nullptr, bench_Write, nullptr, bench_In, nullptr,
                                      bench_Out, nullptr, bench_Vector, nullptr);
    z80ex_set_reg(cpu, regPC, kHarness);
    z80ex_set_reg(cpu, regSP, 0xF000);
    z80ex_set_reg(cpu, regIY, 0xB900);
    z80ex_set_reg(cpu, regHL, 0xC000);

    // The first pass, step by step: the loop's T-states (from its first
    // instruction to its return), its instructions (a prefix is a step of
    // its own) and the steps of a whole round.
    long steps = 1;
    z80ex_step(cpu);  // the harness's CALL
    long passTstates = 0, passInstructions = 0;
    while (z80ex_get_reg(cpu, regPC) != kAfterCall) {
        passTstates += z80ex_step(cpu);
        passInstructions += z80ex_last_op_type(cpu) == 0;
        ++steps;
    }
    bench_PrintPass({unsigned(z80ex_get_reg(cpu, regAF) >> 8), z80ex_get_reg(cpu, regBC), z80ex_get_reg(cpu, regDE),
                     z80ex_get_reg(cpu, regHL), z80ex_get_reg(cpu, regIX), z80ex_get_reg(cpu, regIY),
                     g_mem[z80ex_get_reg(cpu, regIY)]},
                    (unsigned long)passTstates);
    z80ex_step(cpu);  // the harness's JP
    ++steps;

    // Whole rounds from here; the data is never written, so each takes the
    // same steps.  As in bench_x1, the figures count the loop's T-states
    // and instructions, and the time includes the call into it (here the
    // harness's CALL and JP).
    double seconds = 0;
    const long passes = bench_Time(
        [&] {
            for (long i = 0; i < steps; ++i) z80ex_step(cpu);
        },
        seconds);
    z80ex_destroy(cpu);
    bench_PrintFigures(passes, double(passes) * double(passInstructions), double(passes) * double(passTstates),
                       seconds);
    return 0;
}
