// The translated game program, in Z80 address order, one statement group
// per instruction.
#include "game.h"

__attribute__((noinline, noclone)) void game_Run(int entry) {
    X1_HOLDER_BEGIN(entry, GAME_ENTRIES)

// ---------------------------------------------------------------------------
// Tables

// Record search.  A = the row to find (0: a free record), IY = the first
// record, DE = the record size, H = the records to examine.  Found: IY at
// the first record whose row byte is A, H the records left counting it.
// Exhausted: H = 0, IY just past the last record examined.  Both exits
// leave Z set and C clear; A, BC, DE, L and IX are kept.
RMC426:
    AT(C426) CP_iIY(1);
    AT(C429) RET_Z();
    AT(C42A) ADD_IY_DE();
    AT(C42C) DEC_r(H);
    AT(C42D) JR_NZ(RMC426);
    AT(C42F) RET();

    X1_HOLDER_END
}
