// A program that leaks 77 bytes of its own and ends with exit code 0:
// tests/leak_suppressions.sh builds it in folders named after the leak
// check's suppressions, where the check must still report the leak.
#include <cstring>

namespace {

[[gnu::noinline]] void leak_Bytes() {
    char* volatile bytes = new char[77];
    std::memset(bytes, 1, 77);
    bytes = nullptr;  // no copy of the pointer is left for the check to find
}

}  // namespace

int main() {
    leak_Bytes();
    return 0;
}
