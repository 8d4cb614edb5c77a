// The text and hex editor, driven as its host would drive it: moves and
// requests, redraws, and the character layer read back.  Each test puts a
// layer of its own size in place of the framework's, allocated exactly, so
// that a write outside it is caught.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ed.h"
#include "pcgtest.h"
#include "support.h"
#include "sys.h"

// The private state of an Ed, for the tests.
struct EdProbe {
    static int Cpos(const Ed& e) { return e.m_buf_cpos; }
    static int Len(const Ed& e) { return e.m_buf_lenData; }
    static int LenBuf(const Ed& e) { return e.m_buf_lenBuf; }
    static int Colum(const Ed& e) { return e.m_buf_colum; }
    static int OfsLine(const Ed& e) { return e.m_ofs_line; }
    static std::string Name(const Ed& e) { return e.m_filename; }
    static std::string Data(const Ed& e) { return std::string(e.m_buf_pBuf, size_t(e.m_buf_lenData)); }
    static unsigned char Byte(const Ed& e, int i) { return (unsigned char)e.m_buf_pBuf[i]; }
    static void Set(Ed& e, const std::string& s, int cpos = 0) {
        std::memcpy(e.m_buf_pBuf, s.data(), s.size());
        e.m_buf_lenData = int(s.size());
        e.m_buf_cpos = cpos;
        e.m_flgInputbuf = false;
    }
    // Fills the whole buffer with c, len bytes of it data.
    static void Fill(Ed& e, char c, int len, int cpos) {
        std::memset(e.m_buf_pBuf, c, size_t(e.m_buf_lenBuf));
        e.m_buf_lenData = len;
        e.m_buf_cpos = cpos;
        e.m_flgInputbuf = false;
    }
    static void SetCpos(Ed& e, int v) { e.m_buf_cpos = v; }
    static void SetColum(Ed& e, int v) { e.m_buf_colum = v; }
    static int CurX(Ed& e, int cur) { return e.buf_GetCurX(cur); }
    static int CurY(Ed& e, int cur) { return e.buf_GetCurY(cur); }
    static int NextLineHead(Ed& e, int cur) { return e.buf_GetPosNextLineHead(cur); }
    static int PrevLineHead(Ed& e, int cur) { return e.buf_GetPosPrevLineHead(cur); }
};

// Built during static initialisation, before or after the framework object
// (the order of the units decides); it must be usable either way.
Ed g_edStatic;

namespace {

constexpr int kCapacity = 1024000;
constexpr int kMaxData = kCapacity - 1;  // the largest file the loader takes
constexpr int LF = 0x0A, BS = 0x08;

// A character layer of W x H cells in place of the framework's, put back at
// the end.
struct Layer {
    int W, H;
    std::unique_ptr<char[]> cells;
    int savedW = sys.m_scrn_W, savedH = sys.m_scrn_H;
    char* savedBuf = sys.m_scrn_buf;

    Layer(int w, int h) : W(w), H(h), cells(new char[size_t(w) * size_t(h)]) {
        std::memset(cells.get(), '?', size_t(w) * size_t(h));
        sys.m_scrn_W = w;
        sys.m_scrn_H = h;
        sys.m_scrn_buf = cells.get();
    }
    ~Layer() {
        sys.m_scrn_W = savedW;
        sys.m_scrn_H = savedH;
        sys.m_scrn_buf = savedBuf;
    }
    std::string Row(int y) const { return std::string(cells.get() + W * y, size_t(W)); }
    char At(int x, int y) const { return cells[size_t(W * y + x)]; }
};

// text padded with blanks to w cells.
std::string Pad(std::string text, int w) {
    text.resize(size_t(w), ' ');
    return text;
}

void Type(Ed& ed, const std::string& keys) {
    for (char c : keys) ed.Request(Ed::INSERT, (unsigned char)c);
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// The bytes 0, 1, ..., n - 1 (mod 256).
std::string Counting(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(i & 0xFF);
    return s;
}

struct EdText : ::testing::Test {
    Layer layer{64, 30};
    Ed ed;
    std::string Row(int y) const { return layer.Row(y); }
};

struct EdHex : EdText {
    void SetUp() override { ed.ModeChange(); }
};

struct EdFiles : support::InTempDir {
    Layer layer{64, 30};
    Ed ed;
    std::string Load(const std::string& name) {
        ::testing::internal::CaptureStdout();
        ed.LoadFile(name.c_str());
        return ::testing::internal::GetCapturedStdout();
    }
    bool saved = false;  // what the last Save returned
    std::string Save() {
        ::testing::internal::CaptureStdout();
        saved = ed.SaveFile();
        return ::testing::internal::GetCapturedStdout();
    }
};

}  // namespace

// ---- Construction -----------------------------------------------------------

TEST(EdObject, CannotBeCopied) {
    EXPECT_FALSE(std::is_copy_constructible<Ed>::value);
    EXPECT_FALSE(std::is_copy_assignable<Ed>::value);
}

TEST(EdObject, StartsEmptyInTheTextViewWithTheLayerCleared) {
    Layer layer(8, 3);
    Ed ed;
    EXPECT_EQ(EdProbe::Len(ed), 0);
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    EXPECT_EQ(EdProbe::LenBuf(ed), kCapacity);
    EXPECT_EQ(EdProbe::Name(ed), "");
    EXPECT_FALSE(ed.m_flgHexMode);
    EXPECT_FALSE(ed.m_flgInsert);
    EXPECT_FALSE(ed.m_flgInputbuf);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(layer.Row(y), "        ");
    ed.UpdateScreen();
    EXPECT_EQ(layer.Row(0), std::string(1, '\0') + "       ") << "the end marker alone";
}

TEST(EdObject, ClsBlanksTheWholeLayer) {
    Layer layer(5, 4);
    cls();
    for (int y = 0; y < 4; ++y) EXPECT_EQ(layer.Row(y), "     ");
}

TEST(EdObject, RunsWithoutTheFrameworksLayer) {
    // Before the framework object is built its layer is zero: no cells.
    support::Outcome zero = support::InChild([] {
        Layer layer(1, 1);
        sys.m_scrn_W = sys.m_scrn_H = 0;
        sys.m_scrn_buf = nullptr;
        Ed ed;
        Type(ed, "ab\n");
        ed.UpdateScreen();
        ed.ModeChange();
        ed.UpdateScreen();
        Type(ed, "41");
        ed.UpdateScreen();
    });
    EXPECT_EQ(zero.code, 99);
    // A size without cells draws nothing either.
    support::Outcome sized = support::InChild([] {
        Layer layer(1, 1);
        sys.m_scrn_W = 40;
        sys.m_scrn_H = 25;
        sys.m_scrn_buf = nullptr;
        Ed ed;
        Type(ed, "ab\n");
        ed.UpdateScreen();
        ed.ModeChange();
        ed.UpdateScreen();
    });
    EXPECT_EQ(sized.code, 99);
}

TEST(EdObject, AnEditorBuiltBeforeMainWorks) {
    Layer layer(10, 2);
    Type(g_edStatic, "hi");
    g_edStatic.UpdateScreen();
    EXPECT_EQ(layer.Row(0), std::string("hi") + '\0' + "       ");
}

// ---- Digits -----------------------------------------------------------------

TEST(EdDigits, B2hexHex2iIshex) {
    struct Case { int c; int b2hex; };
    const Case b[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {16, 0}, {-1, 0}, {0x41, 0}};
    for (const Case& c : b) EXPECT_EQ(b2hex(c.c), c.b2hex) << c.c;

    for (int c = -1; c < 300; ++c) {
        int want = 0;
        if (c >= '1' && c <= '9') want = c - '0';
        if (c >= 'A' && c <= 'F') want = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') want = c - 'a' + 10;
        EXPECT_EQ(hex2i(c), want) << c;
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        EXPECT_EQ(ishex(c), hex ? 1 : 0) << c;
    }
}

TEST(EdDigits, Hex2iOfAText) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"F", 15}, {"10", 16}, {"c000", 0xC000}, {"C0z1", 0xC001},
        {"7FFFFFFF", INT_MAX}, {"FFFFFFFFFF", INT_MAX},  // beyond an int: held at its top
    };
    for (const Case& c : cases) EXPECT_EQ(hex2i(c.text), c.value) << c.text;
    EXPECT_EQ(hex2i(static_cast<const char*>(nullptr)), 0);
    // The pattern table's own sits beside them.
    EXPECT_EQ(pcgtest::hex2i("1F"), 31);
    EXPECT_EQ(hex2i("1F"), 31);
}

