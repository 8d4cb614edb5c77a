// Helpers shared by the tests: a cleared machine, a child process whose
// exit code and standard output are collected, a fault of the kernel's on
// the next file a child opens or on every call of a kind, and a fixture that runs a test inside a
// fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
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

// The architecture whose system calls the filter of FailOnNextFile knows.
#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned kAuditArch = AUDIT_ARCH_I386;
#else
constexpr unsigned kAuditArch = 0;  // a system call filter not known here
#endif

// For a child process: every system call nr on the next file it opens
// (the lowest descriptor free now) is answered by the kernel, without
// being made, with the error err, or with 0 for err 0 (a read that finds
// the end at once).  The file is a real one, opened in whatever mode its
// opener asks; only that call on it fails.  False when the filter cannot
// be set.
inline bool FailOnNextFile(int nr, int err) {
    int fd = kAuditArch ? open("/dev/null", O_RDONLY) : -1;
    if (fd < 0) return false;
    close(fd);
    // The descriptor, the first argument, in the low half of its 64 bits.
    constexpr unsigned low = offsetof(seccomp_data, args[0]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(nr), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, low),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(err) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// For a child process: every system call nr it makes from now on is
// answered by the kernel, without being made, with the error err (ENOMEM
// for every open, as with no memory left).  False when the filter cannot
// be set.
inline bool FailEveryCall(int nr, int err) {
    if (!kAuditArch) return false;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(nr), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(err) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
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
