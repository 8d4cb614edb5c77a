// The game's Z80 program, translated: one routine holder with a label at
// every jump or call target and return point.  A caller seeds MEM, IO and
// the registers, enters the holder at one routine's label and finds what
// the routine left when its final RET comes back to the holder's sentinel.
#pragma once

#include "x1.h"

// Every routine label a test or the main routine may enter.
#define GAME_ENTRIES(X) \
    X(RM001B) X(RMC000) X(RMC00D) X(RMC1E5) X(RMC253) X(RMC426) \
    X(RMC430) X(RMC541) X(RMC55D) X(RMC57A) X(RMC5E3) X(RMC6B8) X(RMC926) \
    X(RMCA90) X(RMCAC7) X(RMCAEC) X(RMCB0D) X(RMCB72) X(RMCBCD) \
    X(RMCEA1_Initialize) X(RMCF00)

enum { GAME_ENTRIES(X1_ENUM) };

// Runs the routine at entry (RMC426_entry, ...) until it returns.
void game_Run(int entry);