// ---- Text view --------------------------------------------------------------

TEST_F(EdText, ScreenOfTwoLinesWithATab) {
    EdProbe::Set(ed, "ab\n\tc");
    EXPECT_EQ(EdProbe::CurY(ed, 4), 1);
    EXPECT_EQ(EdProbe::CurX(ed, 4), 4) << "c stands after the tab's four columns";
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad("_b\x1F", 64));
    EXPECT_EQ(Row(1), Pad(std::string("\x1C   c") + '\0', 64));
    EXPECT_EQ(Row(2), Pad("", 64));
    // The cursor at the end shows only as the end marker.
    EdProbe::SetCpos(ed, 5);
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad("ab\x1F", 64));
    EXPECT_EQ(Row(1), Pad(std::string("\x1C   c") + '\0', 64));
    // On the tab and on the line feed.
    EdProbe::SetCpos(ed, 3);
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad(std::string("_   c") + '\0', 64));
    EdProbe::SetCpos(ed, 2);
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad("ab_", 64));
}

TEST_F(EdText, ALeadingLineFeed) {
    EdProbe::Set(ed, "\nab\ncd", 4);
    EXPECT_EQ(EdProbe::CurX(ed, 1), 0);
    EXPECT_EQ(EdProbe::CurY(ed, 1), 1);
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 1) << "up from line 2 lands on line 1";
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
}

TEST_F(EdText, DownOntoTheFinalLineFeedThenRightPastIt) {
    EdProbe::Set(ed, "ab\ncd\n");
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 3);
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 5) << "on the final line feed, not after it";
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 5);
    ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Cpos(ed), 6);
    EXPECT_EQ(EdProbe::Colum(ed), 0);
}

TEST_F(EdText, DownOnTheLastLineByWantedColumn) {
    struct Case { const char* data; int colum; int cpos; };
    const Case cases[] = {
        {"ab\ncd", 0, 4},   // the last byte
        {"ab\ncd", 1, 5},   // after it
        {"ab\ncd", 7, 5},
        {"ab\nc\t", 0, 4},  // a tab last: on it below column 4
        {"ab\nc\t", 1, 4},
        {"ab\nc\t", 3, 4},
        {"ab\nc\t", 4, 5},
    };
    for (const Case& c : cases) {
        EdProbe::Set(ed, c.data, 3);
        EdProbe::SetColum(ed, c.colum);
        ed.buf_moveDown();
        EXPECT_EQ(EdProbe::Cpos(ed), c.cpos) << c.data << " column " << c.colum;
        EXPECT_EQ(EdProbe::Colum(ed), c.colum) << "down keeps the wanted column";
    }
}

TEST_F(EdText, DownOntoALineThatStartsWithATab) {
    struct Case { int colum; int cpos; };
    const Case cases[] = {{0, 5}, {3, 5}, {4, 6}, {5, 7}, {9, 7}};
    for (const Case& c : cases) {
        EdProbe::Set(ed, "abcd\n\tx\nz");
        EdProbe::SetColum(ed, c.colum);
        ed.buf_moveDown();
        EXPECT_EQ(EdProbe::Cpos(ed), c.cpos) << "column " << c.colum;
    }
}

TEST_F(EdText, LeftAndRightSetTheWantedColumn) {
    EdProbe::Set(ed, "a\tb\nxyzuvw");
    for (int i = 0; i < 2; ++i) ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Colum(ed), 5);
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 9);
    ed.buf_moveLeft();
    EXPECT_EQ(EdProbe::Colum(ed), 4);
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 1) << "column 4 lies inside the tab (columns 1 to 4)";
    for (int i = 0; i < 5; ++i) ed.buf_moveLeft();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    for (int i = 0; i < 20; ++i) ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Cpos(ed), 10);
}

TEST_F(EdText, TypingInsertsWhateverTheInsertFlag) {
    Type(ed, "ac");
    ed.buf_moveLeft();
    ed.Request(Ed::CHANGE_INSERT, 0);
    EXPECT_TRUE(ed.m_flgInsert);
    Type(ed, "b");
    EXPECT_EQ(EdProbe::Data(ed), "abc");
    ed.Request(Ed::CHANGE_INSERT, 0);
    EXPECT_FALSE(ed.m_flgInsert);
    Type(ed, "b");
    EXPECT_EQ(EdProbe::Data(ed), "abbc");
    EXPECT_EQ(EdProbe::Cpos(ed), 3);
}

TEST_F(EdText, WhichCharactersAreTyped) {
    struct Case { int c; bool typed; };
    const Case cases[] = {
        {'a', true}, {'~', true}, {'!', true}, {' ', true}, {LF, true},
        {0x09, false}, {0x0D, false}, {0x1B, false}, {0x1C, false}, {0x1F, false},
        {0x7F, false}, {0xE9, false}, {0, false}, {-1, false}, {0x141, false},
    };
    for (const Case& c : cases) {
        EdProbe::Set(ed, "");
        ed.Request(Ed::INSERT, c.c);
        EXPECT_EQ(EdProbe::Len(ed), c.typed ? 1 : 0) << c.c;
        if (c.typed) {
            EXPECT_EQ(EdProbe::Byte(ed, 0), c.c);
        }
    }
}

TEST_F(EdText, ALineFeedTypedGoesToColumnZero) {
    struct Case { const char* data; int cpos; const char* after; int cposAfter; };
    const Case cases[] = {{"ab", 0, "\nab", 1}, {"abc", 2, "ab\nc", 3}, {"abc", 3, "abc\n", 4}};
    for (const Case& c : cases) {
        EdProbe::Set(ed, c.data, c.cpos);
        EdProbe::SetColum(ed, 7);
        ed.Request(Ed::INSERT, LF);
        EXPECT_EQ(EdProbe::Data(ed), c.after);
        EXPECT_EQ(EdProbe::Cpos(ed), c.cposAfter);
        EXPECT_EQ(EdProbe::Colum(ed), 0);
    }
}

TEST_F(EdText, Backspace) {
    EdProbe::Set(ed, "abc", 0);
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Data(ed), "abc");
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    EdProbe::SetCpos(ed, 1);
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Data(ed), "bc");
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    EdProbe::Set(ed, "a\tb", 3);
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Data(ed), "a\t");
    EXPECT_EQ(EdProbe::Colum(ed), 5);
}

TEST_F(EdText, UnknownRequestsPrintError) {
    EdProbe::Set(ed, "ab", 1);
    for (Ed::REQUEST t : {Ed::NONE, Ed::MAX}) {
        ::testing::internal::CaptureStdout();
        ed.Request(t, 'x');
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error\n");
        EXPECT_EQ(EdProbe::Data(ed), "ab");
        EXPECT_EQ(EdProbe::Cpos(ed), 1);
        EXPECT_FALSE(ed.m_flgInsert);
    }
}

TEST(EdTextLayer, LongLinesAreCutAtTheRightEdge) {
    Layer layer(10, 3);
    Ed ed;
    EdProbe::Set(ed, "0123456789ABCD\nx", 12);
    ed.UpdateScreen();
    EXPECT_EQ(layer.Row(0), "0123456789");
    EXPECT_EQ(layer.Row(1), std::string("x") + '\0' + "        ");
    // A tab that does not fit whole keeps its cell under the cursor.
    EdProbe::Set(ed, "12345678\tz\n", 8);
    ed.UpdateScreen();
    EXPECT_EQ(layer.Row(0), "12345678\x1C ");
    EdProbe::Set(ed, "123456\tz\n", 6);
    ed.UpdateScreen();
    EXPECT_EQ(layer.Row(0), "123456_   ");
}

