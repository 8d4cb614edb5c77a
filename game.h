// The game's Z80 program, translated: one routine holder with a label at
// every jump or call target and return point.  A caller seeds MEM, IO and
// the registers, enters the holder at one routine's label and finds what
// the routine left when its final RET comes back to the holder's sentinel.
#pragma once

#include "x1.h"

// Every routine label a test or the main routine may enter.
#define GAME_ENTRIES(X) \
    X(RM001B) X(RMC000) X(RMC00D) X(RMC1E5) X(RMC253) X(RMC25E) X(RMC2CB) \
    X(RMC318) X(RMC3CF) X(RMC413) X(RMC426) \
    X(RMC430) X(RMC541) X(RMC55D) X(RMC57A) X(RMC5E3) X(RMC60A) X(RMC626) \
    X(RMC6B8) X(RMC6E8) X(RMC76B) X(RMC926) X(RMCA90) X(RMCAC7) X(RMCAEC) \
    X(RMCB0D) X(RMCB72) X(RMCBCD) X(RMCBE8) X(RMCC02) X(RMCC42) X(RMCC58) \
    X(RMCCB9) X(RMCD19) X(RMCE06) X(RMCE2A) X(RMCE4C) X(RMCE5D) X(RMCEA1_Initialize) \
    X(RMCF00)

enum { GAME_ENTRIES(X1_ENUM) };

// Runs the routine at entry (RMC426_entry, ...) until it returns.
void game_Run(int entry);
