// Machine state for tests of the translated game routines: a cleared
// machine, cells and record fields by name, one routine run through the
// holder, and queued random values whose reads can be counted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game.h"
#include "support.h"
#include "world.h"

namespace game_test {

// Clears memory, I/O space, registers, the call and push tables and the
// queued random values.
inline void Reset() { support::ResetMachine(); }

inline unsigned char& Cell(int col, int row) { return IO[map_Cell(col, row)]; }
inline unsigned char& Field(uint16_t rec, int off) { return MEM[(uint16_t)(rec + off)]; }

// A row of cells of one code from col, n cells long (wrapping at the seam).
inline void Fill(int col, int row, int n, unsigned char code) {
    for (int i = 0; i < n; ++i) Cell(col + i, row) = code;
}

// Runs the routine at entry and checks that it returned to the holder with
// the call and push tables as it found them.
inline void Run(int entry) {
    game_Run(entry);
    EXPECT_EQ(cnt_sp, 0) << "return levels";
    EXPECT_EQ(sp, tblAdr);
    EXPECT_EQ(SP, tblSP) << "pushes and pops balance";
}

// Queues the low bytes the next LD A,R reads return.  Each queued value
// carries its position in bits 8-14 (the game keeps only the low byte), and
// a marker follows the last, so that Reads() can tell how many were taken.
inline void QueueRandom(const std::vector<int>& lows) {
    int values[64];
    int n = 0;
    for (int v : lows) {
        if (n == 63) break;
        values[n] = (v & 0xFF) | ((n + 1) << 8);
        ++n;
    }
    values[n] = (n + 1) << 8;
    x1_SetNextRandom(values, n + 1);
}

// The number of queued values the routine read.
inline int Reads() { return (x1_rand() >> 8) - 1; }

}  // namespace game_test
