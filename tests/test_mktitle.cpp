// The title tool: the shipped drawing becomes the picture beside the
// program, small drawings paint what they say, and bad drawings are
// refused with the line at fault and no picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bmp.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so a missing
// picture or error file compares as empty rather than throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Glyphs() { return std::string(QELT_SOURCE_DIR) + "/assets/font/glyphs.txt"; }

// code is the tool's exit status, or -1 when it did not exit normally (a signal); err is
// everything it wrote to standard error; wrote tells whether the output picture exists after the
// run.
struct ToolRun {
    int code;
    std::string err;
    bool wrote;
};

// Each test gets a fresh directory under /tmp, which TearDown removes with everything the tool
// wrote into it.
struct TitleTool : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template has to be a writable array, not a
        // string literal.
        char tmpl[] = "/tmp/qelt-mktitle-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Writes the drawing to title.txt and runs the tool on it with the shipped glyphs, sending its
    // standard error to a file in the test's directory.
    ToolRun Tool(const std::string& drawing) {
        std::ofstream(dir + "/title.txt", std::ios::binary) << drawing;
        std::string out = dir + "/title.bmp";
        // Removed first so that wrote reports this run alone: a picture left by an earlier call in
        // the same test would make a refused drawing look written.
        std::remove(out.c_str());
        std::string cmd = std::string(QELT_BINARY_DIR) + "/tools/mktitle " + dir + "/title.txt " + Glyphs() +
                          " " + out + " 2>" + dir + "/err";
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir + "/err"), access(out.c_str(), F_OK) == 0};
    }

    // RGB of pixel (x, y) from the top of the picture the tool wrote.
    unsigned Px(const Bmp& bmp, int x, int y) {
        // The BMP keeps its rows bottom-up, 4 bytes a pixel, so row y from the top is stored row
        // m_height - 1 - y: in a 320 x 200 picture, (0, 0) begins at byte 199 * 320 * 4.
        const unsigned char* p = (const unsigned char*)bmp.m_pBuf + ((size_t)(bmp.m_height - 1 - y) * bmp.m_width + x) * 4;
        return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    }
};

const char* const kHead = "size 320 200\ncolour k 000000\ncolour w ffffff\ncolour r ff0000\nfill k\n";

}  // namespace

// The picture beside the program is the shipped drawing's, 320 x 200, and
// more than a few colours: a picture, not a blank.
TEST_F(TitleTool, ShippedDrawingMakesThePictureBesideTheProgram) {
    ToolRun r = Tool(ReadFile(std::string(QELT_SOURCE_DIR) + "/assets/title/title.txt"));
    ASSERT_EQ(r.code, 0) << r.err;
    // The tool's output must match, byte for byte, the picture kept beside the program.
    EXPECT_EQ(ReadFile(dir + "/title.bmp"), ReadFile(std::string(QELT_RUN_DIR) + "/qelt-title.bmp"));
    // Loading the picture must print nothing to standard output.
    testing::internal::CaptureStdout();
    Bmp bmp((std::string(QELT_RUN_DIR) + "/qelt-title.bmp").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(bmp.m_flgActive);
    EXPECT_EQ(bmp.m_width, 320);
    EXPECT_EQ(bmp.m_height, 200);
    std::set<unsigned> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) colours.insert(Px(bmp, x, y));
    EXPECT_GE(colours.size(), 8u);
}

