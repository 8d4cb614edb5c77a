// A test program that cannot list its tests: asked to, it ends in its
// start-up.  tests/unlisted_suites.sh runs it through ctest as the build
// runs every test program (tests/gtest_list.cmake), which then makes one
// test of each suite of this source, and checks how each suite's test
// ends: the suites are the table of cases, named for what their tests do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The loader runs it with the program's arguments, before main.
[[gnu::constructor]] void unlisted_RefuseToList(int argc, char** argv, char**) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            std::fprintf(stderr, "unlisted_suites: this program does not list its tests\n");
            _exit(2);
        }
    }
}

}  // namespace

// A skipped test beside a failed one: the suite fails.
TEST(FailsAndSkips, Fails) { FAIL() << "the failure the skip must not hide"; }
TEST(FailsAndSkips, Skips) { GTEST_SKIP(); }

// Every test skipped: the suite is skipped.
TEST(Skips, First) { GTEST_SKIP(); }
TEST(Skips, Second) { GTEST_SKIP(); }

// A passed test beside a skipped one: the suite passes.
TEST(PassesAndSkips, Passes) {}
TEST(PassesAndSkips, Skips) { GTEST_SKIP(); }

TEST(Passes, First) {}
TEST(Passes, Second) {}

TEST(Fails, Fails) { FAIL(); }

// Disabled tests run, as they do when the program lists them.
TEST(Disabled, DISABLED_Fails) { FAIL(); }

#if 0
// In the source but not built: its suite runs no test, and fails.
TEST(NotBuilt, Passes) {}
#endif
