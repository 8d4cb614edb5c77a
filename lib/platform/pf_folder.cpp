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

// The absolute path of a file, its name cut off: its folder, "/" for the
// root's.  False where no name follows the last slash.
bool pf_folder_Cut(char* path) {
    char* slash = std::strrchr(path, '/');
    if (!slash || !slash[1]) return false;
    slash[slash == path ? 1 : 0] = 0;
    return true;
}

// The folder of a program whose file was deleted or replaced while it runs,
// from its link, into folder: the link reads "<absolute path> (deleted)",
// and that path's folder is still there.  A memory file's link reads
// "/memfd:<name> (deleted)": it never was in a folder, so it tells none.
bool pf_folder_Gone(const char* link, char (&folder)[PATH_MAX]) {
    static const char kGone[] = " (deleted)";
    const size_t goneLen = sizeof kGone - 1;
    char target[PATH_MAX];
    ssize_t n = link && *link ? readlink(link, target, sizeof target) : -1;
    if (n < 0 || size_t(n) >= sizeof target) return false;
    target[n] = 0;
    size_t len = size_t(n);
    if (len <= goneLen || std::strcmp(target + len - goneLen, kGone) != 0) return false;
    target[len - goneLen] = 0;
    if (target[0] != '/' || std::strncmp(target, "/memfd:", 7) == 0) return false;
    if (!pf_folder_Cut(target)) return false;
    struct stat st;
    return realpath(target, folder) && stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool pf_folder_FindOwn(const char* exeLink, const char* execFn, char (&folder)[PATH_MAX]) {
    // The link, where it names the file, is the system's word; so it is for
    // a file gone from its folder, which the path executed may no longer name.
    if (pf_folder_File(exeLink, folder)) return pf_folder_Cut(folder);
    if (pf_folder_Gone(exeLink, folder)) return true;
    return pf_folder_File(execFn, folder) && pf_folder_Cut(folder);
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
