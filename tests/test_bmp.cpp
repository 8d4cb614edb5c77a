// The BMP reader: header checks and their messages, row lengths, pixel
// conversion, row order, short files, and random files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bmp.h"
#include "bmp_file.h"

namespace {

using bmptest::Bytes;
using bmptest::BmpFile;
using bmptest::PutLe;

// Gives each test its own directory under /tmp, made in SetUp and removed with rm -rf in TearDown,
// so files written by one test never meet another.
struct BmpTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/qelt-bmp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    // Every write with the default name replaces the same p.bmp;
    // EachFailureHasItsMessageOnItsStream builds its expected path as dir + "/p.bmp" and relies on
    // this.
    std::string Write(const Bytes& bytes, const char* name = "p.bmp") {
        std::string path = dir + "/" + name;
        bmptest::WriteFile(path, bytes);
        return path;
    }
    // The pixel (x, memory row r) of a reader, as 0xRRGGBBAA.
    static uint32_t Pixel(const Bmp& b, int x, int r) {
        // The reader's buffer holds 4 bytes a pixel, rows of m_width pixels with no padding: for
        // width 2, pixel (1, 0) starts at byte 4. The four bytes are packed first to last, so the
        // hex reads red, green, blue, alpha.
        const unsigned char* p = static_cast<const unsigned char*>(b.m_pBuf) + 4 * (size_t(r) * size_t(b.m_width) + size_t(x));
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // A reader that failed is inactive, with zero width and height and no buffer.
    static void ExpectFailed(const Bmp& b) {
        EXPECT_FALSE(b.m_flgActive);
        EXPECT_EQ(b.m_width, 0);
        EXPECT_EQ(b.m_height, 0);
        EXPECT_EQ(b.m_pBuf, nullptr);
    }
};

TEST_F(BmpTest, RowsArePaddedToFourBytes) {
    // Two rows each; the second starts one padded row after the first, and
    // the padding is filled with a value no pixel has.
    struct Case { int bpp, width, lineSize; };
    // lineSize is the row's byte count rounded up to 4: 24 bits at width 3 is 9 bytes, so 12; 8
    // bits at width 5 is 8; 32 bits at width 3 is 12 with no padding.
    for (Case c : {Case{24, 1, 4}, Case{24, 4, 12}, Case{24, 3, 12}, Case{8, 3, 4}, Case{8, 5, 8}, Case{32, 3, 12}}) {
        BmpFile f;
        f.bpp = c.bpp;
        f.width = c.width;
        f.height = 2;
        // A grey palette maps index i to i in each channel, so an index byte shows up unchanged as
        // the red byte.
        if (c.bpp == 8)
            for (int i = 0; i < 256; i++) f.palette.push_back(uint32_t(i) * 0x010101u);
        int bytesPer = c.bpp / 8;
        for (int r = 0; r < 2; r++) {
            // Row r's bytes count up from r * 100 + 1, so row 1 starts at 101; the resize then
            // pads the row out to its full line with 0xEE.
            for (int x = 0; x < c.width * bytesPer; x++) f.rows.push_back((unsigned char)(r * 100 + x + 1));
            f.rows.resize(size_t((r + 1) * c.lineSize), 0xEE);
        }
        Bmp b(Write(f.Build()).c_str());
        ASSERT_TRUE(b.m_flgActive) << c.bpp << " " << c.width;
        const unsigned char* p = static_cast<const unsigned char*>(b.m_pBuf);
        // The second row's first pixel carries the bytes 101 (and up).
        size_t second = size_t(c.width) * 4;
        // At 8 bits the index 101 selects grey 101, whose red byte comes first.
        if (c.bpp == 8) {
            EXPECT_EQ(p[second], 101) << c.width;
        } else {
            EXPECT_EQ(p[second + 2], 101) << c.bpp << " " << c.width;  // blue is stored first
        }
    }
}

TEST_F(BmpTest, ConvertsEachDepthToRgba) {
    BmpFile f24;
    f24.width = 2;
    f24.rows = {0x30, 0x20, 0x10, 0x03, 0x02, 0x01, 0, 0};  // two pixels, B G R, then padding
    Bmp b24(Write(f24.Build()).c_str());
    ASSERT_TRUE(b24.m_flgActive);
    // The file's bytes 0x30 0x20 0x10 are blue, green, red, so the pixel reads 0x102030; a 24-bit
    // pixel is always given alpha 0xFF.
    EXPECT_EQ(Pixel(b24, 0, 0), 0x102030FFu);
    EXPECT_EQ(Pixel(b24, 1, 0), 0x010203FFu);

    BmpFile f32;
    f32.bpp = 32;
    f32.width = 2;
    f32.rows = {0x30, 0x20, 0x10, 0x7F, 0x03, 0x02, 0x01, 0x00};
    Bmp b32(Write(f32.Build(), "32.bmp").c_str());
    ASSERT_TRUE(b32.m_flgActive);
    EXPECT_EQ(Pixel(b32, 0, 0), 0x1020307Fu) << "the fourth byte is alpha";
    // An alpha of 0 is kept as it is, not raised to opaque.
    EXPECT_EQ(Pixel(b32, 1, 0), 0x01020300u);

    BmpFile f8;
    f8.bpp = 8;
    f8.width = 3;
    f8.palette.assign(256, 0);
    // A palette entry is 0x00RRGGBB, so 0xAABBCC gives red 0xAA, green 0xBB, blue 0xCC.
    f8.palette[1] = 0xAABBCC;
    f8.palette[255] = 0x112233;
    // Three index bytes and one padding byte; index 0 picks the zeroed entry, black, still with
    // alpha 0xFF.
    f8.rows = {1, 255, 0, 0};
    Bmp b8(Write(f8.Build(), "8.bmp").c_str());
    ASSERT_TRUE(b8.m_flgActive);
    EXPECT_EQ(Pixel(b8, 0, 0), 0xAABBCCFFu);
    EXPECT_EQ(Pixel(b8, 1, 0), 0x112233FFu);
    EXPECT_EQ(Pixel(b8, 2, 0), 0x000000FFu);
}

// Stored row r lands in memory row r: the reader does not flip the bottom-up order of the file.
TEST_F(BmpTest, RowsKeepTheFileOrder) {
    BmpFile f;
    f.width = 1;
    f.height = 3;
    // Each 4-byte row is blue, green, red, padding, so shifting the pixel right by 24 leaves the
    // red value.
    f.rows = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0};  // red 1, 2, 3 in stored order
    Bmp b(Write(f.Build()).c_str());
    ASSERT_TRUE(b.m_flgActive);
    EXPECT_EQ(b.m_width, 1);
    EXPECT_EQ(b.m_height, 3);
    for (int r = 0; r < 3; r++) EXPECT_EQ(Pixel(b, 0, r) >> 24, uint32_t(r + 1)) << r;
}

