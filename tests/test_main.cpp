// The main routine of every test program.  Code under test may end the
// process (a stop of the call mechanism, a stop of the start-up, and any
// exit with code 0, which the test program would then count as passed
// without having run its tests to the end).  Exit handlers turn such an
// exit into a failure, naming the test that was running.  Child processes (support::InChild) run exit paths on purpose:
// the handlers act only in the process that started the tests.
//
// The framework object is built in static initialisation, before main, and
// stops the process when it cannot open its window (no display, a server
// that turns the connection away).  So the first handler
// is registered by a pre-initialisation function, which the loader runs
// before any static initialiser of the program.  Its place beside the
// framework's own (sys_Begin) does not matter: that one ends no process.
//
// --whole_suite: the run stands for a whole test suite, as ctest runs each
// suite of a program that could not list its tests (tests/gtest_list.cmake).
// It passes only when no test failed and one passed; when every test that
// ran was skipped it exits with kAllSkipped, which ctest is told to count as
// skipped; a run of no test fails.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace {

pid_t g_testPid;        // the process that runs the tests
bool g_mainGuarded;     // main has registered test_main_ExitGuard
bool g_testsFinished;   // RUN_ALL_TESTS has returned

constexpr int kAllSkipped = 77;  // the exit code of a whole suite whose every test was skipped

// The standard error the program was started with, kept aside as it
// starts.  A test may have standard error captured (GoogleTest's capture
// puts a file in its place) when the code under test ends the process: the
// guards' lines go here, so that they reach whoever ran the tests.
int g_stderr = 2;

// One of the guards' lines, on the standard error the program began with.
void test_main_Say(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n <= 0) return;
    size_t len = size_t(n) < sizeof line ? size_t(n) : sizeof line - 1;
    ssize_t written = write(g_stderr, line, len);
    (void)written;  // the process is ending: nothing is left to tell it to
}

// What the program started with on descriptors 1 and 2, to tell a capture
// that stands in their place; st_ino 0 where it was closed.
struct stat g_startStreams[3];

// Where the code under test ended the process while its output was
// captured, what it printed there is in the capture's file: its reason for
// the end among it.  That goes to the standard error the program began
// with, the last 4 KiB of each stream.
void test_main_ShowCaptured() {
    for (int fd = 1; fd <= 2; fd++) {
        struct stat now;
        if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) continue;
        if (now.st_dev == g_startStreams[fd].st_dev && now.st_ino == g_startStreams[fd].st_ino) continue;
        char path[32], text[4096];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        int in = open(path, O_RDONLY | O_CLOEXEC);
        if (in < 0) continue;
        off_t from = now.st_size > off_t(sizeof text) ? now.st_size - off_t(sizeof text) : 0;
        ssize_t n = pread(in, text, sizeof text, from);
        close(in);
        if (n <= 0) continue;
        test_main_Say("\n(captured standard %s of the test before the end:)\n", fd == 1 ? "output" : "error");
        ssize_t written = write(g_stderr, text, size_t(n));
        (void)written;
    }
}

// Registered first, so it runs last: after the static destructors, which
// is why it touches nothing of GoogleTest.  Acts only for an exit that
// came before main had registered the other.
void test_main_StartupGuard() {
    if (g_mainGuarded || getpid() != g_testPid) return;
    std::fflush(stdout);
    std::fflush(stderr);
    test_main_Say("\nFAILED: the process ended in its start-up, before any test ran\n");
    _exit(1);
}

// The tests run under an X display of their own (the virtual one ./test.sh
// starts, or a server a test starts itself), whatever the shell they were
// started from names: a Wayland desktop's shell names its driver and its
// display, and SDL takes its video settings (SDL_VIDEO_*: the X11 visual,
// EGL in place of GLX, the GL library) from the environment too.  A test
// that wants another driver sets it itself.  Before the framework object's
// start-up, which opens the window: the first static initialiser of the
// program (the environment is not yet in place when the pre-initialisation
// function runs).
[[gnu::constructor(101)]] void test_main_OwnDisplayOnly() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    // Named first, then removed: a removal changes the environment.
    std::vector<std::string> names;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "SDL_VIDEO_", 10) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string& name : names) unsetenv(name.c_str());
}

void test_main_CatchStartupExit(int, char**, char**) {
    g_testPid = getpid();
    // Above the standard descriptors, and not handed to the programs the
    // tests start.
    int kept = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (kept >= 0) g_stderr = kept;
    for (int fd = 1; fd <= 2; fd++)
        if (fstat(fd, &g_startStreams[fd]) != 0) g_startStreams[fd] = {};
    std::atexit(test_main_StartupGuard);
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const g_catchStartupExit)(int, char**, char**) =
    test_main_CatchStartupExit;

// Registered once GoogleTest's unit test object exists, so it runs before
// that object is destroyed.
void test_main_ExitGuard() {
    if (g_testsFinished || getpid() != g_testPid) return;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fflush(stdout);
    std::fflush(stderr);
    test_main_ShowCaptured();
    if (t)
        test_main_Say("\nFAILED: the process ended in %s.%s, before its tests had finished\n",
                      t->test_suite_name(), t->name());
    else
        test_main_Say("\nFAILED: the process ended before its tests had finished\n");
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool wholeSuite = false;
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--whole_suite") == 0) wholeSuite = true;
    std::atexit(test_main_ExitGuard);
    g_mainGuarded = true;
    int result = RUN_ALL_TESTS();
    g_testsFinished = true;
    if (!wholeSuite || result != 0) return result;
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    if (unit->test_to_run_count() == 0) {
        std::fprintf(stderr, "\nFAILED: no test of the suite ran\n");
        return 1;
    }
    return unit->successful_test_count() == 0 && unit->skipped_test_count() > 0 ? kAllSkipped : 0;
}
