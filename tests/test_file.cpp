// Whole-file helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "file.h"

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

TEST_F(FileTest, ReadOnlyFileFailsTheUpdateOpenOnly) {
    if (geteuid() == 0) GTEST_SKIP() << "root opens read-only files for update";
    std::string path = Make("ro.bin", "xyz");
    chmod(path.c_str(), 0444);
    char buf[8];
    int len = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File::file_Load(path.c_str(), buf, 8, &len));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File error [" + path + "]\n");
    char* p = nullptr;
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    EXPECT_EQ(len, 3);
    std::free(p);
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

TEST_F(FileTest, SaveWritesAndTruncates) {
    std::string path = Make("s.bin", "longer old contents");
    char data[] = "new";
    EXPECT_TRUE(File::file_Save(path.c_str(), data, 3));
    char* p = nullptr;
    int len = 0;
    ASSERT_TRUE(File::file_malloc_Load(path.c_str(), &p, &len));
    EXPECT_EQ(std::string(p, size_t(len)), "new");
    std::free(p);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File::file_Save((dir + "/no/such/dir").c_str(), data, 3));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File error [" + dir + "/no/such/dir]\n");
}

}  // namespace