TEST(EdTextLayer, ScrollsOneLinePerRedraw) {
    Layer layer(20, 25);
    Ed ed;
    std::string text;
    char line[16];
    for (int i = 0; i < 50; ++i) {
        std::snprintf(line, sizeof line, "%02d\n", i);
        text += line;
    }
    EdProbe::Set(ed, text, 30 * 3);  // line 30
    for (int redraw = 1; redraw <= 14; ++redraw) {
        ed.UpdateScreen();
        int top = redraw < 10 ? redraw : 10;  // until line 30 is 4 above the bottom
        std::snprintf(line, sizeof line, "%02d\x1F", top);
        EXPECT_EQ(layer.Row(0), Pad(line, 20)) << "redraw " << redraw;
    }
    EXPECT_EQ(layer.At(0, 20), '_');
    // And back up, one line a redraw, keeping 4 lines above the cursor.
    EdProbe::SetCpos(ed, 0);
    for (int redraw = 1; redraw <= 12; ++redraw) {
        ed.UpdateScreen();
        EXPECT_EQ(EdProbe::OfsLine(ed), redraw < 10 ? 10 - redraw : 0) << redraw;
    }
}

TEST(EdTextLayer, PageMovesScrollAndMove) {
    Layer layer(20, 10);
    Ed ed;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "ab\n";
    EdProbe::Set(ed, text, 1);
    ed.buf_moveRight();
    ed.buf_moveRollDown(8);
    EXPECT_EQ(EdProbe::Cpos(ed), 8 * 3 + 2);
    EXPECT_EQ(EdProbe::OfsLine(ed), 8);
    ed.buf_moveRollUp(3);
    EXPECT_EQ(EdProbe::Cpos(ed), 5 * 3 + 2);
    EXPECT_EQ(EdProbe::OfsLine(ed), 5);
    ed.buf_moveRollUp(9);
    EXPECT_EQ(EdProbe::Cpos(ed), 2);
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::OfsLine(ed), 0);
    EXPECT_EQ(layer.Row(0), Pad("ab_", 20));
}

// ---- Hex view ---------------------------------------------------------------

namespace {

const std::string kHeader = "Add  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F :Sum";
const std::string kDashes(57, '-');

// A complete byte row: address, the 16 bytes from data[from], the row sum.
std::string ByteRow(unsigned adr, const std::string& data, int from) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", adr);
    std::string row = std::string(text, 4) + " ";
    int sum = 0;
    for (int k = 0; k < 16; ++k) {
        unsigned char b = (unsigned char)data[size_t(from + k)];
        std::snprintf(text, sizeof text, "%02X ", b);
        row += text;
        sum += b;
    }
    std::snprintf(text, sizeof text, ":%02X", sum & 0xFF);
    return row + text;
}

}  // namespace

TEST_F(EdHex, AnEmptyBufferTakesTwoDigitsAsOneByte) {
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad(kHeader, 64));
    EXPECT_EQ(Row(1), Pad("C000 _", 64)) << "the cursor in the append cell";
    EXPECT_EQ(Row(2), Pad("", 64));
    Type(ed, "4");
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 4_", 64));
    EXPECT_EQ(EdProbe::Len(ed), 0) << "not data until committed";
    Type(ed, "1");
    EXPECT_EQ(EdProbe::Data(ed), "\x41");
    EXPECT_EQ(EdProbe::Cpos(ed), 1);
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 41 _", 64));
}

TEST_F(EdHex, TwoDigitsReplaceAByte) {
    EdProbe::Set(ed, "\x12\x34");
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 _2 34", 64));
    Type(ed, "A");
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 A_ 34", 64)) << "the cursor on the low digit";
    while (ed.m_time < 16) ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 A2 34", 64)) << "the blink's dark phase shows the 2";
    EXPECT_EQ(EdProbe::Byte(ed, 0), 0x12);
    Type(ed, "7");
    EXPECT_EQ(EdProbe::Data(ed), "\xA7\x34");
    EXPECT_EQ(EdProbe::Cpos(ed), 1);
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 A7 _4", 64));
}

TEST_F(EdHex, DigitsInEitherCaseAndOtherCharactersAsZero) {
    struct Case { const char* keys; unsigned char value; };
    const Case cases[] = {
        {"ff", 0xFF}, {"Ff", 0xFF}, {"c3", 0xC3}, {"z5", 0x05}, {"5z", 0x50},
        {"!!", 0x00}, {"09", 0x09},
    };
    for (const Case& c : cases) {
        EdProbe::Set(ed, "\xAB\xCD");
        ed.UpdateScreen();
        Type(ed, c.keys);
        EXPECT_EQ(EdProbe::Byte(ed, 0), c.value) << c.keys;
        EXPECT_EQ(EdProbe::Cpos(ed), 1) << c.keys;
        ed.buf_moveAddTo(-1);  // commit the next byte unchanged
    }
    // Blanks and control codes enter nothing.
    EdProbe::Set(ed, "\xAB");
    ed.UpdateScreen();
    Type(ed, " \t\x1C");
    EXPECT_EQ(ed.m_cntInputbuf, 0);
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
}

TEST_F(EdHex, BackspaceStepsBackOneDigit) {
    EdProbe::Set(ed, "\x12\x34", 1);
    ed.UpdateScreen();
    Type(ed, "A");
    ed.Request(Ed::INSERT, BS);
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 12 _4", 64));
    EXPECT_EQ(EdProbe::Data(ed), "\x12\x34");
    Type(ed, "5");
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 12 5_", 64));
    // From the high digit: the previous byte's low digit.
    ed.Request(Ed::INSERT, BS);
    ed.Request(Ed::INSERT, BS);
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    EXPECT_EQ(Row(1), Pad("C000 1_ 54", 64)) << "the byte left keeps the value typed into it";
    Type(ed, "9");
    EXPECT_EQ(EdProbe::Data(ed), std::string("\x19\x54", 2));
    // At position 0 with no digit typed: nothing.
    EdProbe::Set(ed, "\x12", 0);
    ed.buf_moveAddTo(0);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    EXPECT_EQ(EdProbe::Data(ed), "\x12");
}

TEST_F(EdHex, BackspaceFromTheAppendCellReopensTheLastByte) {
    EdProbe::Set(ed, "\x11\x22", 2);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Len(ed), 1) << "the last byte is out of the data while open";
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 11 2_", 64));
    Type(ed, "9");
    EXPECT_EQ(EdProbe::Data(ed), "\x11\x29");
    EXPECT_EQ(EdProbe::Cpos(ed), 2);
}

TEST_F(EdHex, EnterPadsToTheNextRow) {
    EdProbe::Set(ed, "abcde", 5);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, LF);
    EXPECT_EQ(EdProbe::Len(ed), 16);
    EXPECT_EQ(EdProbe::Data(ed), std::string("abcde") + std::string(11, '\0'));
    EXPECT_EQ(EdProbe::Cpos(ed), 16);
    // A digit typed before Enter is kept, written after the padding.
    EdProbe::Set(ed, "abcde", 5);
    ed.UpdateScreen();
    Type(ed, "4");
    ed.Request(Ed::INSERT, LF);
    EXPECT_EQ(EdProbe::Data(ed), std::string("abcde@") + std::string(10, '\0'));
    // Inside the data nothing is added.
    EdProbe::Set(ed, Counting(40), 3);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, LF);
    EXPECT_EQ(EdProbe::Len(ed), 40);
    EXPECT_EQ(EdProbe::Cpos(ed), 16);
}

TEST_F(EdHex, LeavingTheAppendCellAppendsAZero) {
    EdProbe::Set(ed, "\x11\x22", 1);
    ed.UpdateScreen();
    ed.buf_moveRight();
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Len(ed), 2);
    ed.buf_moveLeft();
    EXPECT_EQ(EdProbe::Data(ed), std::string("\x11\x22\x00", 3));
    EXPECT_EQ(EdProbe::Cpos(ed), 1);
}

