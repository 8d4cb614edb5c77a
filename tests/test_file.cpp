// Whole-file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "file.h"
#include "support.h"

namespace {

struct FileTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/qelt-file-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string Make(const char* name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        FILE* fp = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
        return path;
    }
};

TEST_F(FileTest, LoadTakesOnlyFilesSmallerThanTheBuffer) {
    struct Case { size_t size; int lenBuf; bool loaded; };
    const Case cases[] = {
        {0, 1, true},    // an empty file loads with length 0
        {7, 8, true},    // lenBuf - 1 bytes: loaded whole
        {8, 8, false},   // exactly lenBuf: refused
        {9, 8, false},
    };
    for (const Case& c : cases) {
        std::string path = Make("f.bin", std::string(c.size, 'x'));
        char buf[16];
        std::memset(buf, '.', sizeof buf);
        int len = -7;
        ::testing::internal::CaptureStdout();
        bool ok = File::file_Load(path.c_str(), buf, c.lenBuf, &len);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.size;
        EXPECT_EQ(ok, c.loaded) << c.size;
        if (c.loaded) {
            EXPECT_EQ(len, int(c.size));
            EXPECT_EQ(std::string(buf, c.size), std::string(c.size, 'x'));
            EXPECT_EQ(buf[c.size], '.');
        } else {
            EXPECT_EQ(len, -7) << "length untouched";
            EXPECT_EQ(buf[0], '.') << "buffer untouched";
        }
    }
}

TEST_F(FileTest, MissingFileReportsItsName) {
    std::string path = dir + "/none.bin";
    char buf[4];
    char* pBuf = buf;
    int len = 42;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File::file_Load(path.c_str(), buf, 4, &len));
    EXPECT_FALSE(File::file_malloc_Load(path.c_str(), &pBuf, &len));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "File error [" + path + "]\nFile error [" + path + "]\n");
    EXPECT_EQ(len, 42);
    EXPECT_EQ(pBuf, buf);
}

TEST_F(FileTest, MallocLoadHoldsExactlyTheBytes) {
    std::string path = Make("t.txt", "ab\ncd");  // no final line end
    char* p = nullptr;
    int len = 0;
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    ASSERT_EQ(len, 5);
    EXPECT_EQ(std::string(p, 5), "ab\ncd");
    std::free(p);
}

TEST_F(FileTest, MallocLoadOfAnEmptyFileGivesABuffer) {
    std::string path = Make("e.txt", "");
    char* p = nullptr;
    int len = -1;
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    EXPECT_EQ(len, 0);
    ASSERT_NE(p, nullptr);
    std::free(p);
}

// A file its user may not write fails the update open of file_Load, as a
// file that cannot be written back, and loads with the read-only helpers.
TEST_F(FileTest, ReadOnlyFileFailsTheUpdateOpenOnly) {
    std::string path = Make("ro.bin", "xyz");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    support::Outcome o = support::InChild([&] {
        if (!support::AsAnotherUser()) support::ExitChild(3);
        char buf[8];
        int len = 0;
        if (File::file_Load(path.c_str(), buf, 8, &len)) support::ExitChild(2);
        len = 0;
        if (!File::file_LoadReadOnly(path.c_str(), buf, 8, &len) || len != 3 ||
            std::memcmp(buf, "xyz", 3) != 0)
            support::ExitChild(4);
        char* p = nullptr;
        if (!File::file_malloc_Load(path.c_str(), &p, &len) || len != 3) support::ExitChild(5);
        std::free(p);
        support::ExitChild(0);
    });
    EXPECT_EQ(o.code, 0) << "2: loaded for update; 3: could not become another user; 4, 5: a read-only load failed";
    EXPECT_EQ(o.out, "File error [" + path + "]\n");
}

TEST_F(FileTest, FilesWithoutAUsableSizeFailTheLoads) {
    // Only a regular file is opened: a directory has no size, a named pipe
    // would block the open until a writer came, a device may never end.
    // A sparse file beyond INT_MAX does not fit the int lengths.  The user
    // is told, as for a missing file, except that a file too large for the
    // caller's buffer is refused without a message.
    alarm(20);  // a blocked open ends the test program instead of the run
    std::string big = dir + "/big.bin";
    FILE* fp = std::fopen(big.c_str(), "wb");
    ASSERT_EQ(ftruncate(fileno(fp), 3000000000LL), 0);
    std::fclose(fp);
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string sub = dir + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);

    const std::string null = "/dev/null";
    using File::LoadFault;
    struct Case { std::string path; std::string out; LoadFault fault; };
    const Case cases[] = {
        {sub, "File error [" + sub + "]\n", LoadFault::NOT_REGULAR},
        {fifo, "File error [" + fifo + "]\n", LoadFault::NOT_REGULAR},
        {null, "File error [" + null + "]\n", LoadFault::NOT_REGULAR},
        {big, "", LoadFault::TOO_LARGE},  // too large: for the buffer without a word, for an int with one
    };
    for (const Case& c : cases) {
        char* p = nullptr;
        int len = 5;
        LoadFault fault = LoadFault::NONE;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(File::file_malloc_Load(c.path.c_str(), &p, &len, &fault)) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File error [" + c.path + "]\n");
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(len, 5);
        EXPECT_EQ(fault, c.fault) << c.path;
    }
    for (const Case& c : cases) {
        char buf[8];
        int len = 5;
        LoadFault fault = LoadFault::NONE;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(File::file_Load(c.path.c_str(), buf, 8, &len, &fault)) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(len, 5);
        EXPECT_EQ(fault, c.fault) << c.path;
    }
    alarm(0);
}

// The three loads, each in its own mode.
enum class LoadKind { UPDATE, READ_ONLY, MALLOC };
const LoadKind kLoads[] = {LoadKind::UPDATE, LoadKind::READ_ONLY, LoadKind::MALLOC};
const char* LoadName(LoadKind k) {
    return k == LoadKind::UPDATE ? "file_Load" : k == LoadKind::READ_ONLY ? "file_LoadReadOnly" : "file_malloc_Load";
}

// Loads path with the load k in a child, after fault (false: it could not
// be set) has set its fault there.  The child's exit code is 20 plus the
// cause the load gave, 2 when it loaded, 3 when the fault was not set and
// 4 when it touched the caller's length or buffer.
support::Outcome LoadInChild(LoadKind k, const std::string& path, const std::function<bool()>& fault) {
    return support::InChild([&] {
        if (!fault()) support::ExitChild(3);
        char buf[0x4000];
        std::memset(buf, 0x5A, sizeof buf);
        char* p = nullptr;
        int len = 5;
        File::LoadFault why = File::LoadFault::NONE;
        bool loaded = k == LoadKind::MALLOC ? File::file_malloc_Load(path.c_str(), &p, &len, &why)
                      : k == LoadKind::UPDATE
                          ? File::file_Load(path.c_str(), buf, int(sizeof buf), &len, &why)
                          : File::file_LoadReadOnly(path.c_str(), buf, int(sizeof buf), &len, &why);
        if (loaded) support::ExitChild(2);
        if (len != 5 || p || std::count(buf, buf + sizeof buf, 0x5A) != long(sizeof buf)) support::ExitChild(4);
        support::ExitChild(20 + int(why));
    });
}

// A file whose read comes up short of the size its end gave, as a sysfs
// file tells a size of a page and reads as a few bytes: here a file of the
// test's, which each load opens in its own mode, and whose reads the kernel
// then ends at once.  Every load fails with the error line, and leaves the
// caller's length and buffer as they were.
TEST_F(FileTest, AShortReadFailsEveryLoad) {
    std::string path = Make("short.bin", std::string(100, 'f'));
    for (LoadKind k : kLoads) {
        SCOPED_TRACE(LoadName(k));
        support::Outcome o = LoadInChild(k, path, [] { return support::FailOnNextFile(SYS_read, 0); });
        EXPECT_EQ(o.code, 20 + int(File::LoadFault::SHORT)) << "2: loaded; 3: no filter; 4: outputs touched";
        EXPECT_EQ(o.out, "File error [" + path + "]\n");
    }
}

// A file that reads on past the size it gave (a /proc file gives 0 and
// reads as its text; the process's own name is its owner's to update) and
// one whose read fails (the process's own memory at 0, where nothing is
// mapped, after a size of 0 too) are no whole file for any load, and the
// error line says so.  A regular file of 0 bytes still loads (above).
TEST_F(FileTest, AReadPastItsSizeOrAFailedReadFailsEveryLoad) {
    struct Case {
        const char* path;
        File::LoadFault fault;
    };
    const Case cases[] = {
        {"/proc/self/comm", File::LoadFault::PAST_SIZE},
        {"/proc/self/mem", File::LoadFault::UNREADABLE},
    };
    for (const Case& c : cases) {
        for (LoadKind k : kLoads) {
            SCOPED_TRACE(std::string(c.path) + ", " + LoadName(k));
            support::Outcome o = LoadInChild(k, c.path, [] { return true; });
            EXPECT_EQ(o.code, 20 + int(c.fault)) << "2: loaded; 4: outputs touched";
            EXPECT_EQ(o.out, std::string("File error [") + c.path + "]\n");
        }
    }
}

// The bytes of the test files that grow: byte i of a file is Pattern(i),
// whatever was written when.
char Pattern(long i) { return char('a' + (i * 7 + i / 97) % 26); }
std::string Pattern(long from, long count) {
    std::string s;
    for (long i = from; i < from + count; ++i) s += Pattern(i);
    return s;
}

