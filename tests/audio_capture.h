// Captures a program's audio through SDL's disk driver: the code runs in a
// child process whose driver writes every sample the device plays to a
// file, raw signed 16-bit mono at 44,100 Hz.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace capture {

// Runs fn in a child with the disk driver writing to path; the child's
// result (0 for success) or -1 when it did not end normally.
inline int RunWithDiskAudio(const std::string& path, const std::function<int()>& fn) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        int rc = fn();
        std::fflush(nullptr);
        _exit(rc);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline std::vector<short> ReadSamples(const std::string& path) {
    std::vector<short> out;
    if (FILE* fp = std::fopen(path.c_str(), "rb")) {
        short buf[4096];
        size_t n;
        while ((n = std::fread(buf, sizeof buf[0], 4096, fp)) > 0) out.insert(out.end(), buf, buf + n);
        std::fclose(fp);
    }
    return out;
}

// A temporary file name that the destructor removes.
struct TempFile {
    std::string path;
    explicit TempFile(const char* stem) {
        char tmpl[64];
        std::snprintf(tmpl, sizeof tmpl, "/tmp/qelt-%s-XXXXXX", stem);
        int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        path = tmpl;
    }
    ~TempFile() { std::remove(path.c_str()); }
};

}  // namespace capture
