// Preloaded into the shipped program by the end-to-end tests: before each
// read of a file that PRELOAD_GROW names (full paths, separated by colons),
// appends a line end to it, as another program appending to the file while
// the program loads it would; by then the load has taken the file's size.
// Each append is told to the file PRELOAD_GROW_LOG names, a line with the
// grown file's path, so that a test knows the growth met the loads.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);

// Whether the file open as fd is one the list names; its path in path.
bool preload_Named(int fd, char* path, size_t room) {
    const char* list = std::getenv("PRELOAD_GROW");
    if (!list || !*list) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, room - 1);
    if (n <= 0) return false;
    path[n] = 0;
    for (const char* p = list;;) {
        const char* end = std::strchr(p, ':');
        size_t len = end ? size_t(end - p) : std::strlen(p);
        if (len == size_t(n) && std::memcmp(p, path, len) == 0) return true;
        if (!end) return false;
        p = end + 1;
    }
}

// Appends text to the file at path; nothing where it cannot be opened.
void preload_Append(const char* path, const char* text) {
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!write(fd, text, std::strlen(text));
    close(fd);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static ReadCall real = reinterpret_cast<ReadCall>(dlsym(RTLD_NEXT, "read"));
    char path[PATH_MAX];
    if (preload_Named(fd, path, sizeof path)) {
        preload_Append(path, "\n");
        if (const char* log = std::getenv("PRELOAD_GROW_LOG")) {
            std::strncat(path, "\n", sizeof path - std::strlen(path) - 1);
            preload_Append(log, path);
        }
    }
    return real(fd, buf, n);
}