// What the loads' reads meet, for the rows that set it (the test program's
// own read, below, is where they go by).  Before each read of the file
// (dev, ino), grow is appended to it, as another program appending to it
// while it is loaded would; or the reads of it give failAfter bytes in all
// and then fail, as a failing disk does part way.
struct ReadSeam {
    bool on = false;
    dev_t dev = 0;
    ino_t ino = 0;
    int append = -1;      // the file, open for appending
    long grow = 0;        // bytes appended before each read
    long failAfter = -1;  // -1: the reads do not fail
    long given = 0;       // bytes the reads of the file gave so far
    int grown = 0;        // reads before which the file grew
};
ReadSeam g_reads;

// Sets the seam on the file at path; false when it cannot be.
bool SeamOn(const std::string& path, long grow, long failAfter) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    g_reads = ReadSeam{};
    g_reads.dev = st.st_dev;
    g_reads.ino = st.st_ino;
    g_reads.grow = grow;
    g_reads.failAfter = failAfter;
    if (grow > 0 && (g_reads.append = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)) < 0) return false;
    g_reads.on = true;
    return true;
}

// Takes the seam off at the end of a row, however the row ends.
struct SeamOff {
    ~SeamOff() {
        if (g_reads.append >= 0) close(g_reads.append);
        g_reads = ReadSeam{};
    }
};

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    struct stat st;
    if (g_reads.on && fstat(fd, &st) == 0 && st.st_dev == g_reads.dev && st.st_ino == g_reads.ino) {
        if (g_reads.grow > 0) {
            off_t end = lseek(g_reads.append, 0, SEEK_END);
            std::string more = Pattern(end, g_reads.grow);
            if (end < 0 || write(g_reads.append, more.data(), more.size()) != ssize_t(more.size())) _exit(6);
            ++g_reads.grown;
        }
        if (g_reads.failAfter >= 0) {
            if (g_reads.given >= g_reads.failAfter) {
                errno = EIO;
                return -1;
            }
            n = std::min(n, size_t(g_reads.failAfter - g_reads.given));
        }
        ssize_t got = syscall(SYS_read, fd, buf, n);
        if (got > 0) g_reads.given += got;
        return got;
    }
    return syscall(SYS_read, fd, buf, n);
}

namespace {

// Loads path with the load k in this process, into a buffer of 0x4000
// bytes where the load takes one; true when it loaded, its bytes in *got.
bool LoadHere(LoadKind k, const std::string& path, std::string* got, File::LoadFault* fault) {
    char buf[0x4000];
    char* p = nullptr;
    int len = -1;
    bool ok = k == LoadKind::MALLOC ? File::file_malloc_Load(path.c_str(), &p, &len, fault)
              : k == LoadKind::UPDATE ? File::file_Load(path.c_str(), buf, int(sizeof buf), &len, fault)
                                      : File::file_LoadReadOnly(path.c_str(), buf, int(sizeof buf), &len, fault);
    if (ok) *got = std::string(k == LoadKind::MALLOC ? p : buf, size_t(len));
    std::free(p);
    return ok;
}

// A file that grows between the size the load took at the open and its
// read, as a file another program appends to: each load gives the bytes of
// that size, though the file has more by the time they are read, and more
// than the buffer holds for the largest.  A size of 0 that reads on is a
// file of /proc's kind, and is refused as those are.
TEST_F(FileTest, AFileThatGrowsWhileItIsReadLoadsTheSizeItGaveAtTheOpen) {
    struct Case {
        long size;
        File::LoadFault fault;
    };
    const Case cases[] = {
        {1, File::LoadFault::NONE},
        {6400, File::LoadFault::NONE},
        {0x3FFF, File::LoadFault::NONE},  // the largest that fits the buffer
        {0, File::LoadFault::PAST_SIZE},
    };
    for (const Case& c : cases) {
        for (LoadKind k : kLoads) {
            SCOPED_TRACE(std::to_string(c.size) + " bytes, " + LoadName(k));
            std::string path = Make("grows.bin", Pattern(0, c.size));
            SeamOff off;
            ASSERT_TRUE(SeamOn(path, 100, -1));
            std::string got;
            File::LoadFault fault = File::LoadFault::NONE;
            ::testing::internal::CaptureStdout();
            bool loaded = LoadHere(k, path, &got, &fault);
            std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_GE(g_reads.grown, 1) << "the file did not grow while it was read";
            EXPECT_EQ(int(fault), int(c.fault)) << "the cause";
            if (c.fault == File::LoadFault::NONE) {
                EXPECT_TRUE(loaded);
                EXPECT_EQ(got.size(), size_t(c.size));
                EXPECT_TRUE(got == Pattern(0, c.size)) << "not the file's first bytes";
                EXPECT_EQ(out, "");
            } else {
                EXPECT_FALSE(loaded);
                EXPECT_EQ(out, "File error [" + path + "]\n");
            }
        }
    }
}

// A file another program appends to all the while, every 100 µs, loads
// every time, with the bytes it had at some moment of the load: a length
// between its sizes before and after the load, and its first bytes.  The
// loads go on until at least one of each kind met the file growing.
TEST_F(FileTest, AFileAnotherProgramAppendsToLoadsEveryTime) {
    std::string path = Make("appended.bin", Pattern(0, 6400));
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    // Up to the largest size the buffers take, then cut back to 6,400 bytes;
    // a load that a cut may have met is not counted.
    std::atomic<int> cutsBegun{0}, cutsDone{0};
    std::thread writer([&] {
        long end = 6400;
        while (!stop) {
            if (end + 16 >= 0x4000) {
                ++cutsBegun;
                bool cut = ftruncate(fd, 6400) == 0;
                ++cutsDone;
                if (!cut) break;
                end = 6400;
            }
            std::string more = Pattern(end, 16);
            if (write(fd, more.data(), more.size()) != 16) break;
            end += 16;
            usleep(100);
        }
    });
    for (LoadKind k : kLoads) {
        SCOPED_TRACE(LoadName(k));
        int failed = 0, wrong = 0, grewDuring = 0, loads = 0;
        for (; loads < 20000 && (loads < 500 || grewDuring == 0); ++loads) {
            struct stat before, after;
            std::string got;
            File::LoadFault fault = File::LoadFault::NONE;
            int done = cutsDone;
            bool looked = stat(path.c_str(), &before) == 0;
            ::testing::internal::CaptureStdout();
            bool loaded = LoadHere(k, path, &got, &fault);
            ::testing::internal::GetCapturedStdout();
            if (!looked || stat(path.c_str(), &after) != 0) {
                ADD_FAILURE() << "the file cannot be looked at";
                break;
            }
            if (cutsBegun != done) continue;
            if (!loaded) {
                ++failed;
                continue;
            }
            if (long(got.size()) < before.st_size || long(got.size()) > after.st_size ||
                got != Pattern(0, long(got.size())))
                ++wrong;
            if (after.st_size > before.st_size) ++grewDuring;
        }
        EXPECT_EQ(failed, 0) << "of " << loads << " loads";
        EXPECT_EQ(wrong, 0) << "of " << loads << " loads";
        EXPECT_GT(grewDuring, 0) << "the file never grew during a load";
    }
    stop = true;
    writer.join();
    close(fd);
}

// Faults that no file on a sound disk shows, each named for what it is:
// no memory at the open (a file that cannot be opened: its line), a look
// at the file once open that fails (a failing disk: no word about the
// file's kind), the same for want of memory, and a read that fails part
// way (an error, not a file shorter than its size).
TEST_F(FileTest, FaultsOfTheOpenTheLookAndTheReadAreNamedForWhatTheyAre) {
    std::string path = Make("faults.bin", Pattern(0, 6400));
    std::string error = "File error [" + path + "]\n";
    // The look once open goes to the kernel as fstat or as newfstatat on the
    // descriptor, as the C library has it.
    auto failLook = [](int err) {
        bool set = true;
#ifdef SYS_fstat
        set = support::FailOnNextFile(SYS_fstat, err);
#endif
#ifdef SYS_newfstatat
        set = set && support::FailOnNextFile(SYS_newfstatat, err);
#endif
        return set;
    };
    struct Case {
        const char* what;
        std::function<bool()> fault;
        File::LoadFault cause;
        std::string out;
    };
    const Case cases[] = {
        {"no memory at the open", [] { return support::FailEveryCall(SYS_openat, ENOMEM); },
         File::LoadFault::NO_MEMORY, error},
        {"a look once open that fails", [&] { return failLook(EIO); }, File::LoadFault::UNREADABLE, error},
        {"no memory for the look once open", [&] { return failLook(ENOMEM); }, File::LoadFault::NO_MEMORY,
         error},
        {"a read that fails part way", [&] { return SeamOn(path, 0, 1000); }, File::LoadFault::UNREADABLE, error},
    };
    for (const Case& c : cases) {
        for (LoadKind k : kLoads) {
            SCOPED_TRACE(std::string(c.what) + ", " + LoadName(k));
            support::Outcome o = LoadInChild(k, path, c.fault);
            EXPECT_EQ(o.code, 20 + int(c.cause)) << "2: loaded; 3: the fault was not set; 4: outputs touched";
            EXPECT_EQ(o.out, c.out);
        }
    }
}

// ---- Saves ------------------------------------------------------------------

// What the save finds as fs.protected_symlinks: 1 or 0, an empty file, a
// file the saver may not read, no file at all.
enum class Links { ON, OFF, EMPTY, UNREADABLE, MISSING };

// What the file a save wrote holds afterwards.
enum Kept { NEW, OLD, ANY };
// How a save that succeeded put the bytes there: a new file in the old
// one's place, or the old file written over.
enum Where { BESIDE, IN_PLACE, EITHER };

constexpr uid_t kNobody = 65534;  // the saver, when the tests run as root

// An ACL entry as the kernel keeps it in system.posix_acl_access and
// system.posix_acl_default: a tag, rwx bits and, for a named user or group,
// its number.
struct AclEntry {
    unsigned tag;  // 1 owner, 2 named user, 4 owning group, 0x10 mask, 0x20 others
    unsigned perm;
    unsigned id;
};
std::string Acl(std::initializer_list<AclEntry> entries) {
    std::string s;
    auto put = [&s](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the format's version
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.tag == 2 || e.tag == 8 ? e.id : 0xFFFFFFFFu, 4);
    }
    return s;
}

