// Helpers shared by the tests: a cleared machine, a child process whose
// exit code and standard output are collected, and a fixture that runs a
// test inside a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "x1.h"

namespace support {

// Clears memory, I/O space, registers, the call and push tables, the trace
// switch and the queued random values.
inline void ResetMachine() {
    std::memset(MEM, 0, sizeof MEM);
    std::memset(IO, 0, sizeof IO);
    for (unsigned char* r : {raf, rbc, rde, rhl, rix, riy}) std::memset(r, 0, 4);
    std::memset(reg, 0, sizeof reg);
    a = 0;
    x1_half = false;
    sp = tblAdr;
    SP = tblSP;
    cnt_sp = 0;
    flgTrace = false;
    x1_SetNextRandom(nullptr, 0);
}

struct Outcome {
    int code;         // exit code; -1 when the child did not end normally
    std::string out;  // its standard output
};

// Runs fn in a child process; a child that returns from fn exits with 99.
inline Outcome InChild(const std::function<void()>& fn) {
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        fn();
        std::fflush(stdout);
        _exit(99);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Ends a child of InChild with code, its standard output passed on.
[[noreturn]] inline void ExitChild(int code) {
    std::fflush(stdout);
    _exit(code);
}

// For a child process: run as a user other than the owner of the test's
// files, so that their permission bits apply.  Root becomes nobody (uid and
// gid 65534), whom nothing in the test belongs to; any other user stays
// himself, and the bits apply to him as to everyone.  False when that
// could not be done.
inline bool AsAnotherUser() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

// Runs each test in a temporary directory of its own, removed afterwards.
struct InTempDir : ::testing::Test {
    std::string dir;
    char cwd[4096];
    void SetUp() override {
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        char tmpl[] = "/tmp/qelt-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(cwd), 0);
        std::system(("rm -rf " + dir).c_str());
    }
};

}  // namespace support