TEST_F(BmpTest, ShortPaletteLendsItsEntriesFromThePixelRows) {
    // A palette of two entries: the rows follow at 54 + 8, and the 1024
    // bytes taken as the palette run into them; the indices 0 and 1 still
    // select the first two.
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The header by hand: pixel data at 62, a 40-byte info header, width 2, height 1, 8 bits.
    PutLe(b, 10, 54 + 8, 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, 2, 4);
    PutLe(b, 22, 1, 4);
    PutLe(b, 28, 8, 2);
    PutLe(b, 54, 0x0000FF, 4);  // blue
    PutLe(b, 58, 0xFF0000, 4);  // red
    // The indices 1 and 0, then two bytes of padding.
    b.insert(b.end(), {1, 0, 0, 0});
    Bmp bmp(Write(b).c_str());
    ASSERT_TRUE(bmp.m_flgActive);
    EXPECT_EQ(Pixel(bmp, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(bmp, 1, 0), 0x0000FFFFu);
}

TEST_F(BmpTest, BytesPastTheEndReadAs0xFF) {
    BmpFile f;
    f.width = 2;
    f.height = 2;
    // Two rows need 16 bytes (6 padded to 8 each); only 5 are given. Pixel 1 has blue 4 and green
    // 5, and its missing red reads 0xFF, so 0xFF0504FF; row 1 lies wholly past the end and is
    // white.
    f.rows = {1, 2, 3, 4, 5};  // the first pixel and part of the second
    Bytes bytes = f.Build();
    Bmp b(Write(bytes).c_str());
    ASSERT_TRUE(b.m_flgActive);
    EXPECT_EQ(Pixel(b, 0, 0), 0x030201FFu);
    EXPECT_EQ(Pixel(b, 1, 0), 0xFF0504FFu);
    EXPECT_EQ(Pixel(b, 0, 1), 0xFFFFFFFFu);

    // At 8 bits an index past the end is 255, an entry of the table: here
    // one the file does not reach, so zeroed.
    Bytes p(56, 0);
    p[0] = 'B';
    p[1] = 'M';
    PutLe(p, 10, 2000, 4);
    PutLe(p, 14, 40, 4);
    PutLe(p, 18, 1, 4);
    PutLe(p, 22, 1, 4);
    PutLe(p, 28, 8, 2);
    // Entry 0 is made blue and green 0x77, so a reader that took index 0 would give 0x007777FF;
    // black shows that entry 255 was used.
    p[54] = p[55] = 0x77;  // the start of entry 0
    Bmp b8(Write(p, "short8.bmp").c_str());
    ASSERT_TRUE(b8.m_flgActive);
    EXPECT_EQ(Pixel(b8, 0, 0), 0x000000FFu);
}

TEST_F(BmpTest, EachFailureHasItsMessageOnItsStream) {
    std::string missing = dir + "/none.bmp";
    struct Case { const char* what; Bytes bytes; std::string out, err; };
    auto bytesOf = [](BmpFile f) { return f.Build(); };
    BmpFile good;
    good.rows = {1, 2, 3, 0};
    BmpFile lower = good; lower.sig = "bm";
    BmpFile v4 = good; v4.infoSize = 108;
    BmpFile v5 = good; v5.infoSize = 124;
    BmpFile fields = good; fields.compression = 3;
    BmpFile topDown = good; topDown.height = -1;
    BmpFile leftward = good; leftward.width = -4;
    BmpFile huge = good; huge.width = 0x7FFFFFFF; huge.height = 0x7FFFFFFF;
    BmpFile wide = good; wide.width = 16385;
    BmpFile b16 = good; b16.bpp = 16;
    BmpFile b4 = good; b4.bpp = 4;
    BmpFile b1 = good; b1.bpp = 1;
    // One byte short of the 56 that FiftySixBytesPassTheSizeTest accepts.
    Bytes bytes55 = bytesOf(good);
    bytes55.resize(55);
    std::string p = dir + "/p.bmp";
    // The standard-output message, whose number tells the cases apart: 88 for the short file, 100
    // for the signature, 76 for a file that cannot be opened.
    auto head = [](int n, const std::string& name) {
        return "\nERROR!! bmp::Bmp():(" + std::to_string(n) + ")\n>File error [" + name + "]\n\n";
    };
    const Case cases[] = {
        {"55 bytes", bytes55, head(88, p), ""},
        {"lower-case signature", bytesOf(lower), head(100, p), ""},
        {"108-byte header", bytesOf(v4), "", "fclose error " + p + "\n"},
        {"124-byte header", bytesOf(v5), "", "fclose error " + p + "\n"},
        {"bit fields", bytesOf(fields), "", "fclose error " + p + "\n"},
        {"top-down", bytesOf(topDown), "", "rgba assign error " + p + "\n"},
        {"negative width", bytesOf(leftward), "", "rgba assign error " + p + "\n"},
        {"too large", bytesOf(huge), "", "rgba assign error " + p + "\n"},
        {"too wide", bytesOf(wide), "", "rgba assign error " + p + "\n"},
        {"16 bits", bytesOf(b16), "", "invalid bpp type error " + p + "\n"},
        {"4 bits", bytesOf(b4), "", "invalid bpp type error " + p + "\n"},
        {"1 bit", bytesOf(b1), "", "invalid bpp type error " + p + "\n"},
    };
    // Both streams are captured and compared whole, so a message on the wrong stream, or an extra
    // one, fails the case.
    for (const Case& c : cases) {
        Write(c.bytes);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Bmp b(p.c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.what;
        ExpectFailed(b);
    }
    ::testing::internal::CaptureStdout();
    Bmp none(missing.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), head(76, missing));
    ExpectFailed(none);
    // Not a regular file: refused as one that cannot be opened, before any
    // open (a named pipe would block it).
    std::string fifo = dir + "/pipe.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // If an open of the pipe blocked, the alarm's signal would end the test process instead of
    // hanging it; alarm(0) cancels it once all three names are done.
    alarm(20);
    // A named pipe, a directory and a character device are all refused with the same message as a
    // missing file.
    for (const std::string& name : {fifo, dir, std::string("/dev/zero")}) {
        ::testing::internal::CaptureStdout();
        Bmp b(name.c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), head(76, name));
        ExpectFailed(b);
    }
    alarm(0);
}