// The files of one row of the save's table: made in a child process of
// its own (root when the tests run as root, in a mount namespace of its own
// where one can be made), saved by a grandchild that runs as the user the
// row names, and looked at again by the child.
struct Area {
    std::string root;    // the row's directory, made afresh
    bool ns = false;     // the child has a mount namespace of its own
    std::string nsWhy;   // why not, when it has none
    std::string name;    // saved to
    std::string target;  // the file whose bytes are checked; empty: none
    std::string oldBytes = std::string(100000, 'o');
    std::string newBytes = std::string(50000, 'n');
    gid_t group = 0;      // a group of the saver's besides his own; 0: none
    bool asRoot = false;  // the saver stays root
    bool limitSignal = false;  // SIGXFSZ keeps its default action (ending the process)
    int reader = -1;      // a named pipe held open for reading through the save
    int watch = -1;       // inotify descriptor whose events the row's check reads
    long readable = -1;   // bytes of the saver's buffer before an unreadable page; -1: all
    int syncs[2] = {-1, -1};  // a pipe the saver's syncs of folders are told to; -1: not told
    int folderSyncError = 0;  // the saver's sync of a folder fails with this error; 0: it does not
    int fileSyncError = 0;    // the same for the sync of a regular file
    bool replaced = false;         // a failed save may have put the new file in place
    long blocks = 0;               // the target's blocks before the save, for the rows that check them
    std::set<std::string> lost;    // extended attributes the save does not keep
    // Runs as root once the saver's process number is known, before it saves.
    std::function<void(Area&, pid_t)> beforeSave;