TEST_F(EdHex, MovesByByteRowAndPage) {
    EdProbe::Set(ed, Counting(1000), 300);
    struct Step { void (Ed::*move)(); int cpos; };
    const Step steps[] = {
        {&Ed::buf_moveRight, 301}, {&Ed::buf_moveLeft, 300}, {&Ed::buf_moveDown, 316},
        {&Ed::buf_moveUp, 300},
    };
    for (const Step& s : steps) {
        ed.UpdateScreen();
        (ed.*s.move)();
        EXPECT_EQ(EdProbe::Cpos(ed), s.cpos);
        EXPECT_EQ(ed.m_time, 0);
    }
    ed.buf_moveRollDown(1);
    EXPECT_EQ(EdProbe::Cpos(ed), 556);
    ed.buf_moveRollUp(5);
    EXPECT_EQ(EdProbe::Cpos(ed), 300);
    EXPECT_EQ(EdProbe::Data(ed), Counting(1000)) << "moves commit bytes unchanged";
    // Past either end the next redraw brings the cursor back.
    ed.buf_moveRollUp(1);
    ed.buf_moveRollUp(1);
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    for (int i = 0; i < 5; ++i) ed.buf_moveRollDown(1);
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), 1000);
    EXPECT_EQ(EdProbe::Len(ed), 1000);
}

TEST_F(EdHex, APageWithItsSums) {
    std::string data = Counting(256);
    EdProbe::Set(ed, data, 256);
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad(kHeader, 64));
    EXPECT_EQ(Row(1), Pad("C000 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F :78", 64));
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Row(1 + r), Pad(ByteRow(0xC000 + 16 * r, data, 16 * r), 64)) << r;
    EXPECT_EQ(Row(16), Pad("C0F0 F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF :78", 64));
    EXPECT_EQ(Row(17), Pad(kDashes, 64));
    EXPECT_EQ(Row(18), Pad("Sum  80 90 A0 B0 C0 D0 E0 F0 00 10 20 30 40 50 60 70 :80(80)", 64));
    EXPECT_EQ(Row(19), Pad("", 64));
    EXPECT_EQ(Row(20), Pad(kHeader, 64));
    EXPECT_EQ(Row(21), Pad("C100 _", 64));
    for (int y = 22; y < 30; ++y) EXPECT_EQ(Row(y), Pad("", 64)) << y;
}

TEST_F(EdHex, SumsOfOnesAndOfFF) {
    EdProbe::Set(ed, std::string(256, '\x01'), 256);
    ed.UpdateScreen();
    for (int r = 0; r < 16; ++r) EXPECT_EQ(Row(1 + r).substr(53, 3), ":10") << r;
    EXPECT_EQ(Row(18), Pad("Sum  10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 :00(00)", 64));
    EdProbe::Set(ed, std::string(16, '\xFF') + "\x01", 17);
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF :F0", 64));
    EXPECT_EQ(Row(2), Pad("C010 01 _", 64)) << "a row the data does not fill has no sum";
    EXPECT_EQ(Row(3), Pad("", 64)) << "a page the data does not fill has no footer";
}

TEST_F(EdHex, TotalsCountRowsFromTheTopOfTheView) {
    // The view starts at row 1 of the page: the row-sum total misses row 0,
    // the column sums do not.
    EdProbe::Set(ed, std::string(256, '\x01'), 256);
    ed.m_ofs_adr = 0xC000;
    ed.buf_hex_DecodeScrn(1, 0);
    EXPECT_EQ(Row(0), Pad(ByteRow(0xC010, std::string(256, '\x01'), 16), 64));
    EXPECT_EQ(Row(15), Pad(kDashes, 64));
    EXPECT_EQ(Row(16), Pad("Sum  10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 :F0(00)", 64));
}

TEST_F(EdHex, AddressesShowTheirFirstFourDigits) {
    EdProbe::Set(ed, std::string(0x4020, '\0'), 0x4000);
    ed.m_ofs_adr = 0xC000;
    ed.buf_hex_DecodeScrn(0x400, 0);
    EXPECT_EQ(Row(0), Pad(kHeader, 64));
    EXPECT_EQ(Row(1).substr(0, 5), "1000 ") << "address 10000";
    EXPECT_EQ(Row(2).substr(0, 5), "1001 ") << "address 10010";
}

TEST_F(EdHex, TheCursorBlinks) {
    EdProbe::Set(ed, "\x12", 0);
    ed.UpdateScreen();
    ed.buf_moveAddTo(0);
    for (int redraw = 1; redraw <= 48; ++redraw) {
        ed.UpdateScreen();
        bool shown = redraw <= 15 || (redraw >= 32 && redraw <= 47);
        EXPECT_EQ(layer.At(5, 1), shown ? '_' : '1') << "redraw " << redraw;
    }
}

TEST_F(EdHex, ScrollsOneRowPerRedraw) {
    EdProbe::Set(ed, Counting(100 * 16), 60 * 16);
    for (int redraw = 1; redraw <= 45; ++redraw) {
        ed.UpdateScreen();
        // Row 60 ends 8 rows above the bottom of the 30 rows: first row 39.
        EXPECT_EQ(EdProbe::OfsLine(ed), redraw < 39 ? redraw : 39) << redraw;
    }
    EXPECT_EQ(Row(0).substr(0, 4), "C270");
    EdProbe::SetCpos(ed, 0);
    for (int redraw = 0; redraw < 45; ++redraw) ed.UpdateScreen();
    EXPECT_EQ(EdProbe::OfsLine(ed), 0);
}

TEST_F(EdHex, ViewsShareTheCursor) {
    EdProbe::Set(ed, "abc\ndef", 0);
    ed.buf_moveDown();  // 16 bytes on: clamped to the end at the redraw
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), 7);
    ed.ModeChange();
    EXPECT_FALSE(ed.m_flgHexMode);
    ed.buf_moveLeft();
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 2);
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad("ab_\x1F", 64));
    EXPECT_EQ(Row(1), Pad(std::string("def") + '\0', 64));
    ed.ModeChange();
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 61 62 _3 0A 64 65 66", 64));
}

// ---- Capacity ---------------------------------------------------------------

TEST_F(EdText, AFullBufferRefusesTyping) {
    EdProbe::Fill(ed, 'x', kMaxData - 1, 0);
    Type(ed, "a");
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    Type(ed, "b\n ");
    EXPECT_EQ(EdProbe::Len(ed), kMaxData) << "a byte short of the buffer is full";
    EXPECT_EQ(EdProbe::Byte(ed, 0), 'a');
    EXPECT_EQ(EdProbe::Byte(ed, 1), 'x');
    EXPECT_EQ(EdProbe::Cpos(ed), 1) << "a refused byte leaves the cursor";
    ed.Request(Ed::INSERT, BS);
    Type(ed, "c");
    EXPECT_EQ(EdProbe::Byte(ed, 0), 'c') << "room again after a deletion";
}

TEST_F(EdHex, AFullBufferAppendsNothing) {
    EdProbe::Fill(ed, 'x', kMaxData, kMaxData);
    ed.UpdateScreen();
    Type(ed, "41");
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    ed.UpdateScreen();
    ed.buf_moveRight();
    ed.UpdateScreen();
    ed.buf_moveLeft();
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    EXPECT_EQ(EdProbe::Byte(ed, kMaxData - 1), 'x');
}

TEST_F(EdHex, EnterPadsNoFurtherThanTheCapacity) {
    EdProbe::Fill(ed, 'x', kMaxData - 1, kMaxData - 1);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, LF);
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    EXPECT_EQ(EdProbe::Byte(ed, kMaxData - 1), 0);
    EXPECT_EQ(EdProbe::Cpos(ed), kCapacity) << "the start of the next row, past the data";
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), kMaxData);
    Type(ed, "7");
    ed.Request(Ed::INSERT, LF);
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    ed.UpdateScreen();
    EXPECT_EQ(EdProbe::Cpos(ed), kMaxData);
}

TEST_F(EdHex, BackspaceFromTheAppendCellOfAFullBuffer) {
    EdProbe::Fill(ed, 'x', kMaxData, kMaxData);
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, BS);
    EXPECT_EQ(EdProbe::Len(ed), kMaxData - 1);
    ed.UpdateScreen();
    Type(ed, "9");
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    EXPECT_EQ(EdProbe::Byte(ed, kMaxData - 1), 0x79);
}

TEST_F(EdHex, ReopeningPastAFullBufferReadsNothing) {
    EdProbe::Fill(ed, 'x', kCapacity, kCapacity);
    ed.buf_openInputbuf(1);
    EXPECT_EQ(ed.m_charInputbuf, 0);
    EXPECT_EQ(ed.m_adrInputbuf, kCapacity);
}

