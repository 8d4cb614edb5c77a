// The platform's own-folder service.  The program started is the test
// program itself, in a mode of its own: it enters the folder it finds, as
// the game does, and prints the folder it is then in.  It is started in
// each way a starter may start it: by a path, a relative one, through
// links, by a name that is not its own, from a file in memory, from a
// descriptor of its file deleted or replaced before the start; /proc is
// hidden by handing it a link that is not there.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/pf_folder.h"
#include "support.h"

namespace {

// The mode of its own: with QELT_FOLDER_PROBE set (to the link that stands
// for /proc/self/exe) the program enters its own folder as the game does,
// prints the current folder and ends, before any test.
[[maybe_unused]] const bool g_probe = [] {
    const char* link = std::getenv("QELT_FOLDER_PROBE");
    if (!link) return false;
    pf_folder_EnterOwn(link, reinterpret_cast<const char*>(getauxval(AT_EXECFN)));
    char here[PATH_MAX];
    std::printf("%s\n", getcwd(here, sizeof here) ? here : "(no current folder)");
    std::fflush(stdout);
    _exit(0);
}();

constexpr const char* kWarning =
    "warning: the program's own folder cannot be found: its files are read from the current folder\n";

// How a probe is started.
enum Start {
    kByPath,               // execve of a path
    kFromMemory,           // fexecve of a copy in a memory file closed on exec
    kFromMemoryInherited,  // the same, the memory file's descriptor left open to the program
    // Started from a descriptor of the file path, left open to the program
    // (as `exec 7<"$0"; ...; exec /proc/self/fd/7` does), after:
    kDeleted,        // the file is deleted
    kReplaced,       // the file is replaced by a copy of it
    kFolderDeleted,  // the file and its folder are deleted
};

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string Real(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? real : "";
}

// A copy of the program from into to, executable; false where it fails.
bool Copy(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    struct stat st;
    bool ok = in >= 0 && out >= 0 && fstat(in, &st) == 0;
    for (off_t at = 0; ok && at < st.st_size;) ok = sendfile(out, in, &at, size_t(st.st_size - at)) > 0;
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = false;
    return ok;
}

// Starts this program as the probe from the folder cwd, by argv[0] name,
// with link standing for /proc/self/exe: for kByPath by executing path;
// for kDeleted and the like from a descriptor of path, a copy of it;
// otherwise from a copy of the program in a memory file.  Its standard
// output and standard error together; "(failed: ...)" where the start
// itself failed.
std::string Probe(Start start, const std::string& cwd, const std::string& path, const std::string& name,
                  const std::string& link) {
    std::string self = Real("/proc/self/exe");
    std::string probe = "QELT_FOLDER_PROBE=" + link;
    std::vector<char*> env;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "QELT_FOLDER_PROBE=", 18) != 0) env.push_back(*e);
    env.push_back(probe.data());
    env.push_back(nullptr);
    std::string arg0 = name;
    char* argv[] = {arg0.data(), nullptr};
    int fds[2];
    if (pipe(fds) != 0) return "(failed: no pipe)";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (chdir(cwd.c_str()) != 0) _exit(120);
        if (start == kByPath) {
            execve(path.c_str(), argv, env.data());
            _exit(121);
        }
        if (start == kDeleted || start == kReplaced || start == kFolderDeleted) {
            int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0) _exit(125);
            if (start == kReplaced) {
                if (!Copy(path, path + ".new") || rename((path + ".new").c_str(), path.c_str()) != 0) _exit(126);
            } else if (unlink(path.c_str()) != 0 || (start == kFolderDeleted && rmdir(Folder(path).c_str()) != 0)) {
                _exit(127);
            }
            std::string byFd = "/proc/self/fd/" + std::to_string(fd);
            execve(byFd.c_str(), argv, env.data());
            _exit(128);
        }
        int mem = memfd_create("qelt-probe", start == kFromMemory ? MFD_CLOEXEC : 0);
        int in = open(self.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (mem < 0 || in < 0 || fstat(in, &st) != 0) _exit(122);
        for (off_t at = 0; at < st.st_size;)
            if (sendfile(mem, in, &at, size_t(st.st_size - at)) <= 0) _exit(123);
        close(in);
        fexecve(mem, argv, env.data());
        _exit(124);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(failed: status " + std::to_string(status) + ") " + out;
    return out;
}