    std::string Path(const std::string& rel) const { return root + "/" + rel; }
    // Makes a file holding bytes, with its owner and group, then its mode
    // (a change of owner would clear set-id bits); false when it cannot.
    bool Make(const std::string& rel, const std::string& bytes, int mode, uid_t uid = 0, gid_t gid = 0) const {
        std::string path = rel[0] == '/' ? rel : Path(rel);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                  (geteuid() != 0 || fchown(fd, uid, gid) == 0) && fchmod(fd, mode_t(mode)) == 0;
        return close(fd) == 0 && ok;
    }
    // Watches rel for opens; why it cannot, or "".
    std::string Watch(const std::string& rel) {
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return watch >= 0 && inotify_add_watch(watch, Path(rel).c_str(), IN_OPEN) >= 0 ? "" : "no inotify";
    }
    // Has the save see fs.protected_symlinks as the setting given, by a
    // file bound over its name (or a filesystem mounted over its folder) in
    // the row's mount namespace; why it cannot, or "".
    std::string ProtectLinks(Links setting) const {
        if (!ns) return "no mount namespace of its own (" + nsWhy + ")";
        const char* const name = "/proc/sys/fs/protected_symlinks";
        if (setting == Links::MISSING) {
            if (mount("tmpfs", "/proc/sys/fs", "tmpfs", 0, "size=4k") != 0)
                return std::string("no tmpfs can hide /proc/sys/fs: ") + std::strerror(errno);
            return "";
        }
        // What the file holds if it is read at all: an unreadable file says
        // 0, so that a save that read it anyway would follow the link.
        const char* bytes = setting == Links::ON ? "1\n" : setting == Links::EMPTY ? "" : "0\n";
        std::string file = Path("protected_symlinks");
        if (!Make(file, bytes, setting == Links::UNREADABLE ? 0600 : 0644) ||
            mount(file.c_str(), name, nullptr, MS_BIND, nullptr) != 0)
            return std::string("fs.protected_symlinks cannot be bound over: ") + std::strerror(errno);
        return "";
    }
    // The saver's file, as the saver would have made it.
    bool MakeMine(const std::string& rel, int mode) const { return Make(rel, oldBytes, mode, kNobody, kNobody); }
    // A filesystem of that many bytes and inodes over the row's directory
    // (in the row's mount namespace): "tmpfs", or "ext2", "ext3", "ext4" or
    // "ext4 without extents" on an image of its own, of 1 KiB blocks (ext3's
    // journal comes on top of the bytes); why there cannot be one, or "".
    std::string Mount(const std::string& type, long bytes, long inodes) const {
        if (!ns) return "no mount namespace of its own (" + nsWhy + ")";
        if (type == "tmpfs") {
            std::string opts = "size=" + std::to_string(bytes) + ",nr_inodes=" + std::to_string(inodes);
            if (mount("tmpfs", root.c_str(), "tmpfs", 0, opts.c_str()) != 0)
                return std::string("no tmpfs could be mounted: ") + std::strerror(errno);
        } else {
            std::string fs = type, features;
            if (type == "ext3") {
                features = " -J size=1";
                bytes += 2 << 20;
            } else if (type == "ext4") {
                features = " -O ^has_journal";
            } else if (type == "ext4 without extents") {
                fs = "ext4";
                features = " -O ^has_journal,^extent,^64bit";
            } else if (type != "ext2") {
                return "no filesystem " + type;
            }
            std::string image = root + ".img";
            std::string make = "truncate -s " + std::to_string(bytes) + " " + image + " && mkfs." + fs +
                               " -q -F -b 1024 -m 0" + features + " -N " + std::to_string(inodes) + " " + image +
                               " >/dev/null 2>&1";
            if (std::system(make.c_str()) != 0)
                return "no " + type + " image could be made (mkfs." + fs + ", from e2fsprogs)";
            if (std::system(("mount -t " + fs + " -o loop " + image + " " + root + " >/dev/null 2>&1").c_str()) != 0)
                return "the " + type + " image could not be mounted (no loop device?)";
        }
        chmod(root.c_str(), 0777);
        return "";
    }
    // Takes every free inode of the filesystem and all but `room` bytes of
    // its free blocks; why that cannot be done, or "".
    std::string FillUp(long room) const {
        // The inodes first: their names may take a block of the directory.
        int fd = open(Path("fill").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        int top = open(Path("top").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        for (int i = 0;; ++i) {
            int more = open(Path("i" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (more < 0) break;
            close(more);
        }
        struct statvfs vs, now;
        // Nearly all at once, then a block at a time, as the filesystem may
        // take blocks of its own for the file's map.  A block that took one
        // more for it is given back and goes to a file of its own, whose
        // inode holds its map.
        for (int i = 0; fd >= 0 && top >= 0 && i < 100 && statvfs(root.c_str(), &vs) == 0; ++i) {
            long over = long(vs.f_bavail) - room / long(vs.f_bsize);
            if (over <= 0) break;
            long blocks = over > 12 ? over - over / 128 - 8 : 1;
            std::string bytes(size_t(blocks) * vs.f_bsize, 'f');
            off_t was = lseek(fd, 0, SEEK_END);
            if (write(fd, bytes.data(), bytes.size()) < 0 || fsync(fd) != 0 || statvfs(root.c_str(), &now) != 0) break;
            if (blocks == 1 && now.f_bavail + 1 < vs.f_bavail &&
                (ftruncate(fd, was) != 0 || fsync(fd) != 0 || write(top, bytes.data(), bytes.size()) < 0 ||
                 fsync(top) != 0))
                break;
        }
        if (fd >= 0) close(fd);
        if (top >= 0) close(top);
        if (statvfs(root.c_str(), &vs) != 0 || vs.f_favail != 0 || long(vs.f_bavail * vs.f_bsize) != room)
            return "the filesystem did not fill as planned: " + std::to_string(vs.f_favail) + " inodes and " +
                   std::to_string(vs.f_bavail * vs.f_bsize) + " bytes left";
        return "";
    }
};

// The row whose saver runs in this process, for the sync below.
const Area* g_saver = nullptr;

}  // namespace

// The saver's syncs, seen on their way to the system: of a folder, the row
// may be told which one and what the target's name stood for then, and may
// have it fail as a failing disk would.
extern "C" int fsync(int fd) {
    struct stat st;
    if (const Area* a = g_saver; a && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        struct stat named {};
        size_t slash = a->target.rfind('/');
        fstatat(fd, a->target.c_str() + slash + 1, &named, AT_SYMLINK_NOFOLLOW);
        std::string note = std::to_string(st.st_ino) + " " + std::to_string(named.st_ino) + "\n";
        if (a->syncs[1] >= 0 && write(a->syncs[1], note.data(), note.size()) < 0) _exit(3);
        if (a->folderSyncError) {
            errno = a->folderSyncError;
            return -1;
        }
    }
    if (const Area* a = g_saver; a && a->fileSyncError && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        errno = a->fileSyncError;
        return -1;
    }
    return int(syscall(SYS_fsync, fd));
}

namespace {

// Sets an extended attribute; why it cannot be, or "".
std::string SetAttribute(const std::string& path, const char* name, const std::string& value) {
    if (setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) return "";
    return std::string("no ") + name + " here: " + std::strerror(errno);
}

// Why a row cannot run when the tests do not run as root.
const char* const kNeedsRoot = "needs root, to act as other users and see what they cannot";

// Whether the user uid, in the group gid and no other, may open path for
// writing.
bool CanWrite(const std::string& path, uid_t uid, gid_t gid) {
    return support::InChild([&] {
               if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
               _exit(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) >= 0 ? 0 : 1);
           }).code == 0;
}

// The bytes of a file; "" when it cannot be read.
std::string ReadAll(const std::string& path) {
    std::string bytes;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char buf[65536];
    ssize_t n;
    while (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
    if (fd >= 0) close(fd);
    return bytes;
}

// What a row's child sees of its files before and after the save.
struct Look {
    std::map<std::string, std::string> tree;  // every name below the root: its type, a link's target
    bool exists = false;                      // the target is there
    struct stat st {};
    std::string bytes;
    std::map<std::string, std::string> attributes;  // the target's extended attributes
};

void LookAtTree(const std::string& root, const std::string& rel, Look* look) {
    DIR* dp = opendir((root + rel).c_str());
    if (!dp) return;
    while (dirent* e = readdir(dp)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string path = rel + "/" + n;
        struct stat st;
        if (lstat((root + path).c_str(), &st) != 0) continue;
        std::string& kind = look->tree[path];
        if (S_ISLNK(st.st_mode)) {
            char to[PATH_MAX] = {};
            ssize_t len = readlink((root + path).c_str(), to, sizeof to - 1);
            kind = "link to " + std::string(to, size_t(len > 0 ? len : 0));
        } else {
            kind = S_ISDIR(st.st_mode) ? "directory" : S_ISREG(st.st_mode) ? "file" : "other";
        }
        if (S_ISDIR(st.st_mode)) LookAtTree(root, path, look);
    }
    closedir(dp);
}

Look LookAt(const Area& a) {
    Look look;
    LookAtTree(a.root, "", &look);
    if (a.target.empty() || stat(a.target.c_str(), &look.st) != 0) return look;
    look.exists = true;
    look.bytes = ReadAll(a.target);
    char names[4096];
    ssize_t n = listxattr(a.target.c_str(), names, sizeof names);
    for (ssize_t i = 0; i < n; i += ssize_t(std::strlen(names + i)) + 1) {
        char value[4096];
        ssize_t v = getxattr(a.target.c_str(), names + i, value, sizeof value);
        look.attributes[names + i] = std::string(value, size_t(v > 0 ? v : 0));
    }
    return look;
}

// A few words on what a file holds.
std::string Describe(const std::string& bytes, const Area& a) {
    if (bytes == a.newBytes) return "the new bytes";
    if (bytes == a.oldBytes) return "the old bytes";
    return std::to_string(bytes.size()) + " bytes starting \"" + bytes.substr(0, 8) + "\"";
}

// One row of the table of saves.
struct SaveCase {
    const char* what;
    const char* name;    // saved to, under the row's directory
    const char* target;  // the file whose bytes are checked; null: none
    long limit;          // RLIMIT_FSIZE during the save; 0: none
    bool saved;
    Kept kept;
    Where where;         // checked for a save that succeeded over a file there before
    int mode;            // permission bits of the target afterwards; -1: unchecked
    // Makes the files the row needs beyond the common ones, as root; says
    // why the row cannot run, or "".
    std::function<std::string(Area&)> setup = nullptr;
    // What else is wrong after the save, one line each; "" when nothing.
    std::function<std::string(Area&)> check = nullptr;
};

// The files every row starts with: w/ takes new files, ro/ takes none.
void MakeCommonFiles(const Area& a) {
    for (const char* d : {"w", "w/sub", "ro"}) {
        mkdir(a.Path(d).c_str(), 0777);
        chmod(a.Path(d).c_str(), 0777);  // whatever the umask
    }
    const struct { const char* name; int mode; } files[] = {
        {"w/f", 0646}, {"w/sub/real", 0662}, {"w/a", 0666}, {"w/ro", 0444}, {"ro/f", 0666}, {"ro/ro", 0444},
    };
    for (const auto& f : files) a.Make(f.name, a.oldBytes, f.mode);
    link(a.Path("w/a").c_str(), a.Path("w/b").c_str());
    symlink("sub/real", a.Path("w/link").c_str());
    symlink("sub/later", a.Path("w/dangling").c_str());
    mkfifo(a.Path("w/pipe").c_str(), 0666);
    chmod(a.Path("w/pipe").c_str(), 0666);  // may be opened for writing
    chmod(a.Path("ro").c_str(), 0555);
}

// The row's child: makes the files, has the grandchild save, and prints
// what is wrong, one line each; "skip: why" when the row cannot run here.
void RunSaveRow(const SaveCase& c, const std::string& root) {
    alarm(60);
    Area a;
    a.root = root;
    // A mount namespace of the row's own, whose mounts end with it.
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
        a.ns = true;
    } else {
        a.nsWhy = std::string("unshare: ") + std::strerror(errno);
    }
    mkdir(root.c_str(), 0755);
    MakeCommonFiles(a);
    a.name = a.Path(c.name);
    a.target = c.target ? a.Path(c.target) : "";
    std::string why = c.setup ? c.setup(a) : "";
    if (!why.empty()) {
        std::printf("skip: %s\n", why.c_str());
        support::ExitChild(0);
    }

    // The saver waits until the row has seen the files as they were.
    int go[2], out[2];
    if (pipe(go) != 0 || pipe(out) != 0) support::ExitChild(3);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(go[1]);
        char byte;
        if (read(go[0], &byte, 1) != 1) _exit(3);
        alarm(20);  // a save that blocks ends the saver, and fails the row
        umask(022);
        if (!a.asRoot && geteuid() == 0) {
            gid_t groups[] = {a.group};
            if (setgroups(a.group ? 1 : 0, groups) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        }
        if (c.limit) {
            if (!a.limitSignal) std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
            struct rlimit lim = {rlim_t(c.limit), rlim_t(c.limit)};
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(3);
        }
        std::string data = a.newBytes;
        char* bytes = &data[0];
        if (a.readable >= 0) {
            // The bytes end `readable` bytes in at an unreadable page, so
            // that a write fails there, as a failing disk would fail it.
            long page = sysconf(_SC_PAGESIZE), head = (a.readable + page - 1) / page * page;
            size_t size = size_t(head + page + long(data.size()));
            char* map = static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (map == MAP_FAILED) _exit(3);
            bytes = map + head - a.readable;
            std::memcpy(bytes, data.data(), size_t(a.readable));
            if (mprotect(map + head, size - size_t(head), PROT_NONE) != 0) _exit(3);
        }
        g_saver = &a;
        bool saved = File::file_Save(a.name.c_str(), bytes, int(data.size()));
        g_saver = nullptr;
        std::fflush(stdout);
        _exit(saved ? 0 : 1);
    }
    close(go[0]);
    close(out[1]);
    if (a.beforeSave) a.beforeSave(a, pid);
    const Look before = LookAt(a);
    if (write(go[1], "g", 1) != 1) support::ExitChild(3);
    close(go[1]);
    std::string printed;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) printed.append(buf, size_t(n));
    int status = 0;
    waitpid(pid, &status, 0);
    const Look after = LookAt(a);

    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != (c.saved ? 0 : 1))
        std::printf("the saver ended with %d (0 saved, 1 refused, 3 not set up, -1 killed)\n", code);
    std::string line = c.saved ? "" : "File error [" + a.name + "]\n";
    if (printed != line) std::printf("printed \"%s\", not \"%s\"\n", printed.c_str(), line.c_str());
    if (!a.target.empty()) {
        if (!after.exists && (c.saved || before.exists)) std::printf("the target is gone\n");
        if (after.exists && c.kept != ANY && after.bytes != (c.kept == NEW ? a.newBytes : a.oldBytes))
            std::printf("the target holds %s, not %s\n", Describe(after.bytes, a).c_str(),
                        c.kept == NEW ? "the new ones" : "the old ones");
        if (after.exists && c.mode >= 0 && int(after.st.st_mode & 07777) != c.mode)
            std::printf("mode %o, not %o\n", after.st.st_mode & 07777, c.mode);
        if (before.exists && after.exists) {
            if (after.st.st_uid != before.st.st_uid || after.st.st_gid != before.st.st_gid)
                std::printf("owner %d:%d, not %d:%d\n", int(after.st.st_uid), int(after.st.st_gid),
                            int(before.st.st_uid), int(before.st.st_gid));
            std::map<std::string, std::string> kept = before.attributes;
            for (const std::string& name : a.lost) {
                if (after.attributes.count(name)) std::printf("%s kept, though the save cannot keep it\n", name.c_str());
                kept.erase(name);
            }
            if (after.attributes != kept)
                std::printf("%zu extended attributes, not the %zu it had\n", after.attributes.size(), kept.size());
            bool same = after.st.st_ino == before.st.st_ino;
            // Where a save puts the bytes follows from who owns the files:
            // only when the tests run as root are they another user's.
            if (!c.saved && !same && !a.replaced) std::printf("a failed save replaced the file\n");
            if (c.saved && c.where == BESIDE && same && geteuid() == 0)
                std::printf("saved in place, not beside\n");
            if (c.saved && c.where == IN_PLACE && !same && geteuid() == 0)
                std::printf("saved beside, not in place\n");
        } else if (after.exists && geteuid() == 0 && !a.asRoot && after.st.st_uid != kNobody) {
            std::printf("a new file of user %d, not the saver's\n", int(after.st.st_uid));
        }
    }
    // Nothing else below the root has come, gone or changed its kind: links
    // stay links naming what they named, a pipe stays a pipe, and no file of
    // the save's own is left.  A new target comes when it is saved.
    std::string made = a.target.empty() ? "" : a.target.substr(a.root.size());
    for (const auto& e : after.tree) {
        auto it = before.tree.find(e.first);
        if (it == before.tree.end() && !(e.first == made && c.saved))
            std::printf("%s came (%s)\n", e.first.c_str(), e.second.c_str());
        if (it != before.tree.end() && it->second != e.second)
            std::printf("%s: %s, was %s\n", e.first.c_str(), e.second.c_str(), it->second.c_str());
    }
    for (const auto& e : before.tree) {
        if (!after.tree.count(e.first)) std::printf("%s went\n", e.first.c_str());
    }
    if (c.check) std::printf("%s", c.check(a).c_str());
    support::ExitChild(0);
}

// The names the save tries for a new file beside `name`, for the saver's
// process number: taken by another user in a sticky folder, they leave no
// name to make a file under.
void PlantTemporaryNames(const Area& a, const std::string& dir, const std::string& name, pid_t pid) {
    for (int i = 0; i < 100; ++i) {
        a.Make(dir + "/." + name + "." + std::to_string(pid) + "-" + std::to_string(i) + "~", "planted", 0600);
    }
}

// A fault when the watched file was opened, "" when it was not.
std::string NotOpened(const Area& a) {
    char buf[4096];
    return read(a.watch, buf, sizeof buf) > 0 ? "the save opened what the name stands for\n" : "";
}

// Saves in every situation a user meets.  Each row runs in a child process
// of its own (see RunSaveRow), with the umask 022 and, where the row says,
// a limit on the size of the files the saver writes (its signal ignored,
// so that a write past it fails, unless the row says otherwise).  A save that succeeds
// leaves exactly the new bytes under the name and prints nothing; one that
// fails prints the name's "File error" line and leaves the old file as it
// was, its bytes and length whole.  Either way the file keeps its owner,
// group and extended attributes, and no other file is left behind.
TEST_F(FileTest, SaveKeepsTheOldFileWhenItFails) {
    const long kLimit = 40000;  // below the 50,000 new bytes
    const std::string w250 = "w/" + std::string(250, 'n'), w255 = "w/" + std::string(255, 'n');
    const char* const kCannot = "the file cannot be made";
    // The saver's file, with the mode given and, where named, a user
    // attribute.
    auto mine = [kCannot](const char* rel, int mode, const char* attribute = nullptr) {
        return [=](Area& a) -> std::string {
            std::string path = rel ? a.Path(rel) : a.target;
            if (!a.MakeMine(path, mode)) return kCannot;
            return attribute ? SetAttribute(path, attribute, "kept") : "";
        };
    };
    // Another user's file, for the saver to write.
    auto theirs = [kCannot](const char* rel, int mode, uid_t uid, gid_t gid) {
        return [=](Area& a) -> std::string {
            if (geteuid() != 0) return kNeedsRoot;
            return a.Make(rel, a.oldBytes, mode, uid, gid) ? "" : kCannot;
        };
    };
    // A path of exactly 4095 bytes, the longest a name may be, to a file of
    // the saver's.
    auto longPath = [mine](Area& a) -> std::string {
        std::string path = a.root + "/w";
        while (4095 - path.size() - 1 > 200) {
            path += "/" + std::string(200, 'd');
            mkdir(path.c_str(), 0755);
        }
        chmod(path.c_str(), 0777);
        path += "/" + std::string(4095 - path.size() - 1, 'p');
        a.name = a.target = path;
        return mine(nullptr, 0644)(a);
    };
    // A filesystem of the type given with no inode left and `room` bytes
    // free, holding the saver's file "f" of 30,000 bytes, to be saved with
    // `bytes` bytes.
    auto full = [mine](const char* type, long room, size_t bytes) {
        return [=](Area& a) -> std::string {
            std::string why = a.Mount(type, 1 << 20, 64);
            if (!why.empty()) return why;
            a.oldBytes = std::string(30000, 'o');
            a.newBytes = std::string(bytes, 'n');
            why = mine("f", 0644)(a);
            return why.empty() ? a.FillUp(room) : why;
        };
    };
    auto planted = [mine](Area& a) -> std::string {
        a.beforeSave = [](Area& area, pid_t pid) { PlantTemporaryNames(area, area.Path("w"), "t", pid); };
        return mine("w/t", 0644)(a);
    };
    // w/c1 is a link to w/f, w/c2 a link to w/c1, and so on to w/c41.
    auto chain = [](Area& a) -> std::string {
        for (int k = 1; k <= 41; ++k) {
            std::string to = k == 1 ? "f" : "c" + std::to_string(k - 1);
            symlink(to.c_str(), a.Path("w/c" + std::to_string(k)).c_str());
        }
        return "";
    };
    // A file of the saver's, x/m, in a folder of an image of the type
    // given, the folder with the attribute given (append-only or immutable).
    auto fixedFolder = [mine](const char* type, int attribute) {
        return [=](Area& a) -> std::string {
            std::string why = a.Mount(type, 1 << 20, 64);
            if (!why.empty()) return why;
            mkdir(a.Path("x").c_str(), 0777);
            chmod(a.Path("x").c_str(), 0777);
            why = mine("x/m", 0644)(a);
            if (!why.empty()) return why;
            int fd = open(a.Path("x").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                       (flags |= attribute, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
            if (!set) why = std::string("the folder's attribute cannot be set: ") + std::strerror(errno);
            if (fd >= 0) close(fd);
            return why;
        };
    };
    // Its writes fail `readable` bytes into the new bytes.
    auto failing = [](long readable, std::function<std::string(Area&)> setup) {
        return [=](Area& a) -> std::string {
            a.readable = readable;
            return setup(a);
        };
    };
    // A file of two names, w/a and w/b, of 30,000 bytes to be written over
    // with 45,000.
    auto twoNamesGrowing = [kCannot](Area& a) -> std::string {
        a.oldBytes = std::string(30000, 'o');
        a.newBytes = std::string(45000, 'n');
        return a.Make("w/a", a.oldBytes, 0666) ? "" : kCannot;
    };
    // What a write over a file that failed part way leaves: new bytes, then
    // old ones, at the old length.
    auto newThenOld = [](Area& a) -> std::string {
        std::string bytes = ReadAll(a.target);
        size_t n = 0;
        while (n < bytes.size() && n < a.newBytes.size() && bytes[n] == a.newBytes[n]) ++n;
        if (bytes.size() != a.oldBytes.size())
            return "a length of " + std::to_string(bytes.size()) + ", not the old " + std::to_string(a.oldBytes.size()) + "\n";
        return bytes.compare(n, std::string::npos, a.oldBytes, n, std::string::npos) == 0
                   ? ""
                   : "after " + std::to_string(n) + " new bytes come others than the old ones\n";
    };
    // The common files again, on an image of the type given.
    auto onImage = [](const char* type, std::function<std::string(Area&)> setup = nullptr) {
        return [=](Area& a) -> std::string {
            std::string why = a.Mount(type, 2 << 20, 64);
            if (!why.empty()) return why;
            MakeCommonFiles(a);
            return setup ? setup(a) : "";
        };
    };
    // A sparse file of 30,000 bytes, of two names (f and f2), on a
    // filesystem of the type given with 8 KiB free, to be saved with 30,000
    // bytes.  Its blocks of 1 KiB as the layout draws them, 'o' for one of
    // bytes, '.' for a hole (an empty layout: one hole); the saver's (0644),
    // or root's that the saver may write but not read (0602).
    const long kRoom = 8192;
    auto sparse = [kCannot, kRoom](const char* type, const char* layout = "", bool theirs = false) {
        return [=](Area& a) -> std::string {
            if (theirs && geteuid() != 0) return kNeedsRoot;
            std::string why = a.Mount(type, 1 << 20, 64);
            if (!why.empty()) return why;
            a.oldBytes = std::string(30000, '\0');
            for (size_t k = 0; layout[k]; ++k) {
                if (layout[k] == 'o') a.oldBytes.replace(k * 1024, 1024, 1024, 'o');
            }
            a.oldBytes.resize(30000);
            a.newBytes = std::string(30000, 'n');
            uid_t owner = theirs ? 0 : kNobody;
            const std::string f = a.Path("f");
            if (!a.Make("f", "", theirs ? 0602 : 0644, owner, owner) || truncate(f.c_str(), 30000) != 0)
                return kCannot;
            int fd = open(f.c_str(), O_WRONLY | O_CLOEXEC);
            bool written = fd >= 0;
            for (size_t k = 0; written && layout[k]; ++k) {
                size_t at = k * 1024, n = std::min(size_t(1024), a.oldBytes.size() - at);
                if (layout[k] == 'o') written = pwrite(fd, a.oldBytes.data() + at, n, off_t(at)) == ssize_t(n);
            }
            if (fd >= 0) close(fd);
            struct stat st;
            if (!written || link(f.c_str(), a.Path("f2").c_str()) != 0 || stat(f.c_str(), &st) != 0) return kCannot;
            a.blocks = long(st.st_blocks);
            return a.FillUp(kRoom);
        };
    };
    // Bytes at the start and between holes, so that a save that wrote before
    // it had the room would leave new bytes there.  (On ext4 its map has a
    // block of its own from the start: a reservation that fills the holes
    // in pieces would otherwise add one, which no punch takes back.)
    const char* const kBytesAndHoles = "o.o.o.o.o....................o";
    // Bytes, then a hole to the end past the blocks an inode maps itself
    // on ext2 and ext3 (the first 12), so that filling it takes a block of
    // the map too.
    const char* const kBytesThenHole = "oooooooooo....................";
    // The sparse file has the blocks it had, no more, and the disk the
    // room it had.
    auto holesKept = [kRoom](Area& a) -> std::string {
        std::string faults;
        struct stat st;
        if (stat(a.target.c_str(), &st) != 0 || long(st.st_blocks) != a.blocks)
            faults += "its holes have blocks now (" + std::to_string(st.st_blocks) + " of 512 bytes, not " +
                      std::to_string(a.blocks) + ")\n";
        struct statvfs vs;
        if (statvfs(a.root.c_str(), &vs) != 0 || long(vs.f_bavail * vs.f_bsize) != kRoom)
            faults += std::to_string(vs.f_bavail * vs.f_bsize) + " bytes free, not the " + std::to_string(kRoom) +
                      " before\n";
        return faults;
    };
    // The saver's own file w/m, its saves' syncs of folders told to the row.
    auto syncsTold = [mine](Area& a) -> std::string {
        if (pipe2(a.syncs, O_NONBLOCK | O_CLOEXEC) != 0) return "no pipe";
        return mine("w/m", 0644)(a);
    };
    // A new name w/new, every name for a new file beside it taken, so that
    // it is made in place; the saves' syncs of folders told to the row.
    auto newInPlace = [](Area& a) -> std::string {
        if (pipe2(a.syncs, O_NONBLOCK | O_CLOEXEC) != 0) return "no pipe";
        a.beforeSave = [](Area& area, pid_t pid) { PlantTemporaryNames(area, area.Path("w"), "new", pid); };
        return "";
    };
    auto folderSynced = [](Area& a) -> std::string {
        struct stat folder, file;
        if (stat(a.Path("w").c_str(), &folder) != 0 || stat(a.target.c_str(), &file) != 0) return "no file to look at\n";
        const std::string synced = std::to_string(folder.st_ino) + " " + std::to_string(file.st_ino) + "\n";
        std::string told;
        char buf[4096];
        ssize_t n;
        while ((n = read(a.syncs[0], buf, sizeof buf)) > 0) told.append(buf, size_t(n));
        for (size_t at = 0; at < told.size(); at = told.find('\n', at) + 1) {
            if (told.compare(at, synced.size(), synced) == 0) return "";
        }
        return "its folder was not synced once the name stood for the new file\n";
    };
    // A link s/l to w/f, of the user linkOwner, in a sticky folder s that
    // all may write, of the user folderOwner; saved by root or by nobody,
    // with the system's protection of such links set as given.
    auto stickyLink = [](uid_t folderOwner, uid_t linkOwner, bool root, Links setting) {
        return [=](Area& a) -> std::string {
            if (geteuid() != 0) return kNeedsRoot;
            std::string why = a.ProtectLinks(setting);
            if (!why.empty()) return why;
            std::string s = a.Path("s"), l = a.Path("s/l");
            if (mkdir(s.c_str(), 0777) != 0 || chown(s.c_str(), folderOwner, folderOwner) != 0 ||
                chmod(s.c_str(), 01777) != 0 || symlink("../w/f", l.c_str()) != 0 ||
                lchown(l.c_str(), linkOwner, linkOwner) != 0)
                return "the link cannot be made";
            a.asRoot = root;
            return "";
        };
    };
    // A file capability: cap_net_raw, permitted and effective.
    const std::string capability("\x01\x00\x00\x02\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20);
    // ACLs: user::rw- user:1000:rw- group::r-- mask::rw- other::r--, and a
    // folder's default that gives user 1000 rw-.
    const std::string acl = Acl({{1, 6, 0}, {2, 6, 1000}, {4, 4, 0}, {0x10, 6, 0}, {0x20, 4, 0}});
    const std::string folderAcl = Acl({{1, 7, 0}, {2, 6, 1000}, {4, 5, 0}, {0x10, 7, 0}, {0x20, 5, 0}});
    std::vector<SaveCase> cases = {
        // Another user's files (root's), as the saver meets them in a
        // folder he may write: each written over, keeping its owner.
        {"over an existing file", "w/f", "w/f", 0, true, NEW, IN_PLACE, 0646},
        {"a new file", "w/new", "w/new", 0, true, NEW, EITHER, 0644},
        {"through a link", "w/link", "w/sub/real", 0, true, NEW, IN_PLACE, 0662},
        {"through a link to a file not there yet", "w/dangling", "w/sub/later", 0, true, NEW, EITHER, 0644},
        {"over a file of two names", "w/a", "w/b", 0, true, NEW, IN_PLACE, 0666},
        {"the size limit hit part way", "w/f", "w/f", 8192, false, OLD, EITHER, 0646},
        {"a read-only file", "w/ro", "w/ro", 0, false, OLD, EITHER, 0444},
        {"a directory that takes no new file", "ro/f", "ro/f", 0, true, NEW, IN_PLACE, 0666},
        {"the same, the file read-only", "ro/ro", "ro/ro", 0, false, OLD, EITHER, 0444},
        {"the same, the size limit hit part way", "ro/f", "ro/f", 8192, false, OLD, EITHER, 0666},
        {"a new file in a directory that takes none", "ro/new", nullptr, 0, false, ANY, EITHER, -1},
        {"a named pipe", "w/pipe", nullptr, 0, false, ANY, EITHER, -1},
        {"a directory", "w/sub", nullptr, 0, false, ANY, EITHER, -1},
        {"a missing directory", "none/f", nullptr, 0, false, ANY, EITHER, -1},

        // The saver's own file is written beside, and keeps what it was.
        {"the saver's own file", "w/m", "w/m", 0, true, NEW, BESIDE, 0640, mine("w/m", 0640)},
        {"the saver's own file, the size limit hit part way", "w/m", "w/m", 8192, false, OLD, EITHER, 0640,
         mine("w/m", 0640)},
        {"the saver's own file, the size limit hit, its signal not ignored", "w/m", "w/m", kLimit, false, OLD, EITHER, 0640,
         [mine](Area& a) -> std::string {
             a.limitSignal = true;
             return mine("w/m", 0640)(a);
         }},
        {"the saver's own 6755 file", "w/m", "w/m", 0, true, NEW, BESIDE, 06755, mine("w/m", 06755)},
        {"the saver's own 6755 file of two names", "w/m", "w/m", 0, true, NEW, IN_PLACE, 06755,
         [mine](Area& a) -> std::string {
             std::string why = mine("w/m", 06755)(a);
             if (why.empty() && link(a.Path("w/m").c_str(), a.Path("w/m2").c_str()) != 0) why = "no second name";
             return why;
         }},
        {"the saver's own file with a user attribute", "w/m", "w/m", 0, true, NEW, BESIDE, 0644,
         mine("w/m", 0644, "user.note")},
        {"the saver's own file with an ACL", "w/m", "w/m", 0, true, NEW, BESIDE, 0664,
         [mine, &acl](Area& a) -> std::string {
             if (geteuid() != 0) return kNeedsRoot;  // to act as the users it names
             std::string why = mine("w/m", 0664, "user.note")(a);
             return why.empty() ? SetAttribute(a.target, "system.posix_acl_access", acl) : why;
         },
         [](Area& a) -> std::string {
             std::string faults;
             if (!CanWrite(a.target, 1000, 1000)) faults += "user 1000 can no longer write it\n";
             if (CanWrite(a.target, 1001, kNobody)) faults += "its group, which only read it, now writes it\n";
             return faults;
         }},
        {"a folder whose new files get an ACL the file has not", "acl/m", "acl/m", 0, true, NEW, BESIDE, 0644,
         [mine, &folderAcl](Area& a) -> std::string {
             mkdir(a.Path("acl").c_str(), 0777);
             chmod(a.Path("acl").c_str(), 0777);
             std::string why = mine("acl/m", 0644)(a);
             return why.empty() ? SetAttribute(a.Path("acl"), "system.posix_acl_default", folderAcl) : why;
         }},
        {"another user's file saved by root", "w/m", "w/m", 0, true, NEW, BESIDE, 0640,
         [theirs](Area& a) -> std::string {
             a.asRoot = true;
             return theirs("w/m", 0640, 1234, 4321)(a);
         }},

        // Names of any length: the new file beside gets a name that fits.
        {"a name of 250 bytes", w250.c_str(), w250.c_str(), 0, true, NEW, BESIDE, 0644, mine(nullptr, 0644)},
        {"a name of 250 bytes, the size limit hit part way", w250.c_str(), w250.c_str(), kLimit, false, OLD, EITHER,
         0644, mine(nullptr, 0644)},
        {"a name of 255 bytes", w255.c_str(), w255.c_str(), 0, true, NEW, BESIDE, 0644, mine(nullptr, 0644)},
        {"a name of 255 bytes, the size limit hit part way", w255.c_str(), w255.c_str(), kLimit, false, OLD, EITHER,
         0644, mine(nullptr, 0644)},
        // (the set-up makes the name)
        {"a path of 4095 bytes", "", "", 0, true, NEW, BESIDE, 0644, longPath},
        {"a path of 4095 bytes, the size limit hit part way", "", "", kLimit, false, OLD, EITHER, 0644, longPath},

        // Where no new file can be made, the file is written over, and only
        // once the size limit allows its new length and the room is made.
        {"tmpfs: no free inode, 8 KiB free, the file grows", "f", "f", 0, false, OLD, EITHER, 0644,
         full("tmpfs", 8192, 45000)},
        {"tmpfs: no free inode, room to grow", "f", "f", 0, true, NEW, IN_PLACE, 0644, full("tmpfs", 65536, 45000)},
        {"tmpfs: no free inode, room to grow, the size limit hit", "f", "f", kLimit, false, OLD, EITHER, 0644,
         full("tmpfs", 65536, 45000)},
        {"tmpfs: no free inode and no room, the file shrinks", "f", "f", 0, true, NEW, IN_PLACE, 0644,
         full("tmpfs", 0, 20000)},
        {"ext4: no free inode, 8 KiB free, the file grows", "f", "f", 0, false, OLD, EITHER, 0644,
         full("ext4", 8192, 45000)},
        {"ext4: no free inode, room to grow", "f", "f", 0, true, NEW, IN_PLACE, 0644, full("ext4", 65536, 45000)},
        {"every name for a new file taken", "w/t", "w/t", 0, true, NEW, IN_PLACE, 0644, planted},
        {"every name for a new file taken, the size limit hit", "w/t", "w/t", kLimit, false, OLD, EITHER, 0644,
         planted},
        {"a file of two names, the size limit hit", "w/a", "w/b", kLimit, false, OLD, EITHER, 0666},
        {"a file of two names, the size limit hit, its signal not ignored", "w/a", "w/b", kLimit, false, OLD, EITHER, 0666,
         [](Area& a) -> std::string {
             a.limitSignal = true;
             return "";
         }},

        // Where a new file cannot be what the old one was, or cannot take
        // its place, the file is written over.
        {"another user's 0666 file in a sticky folder", "s/f", "s/f", 0, true, NEW, IN_PLACE, 0666,
         [theirs](Area& a) -> std::string {
             mkdir(a.Path("s").c_str(), 0777);
             chmod(a.Path("s").c_str(), 01777);
             return theirs("s/f", 0666, 0, 0)(a);
         }},
        {"a file that is a mount point", "w/mnt", "w/mnt", 0, true, NEW, IN_PLACE, 0644,
         [mine](Area& a) -> std::string {
             if (!a.ns) return "no mount namespace of its own (" + a.nsWhy + ")";
             std::string why = mine("w/src", 0644)(a) + mine("w/mnt", 0644)(a);
             if (why.empty() && mount(a.Path("w/src").c_str(), a.target.c_str(), nullptr, MS_BIND, nullptr) != 0)
                 why = std::string("no bind mount: ") + std::strerror(errno);
             return why;
         },
         [](Area& a) -> std::string {
             return ReadAll(a.Path("w/src")) == a.newBytes ? "" : "the mount's source does not hold the new bytes\n";
         }},
        {"another user's group-writable file", "w/g", "w/g", 0, true, NEW, IN_PLACE, 0664,
         [theirs](Area& a) -> std::string {
             a.group = 4321;
             return theirs("w/g", 0664, 1234, 4321)(a);
         },
         [](Area& a) -> std::string { return CanWrite(a.target, 1234, 1234) ? "" : "its owner can no longer write it\n"; }},
        {"the saver's own file of a group he is not in", "w/g", "w/g", 0, true, NEW, IN_PLACE, 0664,
         theirs("w/g", 0664, kNobody, 4321)},
        {"the saver's own file with an attribute he cannot read", "w/m", "w/m", 0, true, NEW, IN_PLACE, 0200,
         [mine](Area& a) -> std::string {
             if (geteuid() != 0) return kNeedsRoot;  // to read the file afterwards
             return mine("w/m", 0200, "user.note")(a);
         }},

        // As many links as the kernel follows; nothing but a regular file is
        // opened.
        {"through a chain of 40 links", "w/c40", "w/f", 0, true, NEW, IN_PLACE, 0646, chain},
        {"through a chain of 41 links", "w/c41", "w/f", 0, false, OLD, EITHER, 0646, chain},
        {"a link to a device", "w/devlink", nullptr, 0, false, ANY, EITHER, -1,
         [](Area& a) -> std::string {
             if (mknod(a.Path("w/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string("no device can be made: ") + std::strerror(errno);
             chmod(a.Path("w/null").c_str(), 0666);
             symlink("null", a.Path("w/devlink").c_str());
             return a.Watch("w/null");
         },
         NotOpened},
        {"a named pipe with a reader", "w/pipe", nullptr, 0, false, ANY, EITHER, -1,
         [](Area& a) -> std::string {
             a.reader = open(a.Path("w/pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             return a.reader < 0 ? "the pipe cannot be opened" : a.Watch("w/pipe");
         },
         NotOpened},
        // A link in a sticky folder that all may write is followed as the
        // system would follow it: where it protects such links, only when
        // the link is the saver's or the folder owner's.
        {"a link planted in a sticky folder, links protected", "s/l", "w/f", 0, false, OLD, EITHER, 0646,
         stickyLink(0, 1234, true, Links::ON)},
        {"a link planted in a sticky folder, links not protected", "s/l", "w/f", 0, true, NEW, EITHER, 0646,
         stickyLink(0, 1234, true, Links::OFF)},
        {"the sticky folder's owner's link, links protected", "s/l", "w/f", 0, true, NEW, EITHER, 0646,
         stickyLink(1234, 1234, true, Links::ON)},
        {"the saver's own link in a sticky folder, links protected", "s/l", "w/f", 0, true, NEW, IN_PLACE, 0646,
         stickyLink(0, kNobody, false, Links::ON)},
        // A setting that cannot be read counts as on, as the system still
        // applies it.
        {"a link planted in a sticky folder, the links' setting empty", "s/l", "w/f", 0, false, OLD, EITHER, 0646,
         stickyLink(0, 1234, true, Links::EMPTY)},
        {"a link planted in a sticky folder, the links' setting missing", "s/l", "w/f", 0, false, OLD, EITHER, 0646,
         stickyLink(0, 1234, true, Links::MISSING)},
        {"a link planted in a sticky folder, the links' setting unreadable to the saver", "s/l", "w/f", 0, false, OLD,
         EITHER, 0646, stickyLink(0, 1234, false, Links::UNREADABLE)},

        // A write over a file that fails gives it back its old length; one
        // that fails before any byte leaves it as it was.
        {"a file of two names, a write failing at the first byte", "w/a", "w/b", 0, false, OLD, EITHER, 0666,
         failing(0, twoNamesGrowing)},
        {"a file of two names, a write failing part way", "w/a", "w/b", 0, false, ANY, EITHER, 0666,
         failing(5 * 4096, twoNamesGrowing), newThenOld},
        {"the saver's own 6755 file of two names, a write failing at the first byte", "w/m", "w/m", 0, false, OLD,
         EITHER, 06755,
         failing(0, [mine](Area& a) -> std::string {
             std::string why = mine("w/m", 06755)(a);
             if (why.empty() && link(a.Path("w/m").c_str(), a.Path("w/m2").c_str()) != 0) why = "no second name";
             return why;
         })},
        {"tmpfs: a sparse file of two names, 8 KiB free", "f", "f", 0, false, OLD, EITHER, 0644, sparse("tmpfs"),
         holesKept},
        {"ext4: a sparse file of two names, 8 KiB free", "f", "f", 0, false, OLD, EITHER, 0644, sparse("ext4"),
         holesKept},
        {"ext4: another user's file of bytes and holes, of two names, 8 KiB free, the saver may not read it",
         "f", "f", 0, false, OLD, EITHER, 0602, sparse("ext4", kBytesAndHoles, true), holesKept},
        {"a file of two names, its sync failing", "w/a", "w/b", 0, false, NEW, EITHER, 0666,
         [](Area& a) -> std::string {
             a.fileSyncError = EIO;
             return "";
         }},

        // Filesystems without the call that reserves blocks (ext2 and ext3
        // below too): the room is made byte by byte, without reading the file.
        {"ext4 without extents: over a file of two names, longer", "w/a", "w/b", 0, true, NEW, IN_PLACE, 0666,
         onImage("ext4 without extents", twoNamesGrowing)},
        {"ext4 without extents: a sparse file of two names, 8 KiB free", "f", "f", 0, false, OLD, EITHER, 0644,
         sparse("ext4 without extents"), holesKept},

        // The new file's place in its folder is on disk before the save
        // says it is saved; where it cannot be, the save says so.
        {"the folder synced once the new file is in place", "w/m", "w/m", 0, true, NEW, BESIDE, 0644, syncsTold,
         folderSynced},
        {"the folder's sync failing once the new file is in place", "w/m", "w/m", 0, false, NEW, EITHER, 0644,
         [mine](Area& a) -> std::string {
             a.folderSyncError = EIO;
             a.replaced = true;
             return mine("w/m", 0644)(a);
         }},
        {"a new name made in place, the folder synced", "w/new", "w/new", 0, true, NEW, EITHER, 0644, newInPlace,
         folderSynced},
        {"a new name made in place, the folder's sync failing", "w/new", "w/new", 0, false, ANY, EITHER, -1,
         [newInPlace](Area& a) -> std::string {
             a.folderSyncError = EIO;
             return newInPlace(a);
         }},
        {"a folder its filesystem cannot sync", "w/m", "w/m", 0, true, NEW, BESIDE, 0644,
         [mine](Area& a) -> std::string {
             a.folderSyncError = EINVAL;
             return mine("w/m", 0644)(a);
         }},
        {"a folder the saver may write but not read", "wx/m", "wx/m", 0, true, NEW, IN_PLACE, 0644,
         [mine](Area& a) -> std::string {
             mkdir(a.Path("wx").c_str(), 0777);
             std::string why = mine("wx/m", 0644)(a);
             chmod(a.Path("wx").c_str(), 0333);
             return why;
         }},

        // A folder whose names cannot change: written over, never beside.
        {"ext4: an append-only folder", "x/m", "x/m", 0, true, NEW, IN_PLACE, 0644, fixedFolder("ext4", FS_APPEND_FL)},
        {"ext4: an append-only folder, a write failing", "x/m", "x/m", 0, false, OLD, EITHER, 0644,
         failing(0, fixedFolder("ext4", FS_APPEND_FL))},
        {"ext4: an immutable folder", "x/m", "x/m", 0, true, NEW, IN_PLACE, 0644, fixedFolder("ext4", FS_IMMUTABLE_FL)},

        // Attributes the saver cannot see or set again.
        {"the saver's own file with a trusted attribute", "w/m", "w/m", 0, true, NEW, BESIDE, 0644,
         [mine](Area& a) -> std::string {
             if (geteuid() != 0) return kNeedsRoot;  // to set it
             a.lost = {"trusted.note"};
             return mine("w/m", 0644, "trusted.note")(a);
         }},
        {"a file of two names with a trusted attribute, written over", "w/a", "w/b", 0, true, NEW, IN_PLACE, 0666,
         [](Area& a) -> std::string {
             if (geteuid() != 0) return kNeedsRoot;  // to set it
             return SetAttribute(a.Path("w/a"), "trusted.note", "kept");
         }},
        {"the saver's own file with a file capability", "w/m", "w/m", 0, true, NEW, IN_PLACE, 0755,
         [mine, &capability](Area& a) -> std::string {
             if (geteuid() != 0) return kNeedsRoot;  // to set it
             a.lost = {"security.capability"};
             std::string why = mine("w/m", 0755)(a);
             return why.empty() ? SetAttribute(a.target, "security.capability", capability) : why;
         }},
        {"another user's file with a file capability saved by root", "w/m", "w/m", 0, true, NEW, BESIDE, 0755,
         [theirs, &capability](Area& a) -> std::string {
             a.asRoot = true;
             std::string why = theirs("w/m", 0755, 1234, 4321)(a);
             return why.empty() ? SetAttribute(a.target, "security.capability", capability) : why;
         }},
    };
    // Writing over a file on ext2 and ext3, which have no call that
    // reserves blocks.
    std::deque<std::string> names;  // the rows' names, which the rows point into
    for (const char* type : {"ext2", "ext3"}) {
        auto named = [&names, type](const char* what) {
            return names.emplace_back(type + std::string(": ") + what).c_str();
        };
        cases.insert(cases.end(), {
            {named("over a file of two names, longer"), "w/a", "w/b", 0, true, NEW, IN_PLACE, 0666,
             onImage(type, twoNamesGrowing)},
            {named("over a file of two names, shorter"), "w/a", "w/b", 0, true, NEW, IN_PLACE, 0666, onImage(type)},
            {named("another user's shared file in a folder that takes no new file"), "ro/f", "ro/f", 0, true, NEW,
             IN_PLACE, 0666, onImage(type)},
            {named("an append-only folder"), "x/m", "x/m", 0, true, NEW, IN_PLACE, 0644,
             fixedFolder(type, FS_APPEND_FL)},
            {named("a sparse file of two names, 8 KiB free"), "f", "f", 0, false, OLD, EITHER, 0644, sparse(type),
             holesKept},
            {named("a file of bytes then a hole to its end, of two names, 8 KiB free"), "f", "f", 0, false, OLD,
             EITHER, 0644, sparse(type, kBytesThenHole), holesKept},
            {named("another user's file of bytes and holes, of two names, 8 KiB free, the saver may not read it"), "f",
             "f", 0, false, OLD, EITHER, 0602, sparse(type, kBytesAndHoles, true), holesKept},
            // Root's saves go through the same descriptor, open for writing only.
            {named("a file of two names saved by root, longer"), "w/a", "w/b", 0, true, NEW, IN_PLACE,
             0666, onImage(type, [twoNamesGrowing](Area& a) -> std::string {
                 a.asRoot = true;
                 return twoNamesGrowing(a);
             })},
            {named("a file of bytes and holes, of two names, 8 KiB free, saved by root"), "f", "f", 0,
             false, OLD, EITHER, 0602, [sparse, kBytesAndHoles, type](Area& a) -> std::string {
                 a.asRoot = true;
                 return sparse(type, kBytesAndHoles, true)(a);
             },
             holesKept},
        });
    }
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    int skipped = 0;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = dir + "/area";
        std::system(("chmod -R u+rwx " + root + " 2>/dev/null; rm -rf " + root + " " + root + ".img").c_str());
        support::Outcome o = support::InChild([&] { RunSaveRow(c, root); });
        if (o.out.rfind("skip: ", 0) == 0) {
            std::printf("[ SKIPPED  ] row \"%s\": %s", c.what, o.out.c_str() + 6);
            ++skipped;
            continue;
        }
        EXPECT_EQ(o.code, 0) << "3: the row could not be set up; -1: killed";
        EXPECT_EQ(o.out, "");
    }
    if (skipped) RecordProperty("skipped_rows", skipped);
    std::system(("chmod -R u+rwx " + dir + " 2>/dev/null").c_str());  // so that it can be removed
}

// Two processes saving one file at once, each save meeting the files the
// other puts in its place: none fails for it, and the file is whole, one
// or the other's.  On a tmpfs of the test's own, where a sync costs
// nothing, so that the saves come thick.
TEST_F(FileTest, SavesBesideAnotherSaveOfTheFileSucceed) {
    const int kSaves = 3000;
    const std::string path = dir + "/f";
    support::Outcome o = support::InChild([&] {
        alarm(60);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0) {
            std::printf("skip: no tmpfs of its own (%s)\n", std::strerror(errno));
            support::ExitChild(0);
        }
        FILE* fp = std::fopen(path.c_str(), "wb");
        if (!fp || std::fclose(fp) != 0) support::ExitChild(3);
        int go[2], counts[2];
        if (pipe(go) != 0 || pipe(counts) != 0) support::ExitChild(3);
        pid_t savers[2];
        for (int k = 0; k < 2; ++k) {
            savers[k] = fork();
            if (savers[k] == 0) {
                alarm(50);
                close(go[1]);
                int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
                if (null < 0 || dup2(null, 1) < 0) _exit(3);
                char byte;
                if (read(go[0], &byte, 1) != 0) _exit(3);  // all start as the pipe closes
                std::string bytes(4096, char('a' + k));
                int failed = 0;
                for (int i = 0; i < kSaves; ++i) failed += !File::file_Save(path.c_str(), &bytes[0], int(bytes.size()));
                _exit(write(counts[1], &failed, sizeof failed) == sizeof failed ? 0 : 3);
            }
        }
        close(go[0]);
        close(go[1]);
        close(counts[1]);
        int failed[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            int status = 0;
            waitpid(savers[k], &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("a saver ended with status %d\n", status);
        }
        if (read(counts[0], failed, sizeof failed) != sizeof failed) std::printf("the savers did not say\n");
        if (failed[0] != 0 || failed[1] != 0)
            std::printf("%d and %d of %d saves each failed\n", failed[0], failed[1], kSaves);
        std::string bytes = ReadAll(path);
        if (bytes != std::string(4096, 'a') && bytes != std::string(4096, 'b'))
            std::printf("the file holds %zu bytes starting \"%s\"\n", bytes.size(), bytes.substr(0, 8).c_str());
        DIR* dp = opendir(dir.c_str());
        while (dirent* e = dp ? readdir(dp) : nullptr) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && n != "f") std::printf("%s left in the folder\n", n.c_str());
        }
        if (dp) closedir(dp);
        support::ExitChild(0);
    });
    if (o.out.rfind("skip: ", 0) == 0) GTEST_SKIP() << o.out.substr(6);
    EXPECT_EQ(o.code, 0) << "3: not set up; -1: killed";
    EXPECT_EQ(o.out, "");
}

TEST_F(FileTest, SaveWritesAndTruncates) {
    std::string path = Make("s.bin", "longer old contents");
    char data[] = "new";
    EXPECT_TRUE(File::file_Save(path.c_str(), data, 3));
    char* p = nullptr;
    int len = 0;
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    EXPECT_EQ(std::string(p, size_t(len)), "new");
    std::free(p);
    EXPECT_TRUE(File::file_Save(path.c_str(), data, 0));
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    EXPECT_EQ(len, 0) << "an empty save empties the file";
    std::free(p);
}

}  // namespace
