#include "pf_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The regular file p, links followed, into path; false for anything else.
// The system executes nothing but a regular file, so a name that leads
// elsewhere (a descriptor's link that now names a device, say) is not the
// program's.
bool pf_folder_File(const char* p, char (&path)[PATH_MAX]) {
    struct stat st;
    return p && *p && realpath(p, path) && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool pf_folder_FindOwn(const char* exeLink, const char* execFn, char (&folder)[PATH_MAX]) {
    if (!pf_folder_File(exeLink, folder) && !pf_folder_File(execFn, folder)) return false;
    // A resolved path is absolute: it has a slash, the first at least.
    char* slash = std::strrchr(folder, '/');
    slash[slash == folder ? 1 : 0] = 0;
    return true;
}

void pf_folder_EnterOwn(const char* exeLink, const char* execFn) {
    char folder[PATH_MAX];
    if (!pf_folder_FindOwn(exeLink, execFn, folder)) {
        std::fprintf(stderr, "warning: the program's own folder cannot be found: "
                             "its files are read from the current folder\n");
        return;
    }
    if (chdir(folder) != 0)
        std::fprintf(stderr, "warning: the program's own folder %s cannot be entered (%s): "
                             "its files are read from the current folder\n", folder, std::strerror(errno));
}
