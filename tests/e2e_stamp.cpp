// Passes its standard input on to the file OUT as it comes, and writes each
// line, once it is whole, to the file STAMPS after the moment it came, in
// seconds since the epoch (as bash's EPOCHREALTIME gives them): "moment
// line".  The end-to-end tests read the program's standard output through
// it, to time its lines; it ends at the end of its input.  Both files are
// appended to.
//   e2e_stamp OUT STAMPS
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_stamp OUT STAMPS\n");
        return 2;
    }
    int out = open(argv[1], O_WRONLY | O_CREAT | O_APPEND, 0644);
    FILE* stamps = std::fopen(argv[2], "a");
    if (out < 0 || !stamps) {
        std::perror("e2e_stamp");
        return 1;
    }
    std::string line;  // the line under way
    char now[32] = "";
    char buf[4096];
    for (;;) {
        ssize_t n = read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        std::snprintf(now, sizeof now, "%lld.%06ld", (long long)t.tv_sec, t.tv_nsec / 1000);
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
        for (ssize_t i = 0; i < n; i++) {
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            std::fprintf(stamps, "%s %s\n", now, line.c_str());
            line.clear();
        }
        std::fflush(stamps);
    }
    // A last line without its line feed.
    if (!line.empty()) std::fprintf(stamps, "%s %s\n", now, line.c_str());
    std::fclose(stamps);
    close(out);
    return 0;
}
