// The settings reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "env.h"

namespace {

// A reader holding the given bytes as its file image.
struct Image {
    Env env;
    // The buffer gets one spare byte, but only the image is copied, and m_len is the image length.
    // Lookups are bounded by m_len: the row with an embedded zero byte still finds its value.
    explicit Image(const std::string& bytes) {
        env.m_pBuf = static_cast<char*>(std::malloc(bytes.size() + 1));
        std::memcpy(env.m_pBuf, bytes.data(), bytes.size());
        env.m_len = int(bytes.size());
    }
};

// value starts as "junk", so a miss that left it alone would show in the result. The miss rows
// expect "", which means FindValue writes an empty value on a miss. stdout is captured for the
// error line.
std::string Lookup(const std::string& bytes, const char* key, bool* found, std::string* out) {
    Image img(bytes);
    char value[256] = "junk";
    ::testing::internal::CaptureStdout();
    *found = img.env.FindValue(key, value, img.env.m_len);
    *out = ::testing::internal::GetCapturedStdout();
    return value;
}

// A key is a line's first token. Blanks, tabs, control bytes and bytes above 0x7F separate tokens,
// and only LF ends a line, so a lone CR does not. A key alone on its line takes the next second
// token ("1" in the Fps row). At the file's end, it comes back as itself.
TEST(EnvTest, LookupFollowsTheTokenRules) {
    struct Case { const char* name; std::string bytes; const char* key; bool found; const char* value; };
    const Case cases[] = {
        {"value ends the file", "Interval 1", "Interval", true, "1"},
        {"with a final line end", "Interval 1\n", "Interval", true, "1"},
        {"blanks and further tokens", "  Fps   60.0  extra\n", "Fps", true, "60.0"},
        {"tabs separate", "Fps\t30\n", "Fps", true, "30"},
        {"no assignment sign", "Fps=60\n", "Fps", false, ""},
        {"case matters", "fps 60\n", "Fps", false, ""},
        {"the first line decides", "Fps 30\nFps 60\n", "Fps", true, "30"},
        {"a key alone takes the next second token", "Fps\n30\nInterval 1\n", "Fps", true, "1"},
        {"a key that is not first is no key", "x Fps 30\n", "Fps", false, ""},
        {"the last token alone reads as itself", "Interval 1\nFps", "Fps", true, "Fps"},
        {"the last line's key alone", "Interval 1\nFps\n", "Fps", true, "Fps"},
        {"CR LF", "Fps 30\r\nInterval 2\r\n", "Interval", true, "2"},
        {"lone CR keeps one line", "Fps 30\rInterval 2\r", "Interval", false, ""},
        {"lone CR: only the first token is a key", "Fps 30\rInterval 2\r", "Fps", true, "30"},
        {"high bytes separate", "Fps\x80" "45\n", "Fps", true, "45"},
        {"control bytes separate", std::string("Fps\x01\x00" "50\n", 7), "Fps", true, "50"},
        {"empty key never matches", "Fps 30\n", "", false, ""},
        {"empty file", "", "Fps", false, ""},
    };
    for (const Case& c : cases) {
        bool found = false;
        std::string out;
        std::string value = Lookup(c.bytes, c.key, &found, &out);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        // Every miss prints exactly one error line naming the key, and a hit prints nothing.
        EXPECT_EQ(out, c.found ? "" : std::string("error Can not found Value [") + c.key + "]\n") << c.name;
    }
}

// The 300-byte value comes back cut to 255 bytes, which fits the 256-byte value buffer. A 400-byte
// first token does not stop the scan, and Fps on the next line is still found.
TEST(EnvTest, LongTokensAreCutAndTheScanGoesOn) {
    std::string longValue(300, 'v');
    bool found = false;
    std::string out;
    std::string value = Lookup("Title " + longValue + "\nFps 30\n", "Title", &found, &out);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, std::string(255, 'v'));
    value = Lookup(std::string(400, 'k') + " 1\nFps 30\n", "Fps", &found, &out);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, "30");
}

// The numbers are read up to the first non-digit: "12px" gives 12, "-3" gives -3 and "0x10" gives
// 0. Each missing key prints one error line and returns 0, 0.0 or "".
TEST(EnvTest, GettersConvertAndMissAsZero) {
    Image img("Fps 59.94\nWidth 12px\nHex 0x10\nName qelt\nMinus -3\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FLOAT_EQ(img.env.GetFloat("Fps"), 59.94f);
    EXPECT_EQ(img.env.GetInt("Width"), 12);
    EXPECT_EQ(img.env.GetInt("Hex"), 0);
    EXPECT_EQ(img.env.GetInt("Minus"), -3);
    EXPECT_EQ(img.env.GetString("Name"), "qelt");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(img.env.GetInt("None"), 0);
    EXPECT_EQ(img.env.GetFloat("None"), 0.0f);
    EXPECT_EQ(img.env.GetString("None"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "error Can not found Value [None]\nerror Can not found Value [None]\n"
              "error Can not found Value [None]\n");
}

// A missing file prints its own error line and leaves m_pBuf null with m_len at 0. Later lookups
// then miss with the usual line.
TEST(EnvTest, MissingFileLeavesTheReaderEmpty) {
    Env env;
    ::testing::internal::CaptureStdout();
    env.Load("/nonexistent/env.ini");
    EXPECT_EQ(env.GetInt("Fps"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "File error [/nonexistent/env.ini]\nerror Can not found Value [Fps]\n");
    EXPECT_EQ(env.m_pBuf, nullptr);
    EXPECT_EQ(env.m_len, 0);
}

// mkstemp creates a uniquely named file, which is filled through a FILE stream and closed before
// Load reads it back. The keys are looked up in the opposite order to the one they were written
// in.
TEST(EnvTest, LoadReadsAFile) {
    char path[] = "/tmp/qelt-env-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* fp = fdopen(fd, "wb");
    std::fputs("buf_w 320\nbuf_h 200\n", fp);
    std::fclose(fp);
    Env env;
    env.Load(path);
    EXPECT_EQ(env.GetInt("buf_h"), 200);
    EXPECT_EQ(env.GetInt("buf_w"), 320);
    std::remove(path);
}

}  // namespace
