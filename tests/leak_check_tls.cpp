// A module that tests/leak_check.cpp loads, built as the libraries the
// game loads are (without the sanitizers).  The only pointer to a block of
// 1,234 bytes sits in the module's thread-local storage, which the dynamic
// linker allocates for each thread as the thread first reaches it: a block
// held there is held, and the leak check must not report it.  The storage
// is one pointer, a block small enough to land where the leak check's
// runtime mistakes it for one of an old C library's.
#include <cstring>

extern "C" {

thread_local char* leak_check_tls_held;  // the only pointer to this thread's block

void leak_check_tls_Hold() {
    leak_check_tls_held = new char[1234];
    std::memset(leak_check_tls_held, 2, 1234);
}

}  // extern "C"