struct PfFolderTest : support::InTempDir {};

TEST_F(PfFolderTest, TheProgramFindsItsFolderHoweverItIsStarted) {
    std::string self = Real("/proc/self/exe"), selfDir = Folder(self), selfName = self.substr(selfDir.size() + 1);
    std::string here = Real(dir);
    const std::string proc = "/proc/self/exe", hidden = here + "/proc/self/exe";
    // A chain of links, the first relative: a/first -> ../b/second -> the program.
    ASSERT_EQ(mkdir((here + "/a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((here + "/b").c_str(), 0755), 0);
    ASSERT_EQ(symlink(self.c_str(), (here + "/b/second").c_str()), 0);
    ASSERT_EQ(symlink("../b/second", (here + "/a/first").c_str()), 0);
    // From here/a up to the root, so that the program's whole path follows.
    std::string up = "..";
    for (const char* c = here.c_str(); *c; c++)
        if (*c == '/') up += "/..";
    struct Case {
        const char* what;
        Start start;
        std::string cwd;   // the folder started from
        std::string path;  // what is executed (kByPath)
        std::string name;  // argv[0]
        std::string link;  // standing for /proc/self/exe
        std::string want;  // the folder found; "" for the warning and cwd
    };
    const std::string relative = selfDir.substr(Folder(selfDir).size() + 1) + "/" + selfName;
    const std::string first = here + "/a/first", dotSlash = "./" + selfName, climb = up + self;
    // Copies of the program, each in a folder of its own, for the starts
    // that delete or replace them; one whose own name ends as the link of a
    // deleted file does.
    const std::string deleted = here + "/deleted", replaced = here + "/replaced", gone = here + "/gone",
                      named = here + "/named";
    for (const std::string& d : {deleted, replaced, gone, named}) ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
    const std::string namedProg = named + "/" + selfName + " (deleted)";
    ASSERT_TRUE(Copy(self, deleted + "/" + selfName));
    ASSERT_TRUE(Copy(self, replaced + "/" + selfName));
    ASSERT_TRUE(Copy(self, gone + "/" + selfName));
    ASSERT_TRUE(Copy(self, namedProg));
    // Each by the name a shell gives it, the path it executes, but where a
    // false name is the case.
    const Case cases[] = {
        {"by its path", kByPath, here, self, self, proc, selfDir},
        {"by its path, /proc hidden", kByPath, here, self, self, hidden, selfDir},
        {"by a path relative to the folder started from, /proc hidden", kByPath, Folder(selfDir), relative,
         relative, hidden, selfDir},
        {"by a relative path up to the root and down, /proc hidden", kByPath, here + "/a", climb, climb, hidden,
         selfDir},
        {"from its own folder by ./name, /proc hidden", kByPath, selfDir, dotSlash, dotSlash, hidden, selfDir},
        {"through a chain of links", kByPath, here, first, first, proc, selfDir},
        {"through a chain of links, /proc hidden", kByPath, here, first, first, hidden, selfDir},
        {"through a chain of links by a relative path, /proc hidden", kByPath, here, "a/first", "a/first",
         hidden, selfDir},
        {"by the false name ls, /proc hidden", kByPath, here, self, "ls", hidden, selfDir},
        {"by the false path /bin/sh, /proc hidden", kByPath, here, self, "/bin/sh", hidden, selfDir},
        {"from a memory file", kFromMemory, here, "", selfName, proc, ""},
        {"from a memory file whose descriptor stays open to it", kFromMemoryInherited, here, "", selfName, proc,
         ""},
        {"from a memory file, /proc hidden", kFromMemory, here, "", selfName, hidden, ""},
        {"from its file deleted", kDeleted, here + "/a", deleted + "/" + selfName, selfName, proc, deleted},
        {"from its file replaced by a copy", kReplaced, here + "/a", replaced + "/" + selfName, selfName, proc,
         replaced},
        {"from its file deleted with its folder", kFolderDeleted, here + "/a", gone + "/" + selfName, selfName,
         proc, ""},
        {"by its path, its own name ending in (deleted)", kByPath, here + "/a", namedProg, namedProg, proc, named},
    };
    for (const Case& c : cases) {
        std::string want = !c.want.empty() ? c.want + "\n" : kWarning + Real(c.cwd) + "\n";
        EXPECT_EQ(Probe(c.start, c.cwd, c.path, c.name, c.link), want) << c.what;
    }
}

// Links that the system's own would read where the program's file is not
// what it names, and paths of no regular file, as the caller hands them.
TEST_F(PfFolderTest, OnlyARegularFileTells) {
    std::string here = Real(dir);
    ASSERT_EQ(mkdir((here + "/new").c_str(), 0755), 0);
    FILE* f = std::fopen((here + "/new/prog").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // As /proc/self/exe reads for a program whose file was replaced while it runs.
    ASSERT_EQ(symlink((here + "/old/prog (deleted)").c_str(), (here + "/replaced").c_str()), 0);
    ASSERT_EQ(symlink((here + "/new").c_str(), (here + "/to-folder").c_str()), 0);
    struct Case {
        const char* what;
        const char* link;
        const char* execFn;
        std::string want;  // "" for none
    };
    const std::string replaced = here + "/replaced", toFolder = here + "/to-folder", prog = here + "/new/prog";
    const Case cases[] = {
        {"a link to a file no longer there, the path executed there", replaced.c_str(), prog.c_str(),
         here + "/new"},
        {"a link to a file no longer there, no path executed", replaced.c_str(), nullptr, ""},
        {"a link to a folder, a relative path executed", toFolder.c_str(), "new/prog", here + "/new"},
        {"no link, a device executed", nullptr, "/dev/null", ""},
        {"no link, a folder executed", nullptr, "new", ""},
        {"no link, an empty path executed", nullptr, "", ""},
        {"neither", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        char folder[PATH_MAX] = "(untouched)";
        bool found = pf_folder_FindOwn(c.link, c.execFn, folder);
        EXPECT_EQ(found ? std::string(folder) : "", c.want) << c.what;
    }
}

// Links as the system's reads for a file gone from its folder, written as
// the caller's link: the folder where it is one and is there, else none.
TEST_F(PfFolderTest, AFileGoneFromItsFolderTellsThatFolder) {
    std::string here = Real(dir);
    ASSERT_EQ(mkdir((here + "/new").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((here + "/real").c_str(), 0755), 0);
    ASSERT_EQ(symlink((here + "/new").c_str(), (here + "/to-new").c_str()), 0);
    for (const char* name : {"/new/prog", "/real/prog (deleted)"}) {
        FILE* f = std::fopen((here + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    struct Case {
        const char* what;
        std::string reads;  // what the link reads
        std::string want;   // "" for none
    };
    const Case cases[] = {
        {"a file deleted from its folder", here + "/new/gone (deleted)", here + "/new"},
        {"a file deleted from the root folder", "/qelt (deleted)", "/"},
        {"a file deleted from a folder reached by a link", here + "/to-new/gone (deleted)", here + "/new"},
        {"a file deleted from a folder no longer there", here + "/old/prog (deleted)", ""},
        {"a file deleted from a \"folder\" that is a file", here + "/new/prog/gone (deleted)", ""},
        {"a real file whose name ends in (deleted)", here + "/real/prog (deleted)", here + "/real"},
        {"a memory file", "/memfd:qelt (deleted)", ""},
        {"a relative path deleted", "new/gone (deleted)", ""},
        {"a path with no name deleted", here + "/new/ (deleted)", ""},
        {"the root itself deleted", "/ (deleted)", ""},
        {"nothing but the word", " (deleted)", ""},
        {"the word without its space", here + "/new/gone(deleted)", ""},
        {"a file not deleted that is not there", here + "/new/gone", ""},
    };
    for (const Case& c : cases) {
        std::string link = here + "/link";
        unlink(link.c_str());
        ASSERT_EQ(symlink(c.reads.c_str(), link.c_str()), 0) << c.what;
        char folder[PATH_MAX] = "(untouched)";
        bool found = pf_folder_FindOwn(link.c_str(), nullptr, folder);
        EXPECT_EQ(found ? std::string(folder) : "", c.want) << c.what;
    }
}

}  // namespace
