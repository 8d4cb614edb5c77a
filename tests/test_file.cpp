// Whole-file helpers.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    for (const std::string& path : {sub, fifo, null, big}) {
        char* p = nullptr;
        int len = 5;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(File::file_malloc_Load(path.c_str(), &p, &len)) << path;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File error [" + path + "]\n");
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(len, 5);
    }
    struct Case { std::string path; std::string out; };
    const Case cases[] = {
        {sub, "File error [" + sub + "]\n"},    // not opened for update
        {fifo, "File error [" + fifo + "]\n"},
        {null, "File error [" + null + "]\n"},
        {big, ""},                              // too large for the buffer
    };
    for (const Case& c : cases) {
        char buf[8];
        int len = 5;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(File::file_Load(c.path.c_str(), buf, 8, &len)) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(len, 5);
    }
    alarm(0);
}

// Saves in every situation a user meets, each in a child process that runs
// as a user who owns none of the files (so that their permission bits
// apply), with the umask 022 and, where the case says, a limit on the size
// of the files it writes.  A save that succeeds leaves exactly the new
// bytes under the name, prints nothing and leaves no other file behind; one
// that fails prints the name's "File error" line and, wherever a new file
// could be made beside the old one, leaves the old bytes whole.
TEST_F(FileTest, SaveKeepsTheOldFileWhenItFails) {
    const std::string oldBytes(100000, 'o');
    const std::string newBytes(50000, 'n');
    enum Kept { NEW, OLD, ANY };  // what the file the name stands for holds afterwards
    struct Case {
        const char* what;
        const char* name;    // saved to, under the test's directory
        const char* target;  // the file whose bytes are checked; null: none
        long limit;          // RLIMIT_FSIZE during the save; 0 for none
        bool saved;
        Kept kept;
        int mode;            // permission bits of the target afterwards; -1 unchecked
    };
    // w/ takes new files; ro/ takes none.
    const Case cases[] = {
        {"over an existing file", "w/f", "w/f", 0, true, NEW, 0646},
        {"a new file", "w/new", "w/new", 0, true, NEW, 0644},
        {"through a link", "w/link", "w/sub/real", 0, true, NEW, 0662},
        {"through a link to a file not there yet", "w/dangling", "w/sub/later", 0, true, NEW, 0644},
        {"over a file of two names", "w/a", "w/b", 0, true, NEW, 0666},
        {"the size limit hit part way", "w/f", "w/f", 8192, false, OLD, 0646},
        {"a read-only file", "w/ro", "w/ro", 0, false, OLD, 0444},
        {"a directory that takes no new file", "ro/f", "ro/f", 0, true, NEW, 0666},
        {"the same, the file read-only", "ro/ro", "ro/ro", 0, false, OLD, 0444},
        {"the same, the size limit hit part way", "ro/f", "ro/f", 8192, false, ANY, 0666},
        {"a new file in a directory that takes none", "ro/new", nullptr, 0, false, ANY, -1},
        {"a named pipe", "w/pipe", nullptr, 0, false, ANY, -1},
        {"a directory", "w/sub", nullptr, 0, false, ANY, -1},
        {"a missing directory", "none/f", nullptr, 0, false, ANY, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf " + dir + "/w " + dir + "/ro").c_str());
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir + "/w").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((dir + "/w/sub").c_str(), 0777), 0);
        ASSERT_EQ(mkdir((dir + "/ro").c_str(), 0777), 0);
        ASSERT_EQ(chmod((dir + "/w").c_str(), 0777), 0);  // whatever the umask
        ASSERT_EQ(chmod((dir + "/w/sub").c_str(), 0777), 0);
        for (const char* f : {"w/f", "w/sub/real", "w/a", "w/ro", "ro/f", "ro/ro"}) Make(f, oldBytes);
        ASSERT_EQ(chmod((dir + "/w/f").c_str(), 0646), 0);
        ASSERT_EQ(chmod((dir + "/w/sub/real").c_str(), 0662), 0);
        ASSERT_EQ(chmod((dir + "/w/a").c_str(), 0666), 0);
        ASSERT_EQ(chmod((dir + "/w/ro").c_str(), 0444), 0);
        ASSERT_EQ(chmod((dir + "/ro/f").c_str(), 0666), 0);
        ASSERT_EQ(chmod((dir + "/ro/ro").c_str(), 0444), 0);
        ASSERT_EQ(link((dir + "/w/a").c_str(), (dir + "/w/b").c_str()), 0);
        ASSERT_EQ(symlink("sub/real", (dir + "/w/link").c_str()), 0);
        ASSERT_EQ(symlink("sub/later", (dir + "/w/dangling").c_str()), 0);
        ASSERT_EQ(mkfifo((dir + "/w/pipe").c_str(), 0666), 0);
        ASSERT_EQ(chmod((dir + "/w/pipe").c_str(), 0666), 0);  // may be opened for writing
        ASSERT_EQ(chmod((dir + "/ro").c_str(), 0555), 0);

        const std::string name = dir + "/" + c.name;
        std::string data = newBytes;
        support::Outcome o = support::InChild([&] {
            alarm(20);  // a save that blocks ends the child, and fails the case
            umask(022);
            if (!support::AsAnotherUser()) support::ExitChild(3);
            if (c.limit) {
                std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
                struct rlimit lim = {rlim_t(c.limit), rlim_t(c.limit)};
                if (setrlimit(RLIMIT_FSIZE, &lim) != 0) support::ExitChild(3);
            }
            support::ExitChild(File::file_Save(name.c_str(), &data[0], int(data.size())) ? 0 : 1);
        });
        EXPECT_EQ(o.code, c.saved ? 0 : 1) << "3: the child could not be set up; -1: killed";
        EXPECT_EQ(o.out, c.saved ? "" : "File error [" + name + "]\n");
        if (c.target) {
            std::string target = dir + "/" + c.target;
            if (c.kept != ANY) {
                char* p = nullptr;
                int len = 0;
                ASSERT_TRUE(File::file_malloc_Load(target.c_str(), &p, &len));
                std::string got(p, size_t(len));
                std::free(p);
                EXPECT_TRUE(got == (c.kept == NEW ? newBytes : oldBytes))
                    << "holds " << got.size() << " bytes, starting " << got.substr(0, 8);
            }
            struct stat st;
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            if (c.mode >= 0) {
                EXPECT_EQ(int(st.st_mode & 07777), c.mode) << std::oct << st.st_mode;
            }
        }
        // Links stay links, naming what they named; the pipe stays a pipe.
        char linked[64] = {};
        EXPECT_EQ(readlink((dir + "/w/link").c_str(), linked, sizeof linked - 1), 8);
        EXPECT_STREQ(linked, "sub/real");
        struct stat st;
        ASSERT_EQ(lstat((dir + "/w/dangling").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(lstat((dir + "/w/pipe").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        // No file of the save's own is left in any directory.
        for (const char* d : {"w", "w/sub", "ro"}) {
            DIR* dp = opendir((dir + "/" + d).c_str());
            ASSERT_NE(dp, nullptr);
            while (dirent* e = readdir(dp)) {
                std::string n = e->d_name;
                EXPECT_TRUE(n == "." || n == ".." || n[0] != '.') << n << " left in " << d;
            }
            closedir(dp);
        }
    }
    ASSERT_EQ(chmod((dir + "/ro").c_str(), 0755), 0);  // so that it can be removed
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