// ---- A cursor outside the data ----------------------------------------------

TEST_F(EdHex, KeysAfterMovesPastTheEndUseTheClampedCursor) {
    struct Case {
        int moves;          // hex moves right (negative: left) in one frame
        void (*key)(Ed&);   // then, in the text view
        const char* data;
        int cpos;
    };
    const Case cases[] = {
        {5, [](Ed& e) { Type(e, "x"); }, "abcx", 4},
        {-2, [](Ed& e) { Type(e, "x"); }, "xabc", 1},
        {5, [](Ed& e) { e.Request(Ed::INSERT, BS); }, "ab", 2},
        {-2, [](Ed& e) { e.Request(Ed::INSERT, BS); }, "abc", 0},
        {-2, [](Ed& e) { e.buf_moveRight(); }, "abc", 1},
        {5, [](Ed& e) { e.buf_moveLeft(); }, "abc", 2},
        {5, [](Ed& e) { e.buf_moveUp(); }, "abc", 0},
        {5, [](Ed& e) { e.buf_moveDown(); }, "abc", 2},
    };
    for (const Case& c : cases) {
        if (!ed.m_flgHexMode) ed.ModeChange();
        EdProbe::Set(ed, "abc", 0);
        EdProbe::SetColum(ed, 0);
        ed.UpdateScreen();
        for (int i = 0; i < (c.moves > 0 ? c.moves : -c.moves); ++i) {
            if (c.moves > 0) ed.buf_moveRight(); else ed.buf_moveLeft();
        }
        ed.ModeChange();
        c.key(ed);
        EXPECT_EQ(EdProbe::Data(ed), c.data) << c.moves;
        EXPECT_EQ(EdProbe::Cpos(ed), c.cpos) << c.moves;
    }
}

TEST_F(EdHex, BackspaceAfterMovesPastTheEnd) {
    EdProbe::Set(ed, "abc", 2);
    ed.UpdateScreen();
    for (int i = 0; i < 3; ++i) ed.buf_moveRight();
    ed.Request(Ed::INSERT, BS);  // from the end: into the last byte
    Type(ed, "5");
    EXPECT_EQ(EdProbe::Data(ed), "abe");
    EXPECT_EQ(EdProbe::Cpos(ed), 3);
}

TEST_F(EdText, AnEmptyBufferKeepsTheCursorAtZero) {
    for (int cur : {-1, 0, 1}) {
        EXPECT_EQ(EdProbe::NextLineHead(ed, cur), 0) << cur;
        EXPECT_EQ(EdProbe::PrevLineHead(ed, cur), 0) << cur;
    }
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    // A wanted column left from earlier data.
    EdProbe::Set(ed, "abc", 3);
    ed.buf_moveRight();
    EdProbe::Set(ed, "", 3);
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    ed.buf_moveUp();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    Type(ed, "z");
    EXPECT_EQ(EdProbe::Data(ed), "z");
}

// ---- Leaving the hex view ---------------------------------------------------

TEST_F(EdHex, LeavingCommitsATypedByte) {
    ed.UpdateScreen();
    Type(ed, "4");
    ed.ModeChange();
    EXPECT_EQ(EdProbe::Data(ed), "@");
    EXPECT_FALSE(ed.m_flgInputbuf);
    ed.UpdateScreen();
    EXPECT_EQ(Row(0), Pad(std::string("_") + '\0', 64)) << "the cursor on the byte";
}

TEST_F(EdHex, LeavingDoesNotAppendAnUntypedCell) {
    EdProbe::Set(ed, "ab", 2);
    ed.UpdateScreen();
    ed.ModeChange();
    EXPECT_EQ(EdProbe::Data(ed), "ab");
}

TEST_F(EdHex, TextTypedBetweenTwoHexViewsIsKept) {
    ed.UpdateScreen();  // opens the append cell at 0
    ed.ModeChange();
    Type(ed, "x");
    ed.buf_moveLeft();
    ed.ModeChange();
    ed.UpdateScreen();
    EXPECT_EQ(Row(1), Pad("C000 _8", 64));
    ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Data(ed), "x") << "nothing left open writes over the x";
}

// ---- The hex view on other layers and bases ---------------------------------

TEST(EdHexLayer, ALayerOf40ColumnsCutsEveryRow) {
    Layer layer(40, 25);
    Ed ed;
    ed.ModeChange();
    std::string data = Counting(256);
    EdProbe::Set(ed, data, 256);
    ed.UpdateScreen();
    EXPECT_EQ(layer.Row(0), kHeader.substr(0, 40));
    for (int r = 0; r < 16; ++r) EXPECT_EQ(layer.Row(1 + r), ByteRow(0xC000 + 16 * r, data, 16 * r).substr(0, 40)) << r;
    EXPECT_EQ(layer.Row(17), kDashes.substr(0, 40));
    EXPECT_EQ(layer.Row(18), std::string("Sum  80 90 A0 B0 C0 D0 E0 F0 00 10 20 30 40 50 60 70 :80(80)").substr(0, 40));
    EXPECT_EQ(layer.Row(19), Pad("", 40));
    EXPECT_EQ(layer.Row(20), kHeader.substr(0, 40));
    EXPECT_EQ(layer.Row(21), Pad("C100 _", 40));
    for (int y = 22; y < 25; ++y) EXPECT_EQ(layer.Row(y), Pad("", 40)) << y;
}

TEST(EdHexLayer, SmallLayers) {
    struct Case { int w, h; std::vector<std::string> rows; };
    const Case cases[] = {
        {40, 2, {kHeader.substr(0, 40), "C000 00 01 02 03 04 05 06 07 08 09 0A 0B"}},
        {3, 2, {"Add", "C00"}},
        {60, 1, {Pad(kHeader, 60)}},
    };
    for (const Case& c : cases) {
        Layer layer(c.w, c.h);
        Ed ed;
        ed.ModeChange();
        EdProbe::Set(ed, Counting(300), 299);
        ed.m_ofs_adr = 0xC000;
        ed.buf_hex_DecodeScrn(0, 0);
        for (int y = 0; y < c.h; ++y) EXPECT_EQ(layer.Row(y), c.rows[size_t(y)]) << c.w << "x" << c.h << " row " << y;
    }
}

TEST_F(EdHex, ABaseInsideAPageSumsOnlyItsBytes) {
    std::string data = Counting(256);
    EdProbe::Set(ed, data, 0);
    ed.hex_DecodeScreen(0xC080);
    EXPECT_EQ(Row(0).substr(0, 8), "C080 _0 ");
    for (int r = 1; r < 8; ++r) EXPECT_EQ(Row(r), Pad(ByteRow(0xC080 + 16 * r, data, 16 * r), 64)) << r;
    EXPECT_EQ(Row(8), Pad(kDashes, 64));
    EXPECT_EQ(Row(9), Pad("Sum  C0 C8 D0 D8 E0 E8 F0 F8 00 08 10 18 20 28 30 38 :C0(C0)", 64));
    EXPECT_EQ(Row(10), Pad("", 64));
    EXPECT_EQ(Row(11), Pad(kHeader, 64));
    EXPECT_EQ(Row(12), Pad(ByteRow(0xC100, data, 128), 64));
}

TEST_F(EdHex, AnyBaseAndAnyLengthFormatSafely) {
    EdProbe::Set(ed, Counting(32), 0);
    ed.hex_DecodeScreen(INT_MAX - 8);
    EXPECT_EQ(Row(0).substr(0, 5), "7FFF ");
    EXPECT_EQ(Row(1).substr(0, 5), "8000 ");
    // Six digits at the far end of a full buffer.
    EdProbe::Fill(ed, '\0', kCapacity, kCapacity);
    ed.m_ofs_adr = 0xC000;
    ed.buf_hex_DecodeScrn(kCapacity / 16 - 1, 0);
    EXPECT_EQ(Row(0).substr(0, 5), "105F ");
    EXPECT_EQ(Row(1), Pad(kDashes, 64));
    EXPECT_EQ(Row(4), Pad(kHeader, 64));
    EXPECT_EQ(Row(5).substr(0, 5), "1060 ");
    // Rows asked for beyond the data draw from its last row.
    ed.buf_hex_DecodeScrn(INT_MAX, 0);
    EXPECT_EQ(Row(0), Pad(kHeader, 64));
    ed.buf_hex_DecodeScrn(-5, 0);
    EXPECT_EQ(Row(0), Pad(kHeader, 64));
    EXPECT_EQ(Row(1).substr(0, 5), "C000 ");
}

