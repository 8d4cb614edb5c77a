// The framework object's unit: the steps it takes as the loader hands over,
// before any static object is built, and the program's own step after
// them.  This program holds the framework object, and so that unit, and
// defines a step of its own that notes what it finds in place.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <stdio_ext.h>

#include "sys.h"

namespace {

// What this program's own step of the start-up found in place.
struct AtProgramBegin {
    int runs = 0;                    // times the step ran
    bool lineBuffered = false;       // standard output line-buffered
    void (*sigterm)(int) = nullptr;  // the handler of SIGTERM
};
AtProgramBegin g_atProgramBegin;

TEST(SysBeginTest, TheProgramsOwnStepComesAfterTheFrameworksFirstSteps) {
    ASSERT_NE(sys.m_pBitmap, nullptr) << "the framework object is built";
    EXPECT_EQ(g_atProgramBegin.runs, 1);
    EXPECT_TRUE(g_atProgramBegin.lineBuffered) << "standard output was not yet line-buffered";
    struct sigaction now;
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    EXPECT_EQ(g_atProgramBegin.sigterm, now.sa_handler) << "SIGTERM's handler was not yet the program's";
}

}  // namespace

// The test program's own step (the game's goes to its own folder).
void sys_ProgramBegin() {
    g_atProgramBegin.runs++;
    g_atProgramBegin.lineBuffered = __flbf(stdout) != 0;
    struct sigaction was;
    if (sigaction(SIGTERM, nullptr, &was) == 0) g_atProgramBegin.sigterm = was.sa_handler;
}
