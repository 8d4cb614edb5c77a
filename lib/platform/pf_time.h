// The counter service of the platform layer: a monotonic high-resolution
// tick count and a sleep that yields the processor.
#pragma once

#include <cstdint>

// Ticks since an arbitrary start; never goes back.
uint64_t pf_time_Counter();

// Ticks per second of pf_time_Counter; never 0.
uint64_t pf_time_Frequency();

// Gives the processor away for about `seconds` (nothing for 0 or less, or
// not a number; any larger value is safe).  A signal does not cut it short.
// It may oversleep by the scheduler's slack, typically well under 1 ms.
void pf_time_Sleep(double seconds);
