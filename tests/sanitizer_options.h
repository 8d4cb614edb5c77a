// The address sanitizer's settings of every program of a sanitizer build
// (tests/sanitizer_options.cpp), for a test program that adds its own to
// them (test_bitmap).
#pragma once

// Leaks are looked for at exit; an error ends the program with its report
// rather than a core dump.
//
// intercept_tls_get_addr=0: the runtime of GCC up to 13 (LLVM up to 16)
// takes a block of dynamic thread-local storage whose start falls on one
// offset within its page for one with a header of a glibc older than 2.25,
// and reads the two words before it as the block's address and length.
// The leak check's tracer then scans that nonsense range and dies of it
// ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal
// error") after a run that passed; where the allocations land decides,
// so one machine never meets it and another every time.  Without the
// interceptor the blocks are still seen: the dynamic linker allocates
// them, and the check counts what it allocated as reachable and scans it.
// The setting can go once the runtime no longer has the fault.
#define QELT_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