// Each command paints where it says, later ones over earlier ones.
TEST_F(TitleTool, CommandsPaintInOrder) {
    // The shape is two diagonal dots; stamped at scale 3 at (200, 50), each dot becomes a 3 x 3
    // square, so (203, 50) stays black and (203, 53) is white.
    std::string d = std::string(kHead) +
                    "rect 10 20 5 4 w\n"
                    "poly r 100,100 110,100 110,110 100,110\n"
                    "shape dot\n#.\n.#\nend\n"
                    "stamp dot 200 50 3 w\n"
                    "picture 0 190 1\nwr.\nend\n"
                    "text 40 60 1 w I\n";
    ToolRun r = Tool(d);
    ASSERT_EQ(r.code, 0) << r.err;
    Bmp bmp((dir + "/title.bmp").c_str());
    ASSERT_TRUE(bmp.m_flgActive);
    struct Row {
        int x, y;
        unsigned rgb;
    } rows[] = {
        {10, 20, 0xFFFFFF}, {14, 23, 0xFFFFFF}, {15, 23, 0}, {9, 20, 0},     // rect
        {100, 100, 0xFF0000}, {109, 109, 0xFF0000}, {110, 105, 0},           // poly: pixel centres inside
        {200, 50, 0xFFFFFF}, {202, 52, 0xFFFFFF}, {203, 50, 0}, {203, 53, 0xFFFFFF},  // stamp at scale 3
        {0, 190, 0xFFFFFF}, {1, 190, 0xFF0000}, {2, 190, 0},                 // picture, "." left alone
        {0, 0, 0}, {319, 199, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(Px(bmp, row.x, row.y), row.rgb) << row.x << ", " << row.y;
    int lit = 0;
    for (int y = 60; y < 68; ++y)
        for (int x = 40; x < 48; ++x) lit += Px(bmp, x, y) == 0xFFFFFF;
    EXPECT_GT(lit, 4) << "the font's I";
}

// Every bad drawing must end with exit code 1, leave no picture, and print exactly one line naming
// the drawing's file and the line at fault.
TEST_F(TitleTool, RefusesABadDrawingWithTheLineAtFault) {
    struct Row {
        const char* why;
        std::string drawing;
        std::string message;  // after "mktitle: <file>:"
    } rows[] = {
        {"no size", "colour k 000000\nfill k\n", "1: the first command is \"size 320 200\""},
        {"wrong size", "size 640 400\n", "1: the title picture is 320 x 200"},
        {"unknown command", std::string(kHead) + "circle 1 2 3 w\n", "6: unknown command \"circle\""},
        {"unnamed colour", std::string(kHead) + "rect 0 0 4 4 q\n", "6: colour \"q\" is not named"},
        {"colour twice", std::string(kHead) + "colour w 808080\n", "6: colour \"w\" is named twice"},
        {"bad colour", std::string(kHead) + "colour g 12345\n", "6: a colour is six hex digits RRGGBB"},
        {"outside", std::string(kHead) + "rect 318 0 4 4 w\n", "6: the area reaches outside the picture"},
        {"arguments", std::string(kHead) + "rect 0 0 4 w\n", "6: \"rect\" takes 5 arguments"},
        {"not a number", std::string(kHead) + "rect 0 x 4 4 w\n", "6: \"x\" is not a whole number"},
        {"point outside", std::string(kHead) + "poly w 0,0 10,0 10,201\n", "6: point 10,201 lies outside the picture"},
        {"uneven block", std::string(kHead) + "picture 0 0 1\nww\nw\nend\n", "8: a block's rows must all be as long as its first"},
        {"no end", std::string(kHead) + "picture 0 0 1\nww\n", "6: the block has no \"end\""},
        {"picture colour", std::string(kHead) + "picture 0 0 1\nww\nwq\nend\n", "8: colour \"q\" is not named"},
        {"block outside", std::string(kHead) + "picture 319 0 1\nww\nend\n", "6: it reaches outside the picture"},
        {"shape dots", std::string(kHead) + "shape x\n#.\n#w\nend\n", "8: a shape's rows are of \"#\" and \".\""},
        {"no shape", std::string(kHead) + "stamp x 0 0 1 w\n", "6: shape \"x\" is not given"},
        {"no glyph", std::string(kHead) + "text 0 0 1 w caf\xe9\n", "6: the font has no glyph for \"\xe9\""},
        {"unpainted", "size 320 200\ncolour w ffffff\nrect 0 0 320 199 w\n", "3: pixel (0, 199) is never painted"},
    };
    for (const Row& row : rows) {
        // Labels any failure in this loop with the row's why, so a failing case can be told apart
        // from the others.
        SCOPED_TRACE(row.why);
        ToolRun r = Tool(row.drawing);
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(r.wrote);
        EXPECT_EQ(r.err, "mktitle: " + dir + "/title.txt:" + row.message + "\n");
    }
}
