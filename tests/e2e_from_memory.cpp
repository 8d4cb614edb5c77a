// Starts a program from a copy of it in a memory file, as a launcher that
// unpacks a program without writing it anywhere does: the program so
// started has no file in any folder.  The memory file is closed on exec;
// the arguments after the program's file are its own, its name first.
//   e2e_from_memory FILE NAME [ARG...]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_from_memory FILE NAME [ARG...]\n");
        return 2;
    }
    int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    int mem = memfd_create("e2e-from-memory", MFD_CLOEXEC);
    struct stat st;
    if (in < 0 || mem < 0 || fstat(in, &st) != 0) {
        std::perror("e2e_from_memory");
        return 1;
    }
    for (off_t at = 0; at < st.st_size;) {
        if (sendfile(mem, in, &at, size_t(st.st_size - at)) <= 0) {
            std::perror("e2e_from_memory: the copy");
            return 1;
        }
    }
    close(in);
    fexecve(mem, argv + 2, environ);
    std::perror("e2e_from_memory: the start");
    return 1;
}
