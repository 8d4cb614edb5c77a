// What bench_x1 and bench_z80ex share about their common loop: the timing
// and the lines they print, in one form, so that bench/ratio.sh can set
// the two side by side.
#pragma once

#include <chrono>
#include <cstdio>

// The machine state one pass of the loop leaves.
struct BenchState {
    unsigned a, bc, de, hl, ix, iy;
    unsigned atIy;  // the byte at IY, which the loop writes
};

inline void bench_PrintPass(const BenchState& s, unsigned long tstates) {
    std::printf("after one pass: A %02X, BC %04X, DE %04X, HL %04X, IX %04X, IY %04X, (IY) %02X\n",
                s.a, s.bc, s.de, s.hl, s.ix, s.iy, s.atIy);
    std::printf("T-states per pass: %lu\n", tstates);
}

// Runs pass() in batches of 1000 for at least a host second; returns the
// passes run and sets the seconds they took.
template <class Pass>
long bench_Time(Pass pass, double& seconds) {
    using clock = std::chrono::steady_clock;
    long passes = 0;
    auto start = clock::now();
    do {
        for (int i = 0; i < 1000; ++i) pass();
        passes += 1000;
        seconds = std::chrono::duration<double>(clock::now() - start).count();
    } while (seconds < 1.0);
    return passes;
}

inline void bench_PrintFigures(long passes, double instructions, double tstates, double seconds) {
    std::printf("passes: %ld, Z80 instructions: %.0f, T-states: %.0f, host seconds: %.3f\n",
                passes, instructions, tstates, seconds);
    std::printf("passes per host second: %.4g\n", double(passes) / seconds);
    std::printf("T-states per host second: %.3g (a 4 MHz Z80: 4e+06)\n", tstates / seconds);
    std::printf("host ns per Z80 instruction: %.3f\n", seconds * 1e9 / instructions);
}