// ---- Files ------------------------------------------------------------------

TEST_F(EdFiles, LoadAndSaveKeepEveryByte) {
    std::string bytes = Counting(256);
    unsigned x = 12345;
    for (int i = 0; i < 100000; ++i) {
        x = x * 1103515245u + 12345u;
        bytes += char(x >> 23);
    }
    WriteFile("data.bin", bytes);
    EXPECT_EQ(Load("data.bin"), "[data.bin]\n size = 100256\n");
    EXPECT_EQ(EdProbe::Data(ed), bytes);
    ASSERT_EQ(std::remove("data.bin"), 0);
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(ReadFile("data.bin"), bytes);
    // Again through both views, with a byte open in the hex view.
    ed.UpdateScreen();
    ed.ModeChange();
    ed.UpdateScreen();
    ed.buf_moveDown();
    ed.UpdateScreen();
    ASSERT_EQ(std::remove("data.bin"), 0);
    Save();
    EXPECT_EQ(ReadFile("data.bin"), bytes);
}

TEST_F(EdFiles, AnEmptyFile) {
    WriteFile("abc.txt", "abc");
    WriteFile("empty.txt", "");
    Load("abc.txt");
    for (int i = 0; i < 3; ++i) ed.buf_moveRight();
    EXPECT_EQ(Load("empty.txt"), "[empty.txt]\n size = 0\n");
    EXPECT_EQ(EdProbe::Cpos(ed), 3) << "a load leaves the cursor";
    ed.buf_moveDown();
    EXPECT_EQ(EdProbe::Cpos(ed), 0);
    ed.UpdateScreen();
    EXPECT_EQ(layer.At(0, 0), '\0');
    Save();
    EXPECT_EQ(ReadFile("empty.txt"), "");
}

TEST_F(EdFiles, AFailedLoadKeepsTheNameAndTheData) {
    WriteFile("a.bin", "AAA");
    WriteFile("big.bin", std::string(kCapacity, 'B'));
    Load("a.bin");
    Type(ed, "z");
    EXPECT_EQ(Load("missing.bin"), "[missing.bin]\nFile error [missing.bin]\n size = 4\n");
    EXPECT_EQ(Load("big.bin"), "[big.bin]\n size = 4\n");
    EXPECT_EQ(EdProbe::Name(ed), "a.bin");
    EXPECT_EQ(EdProbe::Data(ed), "zAAA");
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "zAAA");
    EXPECT_EQ(ReadFile("big.bin").size(), size_t(kCapacity)) << "the file that failed is left alone";
    EXPECT_EQ(ReadFile("missing.bin"), "");
    EXPECT_NE(access("missing.bin", F_OK), 0);
}

// A save that cannot be made says so and returns false; the data stays,
// and the next save that can be made writes it.  A name that has become a
// named pipe meanwhile is refused without waiting for a reader.
TEST_F(EdFiles, AFailedSaveSaysSoAndTheDataStays) {
    WriteFile("a.bin", "AAA");
    Load("a.bin");
    Type(ed, "z");
    EXPECT_EQ(Save(), "");
    EXPECT_TRUE(saved);
    ASSERT_EQ(std::remove("a.bin"), 0);
    ASSERT_EQ(mkfifo("a.bin", 0666), 0);
    alarm(20);  // a save that blocks ends the test program
    EXPECT_EQ(Save(), "File error [a.bin]\n");
    alarm(0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(EdProbe::Data(ed), "zAAA");
    ASSERT_EQ(std::remove("a.bin"), 0);
    EXPECT_EQ(Save(), "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFile("a.bin"), "zAAA");
}

// However long the name (the editor takes up to 255 characters), a save
// that fails part way, here at a size limit of 5,000 bytes, leaves the old
// file whole and no other file beside it; the next save writes it.
TEST_F(EdFiles, ALongNameKeepsTheOldFileWhenTheSaveFails) {
    const std::string oldBytes(42000, 'o');
    for (size_t length : {250, 255}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        WriteFile(name, oldBytes);
        Load(name);
        EdProbe::SetCpos(ed, 0);  // a load leaves the cursor where it was
        Type(ed, "z");
        support::Outcome o = support::InChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
            struct rlimit lim = {5000, 5000};
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) support::ExitChild(3);
            support::ExitChild(ed.SaveFile() ? 0 : 1);
        });
        EXPECT_EQ(o.code, 1) << "0: saved; 3: no limit could be set";
        EXPECT_EQ(o.out, "File error [" + name + "]\n");
        EXPECT_TRUE(ReadFile(name) == oldBytes)
            << "holds " << ReadFile(name).size() << " bytes starting " << ReadFile(name).substr(0, 4);
        EXPECT_EQ(Save(), "");
        EXPECT_TRUE(saved);
        EXPECT_TRUE(ReadFile(name) == "z" + oldBytes);
        std::vector<std::string> names;
        DIR* dp = opendir(".");
        ASSERT_NE(dp, nullptr);
        while (dirent* e = readdir(dp)) names.push_back(e->d_name);
        closedir(dp);
        EXPECT_EQ(names.size(), 3u) << "only ., .. and the file";
        ASSERT_EQ(std::remove(name.c_str()), 0);
    }
}

TEST_F(EdFiles, TheLargestFileThatFits) {
    WriteFile("full.bin", std::string(kMaxData - 1, 'F'));
    EXPECT_EQ(Load("full.bin"), "[full.bin]\n size = 1023998\n");
    Type(ed, "ab");
    EXPECT_EQ(EdProbe::Len(ed), kMaxData);
    Save();
    EXPECT_TRUE(ReadFile("full.bin") == "a" + std::string(kMaxData - 1, 'F'));
    EXPECT_EQ(Load("full.bin"), "[full.bin]\n size = 1023999\n") << "the largest file loads again";
}

// However the data grows, it stops a byte short of the buffer, so that the
// file saved is one the loader takes.
TEST_F(EdFiles, FullDataSavesAFileThatLoadsAgain) {
    struct Case {
        const char* name;
        bool hex;
        void (*grow)(Ed&);  // on the cell after the data, twice
        char last;          // the byte that made the data full
    };
    const Case cases[] = {
        {"typing", false, [](Ed& e) { Type(e, "a"); }, 'a'},
        {"two digits", true, [](Ed& e) { Type(e, "41"); }, 'A'},
        {"a move right", true, [](Ed& e) { e.buf_moveRight(); }, '\0'},
        {"Enter", true, [](Ed& e) { e.Request(Ed::INSERT, LF); }, '\0'},
    };
    const std::string start(kMaxData - 1, 'F');
    WriteFile("start.bin", start);
    for (const Case& c : cases) {
        Ed e;
        ::testing::internal::CaptureStdout();
        e.LoadFile("start.bin");
        ::testing::internal::GetCapturedStdout();
        EdProbe::SetCpos(e, kMaxData - 1);
        if (c.hex) e.ModeChange();
        for (int i = 0; i < 2; ++i) {
            e.UpdateScreen();
            c.grow(e);
        }
        e.UpdateScreen();
        EXPECT_EQ(EdProbe::Len(e), kMaxData) << c.name;
        ::testing::internal::CaptureStdout();
        e.SaveFile();
        Ed again;
        again.LoadFile("start.bin");
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "[start.bin]\n size = 1023999\n") << c.name;
        EXPECT_TRUE(EdProbe::Data(again) == start + c.last) << c.name;
        WriteFile("start.bin", start);
    }
}

