// The main routine of every test program.  Code under test may end the
// process with exit code 0 (a stop message of the call mechanism, its
// silent exit at depth 0, a stop of the start-up): the test program would
// then count as passed without having run its tests to the end.  An exit
// handler turns such an exit into a failure, naming the test that was
// running.  Child processes (support::InChild) run exit paths on purpose:
// the handler acts only in the process that started the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

pid_t g_testPid;        // the process that runs the tests
bool g_testsFinished;   // RUN_ALL_TESTS has returned

void test_main_ExitGuard() {
    if (g_testsFinished || getpid() != g_testPid) return;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fflush(stdout);
    if (t)
        std::fprintf(stderr, "\nFAILED: the process ended in %s.%s, before its tests had finished\n",
                     t->test_suite_name(), t->name());
    else
        std::fprintf(stderr, "\nFAILED: the process ended before its tests had finished\n");
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    g_testPid = getpid();
    std::atexit(test_main_ExitGuard);
    int result = RUN_ALL_TESTS();
    g_testsFinished = true;
    return result;
}