TEST_F(BmpTest, FiftySixBytesPassTheSizeTest) {
    BmpFile f;
    f.width = 0;
    f.height = 0;
    // The 54-byte header and two bytes make the 56; with width and height 0 the reader succeeds
    // silently with an empty picture.
    f.rows = {0, 0};
    Bytes bytes = f.Build();
    ASSERT_EQ(bytes.size(), 56u);
    ::testing::internal::CaptureStdout();
    Bmp b(Write(bytes).c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(b.m_flgActive) << "an empty picture";
    EXPECT_EQ(b.m_width, 0);
}

TEST_F(BmpTest, SurvivesRandomAndTruncatedFiles) {
    // A fixed seed makes every run mutate the files the same way.
    std::mt19937 rng(12345);
    BmpFile f;
    f.width = 5;
    f.height = 3;
    // Row bytes sized to each depth's padded line at width 5: 15 bytes rounds to 16, 5 to 8, 20
    // stays 20.
    f.rows.assign(16 * 3, 0x5A);
    Bytes base24 = f.Build();
    f.bpp = 8;
    f.palette.assign(256, 0x123456);
    f.rows.assign(8 * 3, 7);
    Bytes base8 = f.Build();
    f.bpp = 32;
    f.rows.assign(20 * 3, 9);
    Bytes base32 = f.Build();
    const Bytes* bases[] = {&base24, &base8, &base32};
    std::string path = dir + "/fuzz.bmp";
    int active = 0;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (int n = 0; n < 3000; n++) {
        // n % 3 picks the base and n % 4 the mutation; as 3 and 4 share no factor, every base
        // meets every mutation.
        Bytes b = *bases[n % 3];
        switch (n % 4) {
            case 0:  // truncated anywhere
                b.resize(rng() % (b.size() + 1));
                break;
            case 1:  // a few bytes changed anywhere, headers included
                for (int k = 0, m = 1 + int(rng() % 8); k < m; k++) b[rng() % b.size()] = (unsigned char)rng();
                break;
            case 2:  // plausible headers with random sizes and offsets
                // Pixel offset below 5000, width and height from -50 to 249.
                PutLe(b, 10, uint32_t(rng() % 5000), 4);
                PutLe(b, 18, uint32_t(int(rng() % 300) - 50), 4);
                PutLe(b, 22, uint32_t(int(rng() % 300) - 50), 4);
                // The new length is random but at least 56, except when n is a multiple of 7; it
                // may exceed the old length, the added bytes zeroed.
                b.resize(rng() % (b.size() + 1) + (n % 7 == 0 ? 0 : 56));
                break;
            default:  // random bytes behind a signature
                b.resize(rng() % 200);
                for (auto& c : b) c = (unsigned char)rng();
                // The signature is restored so the random bytes get past the first check.
                if (b.size() >= 2) b[0] = 'B', b[1] = 'M';
                break;
        }
        Write(b, "fuzz.bmp");
        Bmp bmp(path.c_str());
        if (bmp.m_flgActive) {
            active++;
            EXPECT_GE(bmp.m_width, 0);
            EXPECT_GE(bmp.m_height, 0);
            EXPECT_NE(bmp.m_pBuf, nullptr);
            // Every pixel may be read.
            unsigned sum = 0;
            const unsigned char* p = static_cast<const unsigned char*>(bmp.m_pBuf);
            // Every byte that width and height promise is read, so a buffer shorter than its
            // dimensions would be read past.
            for (size_t i = 0; i < size_t(bmp.m_width) * size_t(bmp.m_height) * 4; i++) sum += p[i];
            (void)sum;
        } else {
            ExpectFailed(bmp);
        }
    }
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    // At least 100 of the 3000 files must still load, so the loop also tests pixels read from
    // damaged data, not just refusals.
    EXPECT_GT(active, 100) << "the mutations keep some files readable";
}

}  // namespace