TEST_F(EdFiles, ANameOf256CharactersIsRefused) {
    ASSERT_EQ(mkdir("d", 0700), 0);
    std::string cut = "d/" + std::string(253, 'n');  // 255 characters
    std::string name = cut + "n";                     // 256
    WriteFile(cut, "CUT");
    WriteFile(name, "LONG");
    WriteFile("a.bin", "AAA");
    Load("a.bin");
    EXPECT_EQ(Load(name), "[" + name + "]\nFile error [" + name + "]\n size = 3\n");
    EXPECT_EQ(EdProbe::Name(ed), "a.bin");
    EXPECT_EQ(EdProbe::Data(ed), "AAA");
    EXPECT_EQ(Load(cut), "[" + cut + "]\n size = 3\n");
    EXPECT_EQ(EdProbe::Name(ed), cut);
    EXPECT_EQ(EdProbe::Data(ed), "CUT");
}

TEST_F(EdFiles, ALoadDropsTheOpenByte) {
    WriteFile("a.bin", "\x11\x22");
    WriteFile("b.bin", "\x33\x44");
    Load("a.bin");
    ed.ModeChange();
    ed.UpdateScreen();
    Type(ed, "4");
    Load("b.bin");
    EXPECT_FALSE(ed.m_flgInputbuf);
    ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Data(ed), "\x33\x44");
    ed.UpdateScreen();
    Type(ed, "5");
    ed.buf_moveRight();
    EXPECT_EQ(EdProbe::Data(ed), "\x33\x54") << "entry starts afresh on the new data";
}

TEST_F(EdFiles, ASaveKeepsTheByteBeingEntered) {
    WriteFile("a.bin", "ab");
    Load("a.bin");
    ed.ModeChange();
    ed.buf_moveRight();
    ed.UpdateScreen();
    Type(ed, "C");
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "a\xC2");
    Type(ed, "5");
    EXPECT_EQ(EdProbe::Cpos(ed), 2) << "the entry goes on after the save";
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "a\xC5");
    // The append cell: only with a digit typed.
    ed.UpdateScreen();
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "a\xC5");
    Type(ed, "7");
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "a\xC5\x70");
    Type(ed, "1");
    EXPECT_EQ(EdProbe::Data(ed), "a\xC5\x71");
    // After Backspace from the append cell the last byte is still saved.
    ed.UpdateScreen();
    ed.Request(Ed::INSERT, BS);
    Save();
    EXPECT_EQ(ReadFile("a.bin"), "a\xC5\x71");
}

// Backspace from the append cell steps back into the last byte, which lies
// outside the data length until committed; it is data all the same: saves,
// the switch to the text view and further steps back keep it, as they keep
// every byte before it.
TEST_F(EdFiles, BackspacesFromTheAppendCellKeepEveryByte) {
    struct Case { int backspaces; bool toText; int cpos; int digits; };
    const Case cases[] = {
        {1, false, 2, 1}, {2, false, 2, 0}, {3, false, 1, 1}, {4, false, 1, 0},
        {5, false, 0, 1}, {6, false, 0, 0}, {7, false, 0, 0},
        {1, true, 2, 0}, {2, true, 2, 0}, {3, true, 1, 0}, {6, true, 0, 0},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.backspaces) + (c.toText ? " backspaces, text view" : " backspaces");
        WriteFile("abc.bin", "ABC");
        Load("abc.bin");
        EdProbe::SetCpos(ed, 0);
        if (!ed.m_flgHexMode) ed.ModeChange();
        ed.UpdateScreen();
        ed.buf_moveRight();
        ed.buf_moveRight();
        ed.buf_moveRight();
        ed.UpdateScreen();
        for (int i = 0; i < c.backspaces; ++i) {
            ed.Request(Ed::INSERT, BS);
            ed.UpdateScreen();
        }
        EXPECT_EQ(EdProbe::Cpos(ed), c.cpos) << what;
        if (c.toText) {
            ed.ModeChange();
            EXPECT_EQ(EdProbe::Data(ed), "ABC") << what;
            ed.UpdateScreen();
            std::string shown = std::string("ABC") + '\0';
            shown[size_t(c.cpos)] = '_';
            EXPECT_EQ(layer.Row(0).substr(0, 4), shown) << what;
        } else {
            EXPECT_EQ(ed.m_cntInputbuf, c.digits) << what;
        }
        Save();
        EXPECT_EQ(ReadFile("abc.bin"), "ABC") << what;
        // Committed by a move, and saved again.
        ed.buf_moveRight();
        ed.UpdateScreen();
        Save();
        EXPECT_EQ(ReadFile("abc.bin"), "ABC") << what << ", then a move right";
    }
}

// ---- Random keys against a model of the data --------------------------------

namespace {

int EdSoakEnv(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What the user sees of the editor, kept apart from it: the data a save
// writes, the cursor and, in the hex view, the byte being entered.  Every
// operation is followed by a redraw, as a host redraws between two keys.
struct EdModel {
    std::string data;
    int cpos = 0;
    bool hex = false;
    bool open = false;  // hex view: a byte is open for entry at cpos
    int digits = 0;     // digits typed into it
    int value = 0;      // its value so far; inside the data, data[cpos] too

    int Len() const { return int(data.size()); }
    bool OnAppendCell() const { return cpos == Len(); }
    bool TypedOnAppendCell() const { return hex && open && OnAppendCell() && digits > 0; }
    // The open byte on the cell after the data joins the data, unless full.
    void Append() {
        if (Len() < kMaxData) data += char(value);
    }

    // The redraw after every operation brings the cursor into the data and,
    // in the hex view, opens the byte under it.
    void Redraw() {
        cpos = cpos < 0 ? 0 : cpos > Len() ? Len() : cpos;
        if (hex && !open) {
            open = true;
            digits = 0;
            value = cpos < Len() ? (unsigned char)data[size_t(cpos)] : 0;
        }
    }

    // Text view.
    void Insert(int c) {
        if (Len() >= kMaxData) return;
        data.insert(size_t(cpos), 1, char(c));
        ++cpos;
    }
    void Delete() {
        if (cpos == 0) return;
        data.erase(size_t(cpos - 1), 1);
        --cpos;
    }

    // Hex view: a move commits the open byte; on the cell after the data it
    // is appended, typed or not.
    void Move(int v) {
        if (open && OnAppendCell()) Append();
        open = false;
        cpos += v;
    }
    void Digit(int d) {
        value = digits == 0 ? (d << 4) | (value & 0x0F) : (value & 0xF0) | d;
        if (cpos < Len()) data[size_t(cpos)] = char(value);
        if (++digits == 2) Move(1);
    }
    // Back one digit; from the high digit onto the previous byte's low
    // digit, leaving the cell after the data unappended.
    void StepBack() {
        if (digits > 0) {
            --digits;
            return;
        }
        if (cpos == 0) return;
        if (OnAppendCell()) open = false;
        Move(-1);
        open = true;
        digits = 1;
        value = (unsigned char)data[size_t(cpos)];
    }
    // Zero bytes to the start of the next row; the open byte keeps its value.
    void Enter() {
        int next = (cpos / 16 + 1) * 16;
        if (open && OnAppendCell()) Append();
        open = false;
        while (Len() < next && Len() < kMaxData) data += '\0';
        cpos = next;
    }

    // Leaving the hex view and saving keep a digit typed on the append cell;
    // an append cell with none is dropped by the switch.
    void Switch() {
        if (TypedOnAppendCell()) Append();
        open = false;
        hex = !hex;
    }
    void Save() {
        if (TypedOnAppendCell()) Append();
    }

    // What Request(INSERT, c) does.
    void Key(int c) {
        bool printable = c > 0x20 && c < 0x7F;
        if (!hex) {
            if (c == BS) Delete();
            else if (printable || c == ' ' || c == LF) Insert(c);
            return;
        }
        const char* digits16 = "0123456789abcdef";
        if (c == LF) Enter();
        else if (c == BS) StepBack();
        else if (printable) {
            const char* d = std::strchr(digits16, std::tolower(c));
            Digit(d ? int(d - digits16) : 0);
        }
    }
};

// Where two byte strings first differ, for a failure message that does not
// print a megabyte.
std::string EdDiff(const std::string& got, const std::string& want) {
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    char text[96];
    std::snprintf(text, sizeof text, "%zu bytes where %zu were expected, first difference at %zu",
                  got.size(), want.size(), i);
    return text;
}

}  // namespace

// Long runs of random operations in both views (typing, Enter, Backspace,
// moves, page moves, view switches, nibble entry, saves and loads), now and
// then on data a few bytes short of full.  After every operation the cursor,
// and the data in the text view or the byte being entered in the hex view,
// are the model's; after every save the file, and a fresh editor loading it,
// hold exactly the model's bytes.  QELT_ED_SOAK_SEED repeats a run;
// QELT_ED_SOAK_OPS sets how many operations it has.
TEST_F(EdFiles, RandomKeysLoseNoByte) {
    const int seed = EdSoakEnv("QELT_ED_SOAK_SEED", 20260126);
    const int ops = EdSoakEnv("QELT_ED_SOAK_OPS", 12000);
    std::printf("seed %d\n", seed);
    std::mt19937 rng{uint32_t(seed)};
    auto below = [&](int n) { return int(rng() % uint32_t(n)); };
    auto bytes = [&](int n) {
        std::string s(size_t(n), '\0');
        for (char& c : s) c = char(rng());
        return s;
    };

    std::map<std::string, std::string> disk;  // the files as the model has them
    auto put = [&](const std::string& name, const std::string& content) {
        WriteFile(name, content);
        disk[name] = content;
    };
    put("a.bin", bytes(below(300)));
    put("b.bin", bytes(below(300)));
    put("big.bin", std::string(kCapacity, 'B'));  // as large as the buffer: refused

    EdModel m;
    std::string name;    // the editor's file name
    int fullOps = 0;     // operations left on nearly full data
    int lastKind = 0;    // the kind of the operation before
    int saves = 0, loads = 0, fullRuns = 0;
    std::vector<std::string> log;  // the operations so far, the last ones shown on failure
    std::string problem;

    auto load = [&](const std::string& file) {
        std::string out = Load(file);
        auto f = disk.find(file);
        ++loads;
        if (f == disk.end() || f->second.size() >= size_t(kCapacity)) {
            std::string head = "[" + file + "]\n";
            if (out.compare(0, head.size(), head) != 0) problem = "load output " + out;
            if (f == disk.end() && out.find("File error [" + file + "]") == std::string::npos)
                problem = "no file error in " + out;
            return;
        }
        m.data = f->second;
        m.open = false;
        name = file;
        if (out != "[" + file + "]\n size = " + std::to_string(m.Len()) + "\n") problem = "load output " + out;
    };
    auto save = [&] {
        m.Save();
        Save();
        disk[name] = m.data;
        ++saves;
        std::string file = ReadFile(name);
        if (file != m.data) {
            problem = "saved file: " + EdDiff(file, m.data);
            return;
        }
        Ed fresh;
        ::testing::internal::CaptureStdout();
        fresh.LoadFile(name.c_str());
        ::testing::internal::GetCapturedStdout();
        if (EdProbe::Data(fresh) != m.data) problem = "file loaded again: " + EdDiff(EdProbe::Data(fresh), m.data);
    };
    auto check = [&] {
        if (!problem.empty()) return;
        if (EdProbe::Cpos(ed) != m.cpos) {
            problem = "cursor " + std::to_string(EdProbe::Cpos(ed)) + ", model " + std::to_string(m.cpos);
        } else if (ed.m_flgHexMode != m.hex) {
            problem = "view";
        } else if (!m.hex) {
            if (EdProbe::Data(ed) != m.data) problem = "text view data: " + EdDiff(EdProbe::Data(ed), m.data);
        } else if (!ed.m_flgInputbuf || ed.m_adrInputbuf != m.cpos || ed.m_cntInputbuf != m.digits ||
                   ed.m_charInputbuf != m.value) {
            char text[96];
            std::snprintf(text, sizeof text, "open byte %d at %d, %d digits, value %02X; model %02X, %d digits",
                          ed.m_flgInputbuf, ed.m_adrInputbuf, ed.m_cntInputbuf, ed.m_charInputbuf, m.value,
                          m.digits);
            problem = text;
        }
    };

    load("a.bin");
    for (int op = 0; op < ops && problem.empty(); ++op) {
        // Half the time a key or move repeats, as a held key does; moves go
        // forward more often than back.
        int kind = below(2) == 0 && lastKind < 82 ? lastKind : below(100);
        lastKind = kind;
        std::string what;
        bool adoptCursor = false;  // text view up, down and page moves
        if (fullOps > 0 && --fullOps == 0) kind = -1;  // back to small data
        if (kind < 0 || (kind >= 95 && kind < 98)) {
            // A load: the file saved last, the other file, a missing one, one
            // too large, or one a few bytes short of full.
            int which = kind < 0 ? 20 : below(40);
            bool full = which == 39;
            std::string file = which < 16 ? name : which < 32 ? (name == "a.bin" ? "b.bin" : "a.bin")
                             : which < 35 ? "missing.bin" : full ? "full.bin" : "big.bin";
            if (full) {
                put(file, bytes(kMaxData - below(4)));
                fullOps = 25;
                ++fullRuns;
            }
            what = "load " + file;
            load(file);
            if (full) {
                m.cpos = m.Len() - below(40);
                EdProbe::SetCpos(ed, m.cpos);
            }
        } else if (kind < 36) {
            // Mostly digits in the hex view and printable characters in the
            // text view; now and then characters that either view ignores.
            int r = below(20), c;
            if (m.hex) {
                c = r < 14 ? "0123456789abcdefABCDEF"[below(22)]
                  : r < 17 ? "gz!~-"[below(5)] : " \t\x1C\x7F\xE9"[below(5)];
            } else {
                c = r < 16 ? 0x21 + below(0x5E) : r < 17 ? ' ' : "\t\r\x1B\x1C\x1F\x7F\xE9"[below(7)];
            }
            c &= 0xFF;
            what = "key " + std::to_string(c);
            ed.Request(Ed::INSERT, c);
            m.Key(c);
        } else if (kind < 41) {
            what = "Enter";
            ed.Request(Ed::INSERT, LF);
            m.Key(LF);
        } else if (kind < 56) {
            what = "Backspace";
            ed.Request(Ed::INSERT, BS);
            m.Key(BS);
        } else if (kind < 71) {
            bool right = below(5) < 3;
            what = right ? "right" : "left";
            if (right) ed.buf_moveRight(); else ed.buf_moveLeft();
            if (m.hex) m.Move(right ? 1 : -1);
            else if (right && m.cpos < m.Len()) ++m.cpos;
            else if (!right && m.cpos > 0) --m.cpos;
        } else if (kind < 78) {
            bool down = below(5) < 3;
            what = down ? "down" : "up";
            if (down) ed.buf_moveDown(); else ed.buf_moveUp();
            if (m.hex) m.Move(down ? 16 : -16);
            adoptCursor = !m.hex;
        } else if (kind < 82) {
            bool down = below(5) < 3;
            int n = 1 + below(25);
            what = (down ? "page down " : "page up ") + std::to_string(n);
            if (down) ed.buf_moveRollDown(n); else ed.buf_moveRollUp(n);
            if (m.hex) m.Move(down ? 256 : -256);
            adoptCursor = !m.hex;
        } else if (kind < 88) {
            what = "switch";
            ed.ModeChange();
            m.Switch();
        } else if (kind < 95) {
            what = "save";
            save();
        } else {
            what = "CHANGE_INSERT";
            ed.Request(Ed::CHANGE_INSERT, 0);
        }
        log.push_back(what);
        ed.UpdateScreen();
        m.Redraw();
        if (adoptCursor) {
            int cpos = EdProbe::Cpos(ed);
            if (cpos < 0 || cpos > m.Len()) problem = "cursor out of the data";
            m.cpos = cpos;
        }
        check();
        if (!problem.empty()) {
            std::string last;
            for (size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i) last += " " + log[i];
            ADD_FAILURE() << "QELT_ED_SOAK_SEED=" << seed << ", operation " << op << " (" << what
                          << "): " << problem << "\nthe operations before:" << last;
        }
    }
    if (problem.empty()) {
        save();
        EXPECT_EQ(problem, "") << "the last save";
    }
    std::printf("%zu operations, %d saves checked, %d loads, %d runs on nearly full data\n", log.size(), saves,
                loads, fullRuns);
}
