// The keyboard without a window: characters, edges, repeat timing and the
// polled character buffer, driven through the key-state table.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "key.h"
#include "platform/pf_window.h"
#include "win.h"

namespace {

struct KeyTest : ::testing::Test {
    unsigned char state[256] = {};
    void SetUp() override { pf_key_SetKeyboardState(state); }
    void Press(int vk) {
        state[vk] |= 0x80;
        pf_key_SetKeyboardState(state);
    }
    void Release(int vk) {
        state[vk] &= 0x7F;
        pf_key_SetKeyboardState(state);
    }
    // The updates, counted from the press, at which repeat holds.
    std::vector<int> RepeatUpdates(int r1, int r2, int updates) {
        Key key;
        key.SetRepatTime(r1, r2);
        Press('Q');
        std::vector<int> at;
        for (int u = 0; u < updates; u++) {
            key.UpdateKey();
            if (key.repeat('Q')) at.push_back(u);
        }
        Release('Q');
        return at;
    }
};

TEST(Vk2AsciiTest, MapsAUsLayout) {
    struct Case { int vk; bool shift; int caps; int ascii; };
    const Case cases[] = {
        {0x41, false, 0, 'a'}, {0x41, true, 0, 'A'}, {0x41, false, 1, 'A'},
        {0x41, true, 1, 'a'},  // Caps Lock and Shift cancel
        {0x5A, false, 5, 'Z'}, {0x5A, true, 0, 'Z'},
        {0x30, false, 0, '0'}, {0x30, true, 0, ')'}, {0x31, true, 0, '!'}, {0x32, true, 0, '@'},
        {0x36, true, 0, '^'}, {0x39, true, 0, '('}, {0x31, false, 1, '1'},  // Caps leaves digits
        {0x08, true, 0, 0x08}, {0x09, false, 0, 0x09}, {0x0D, false, 0, 0x0A}, {0x1B, true, 0, 0x1B},
        {0x20, false, 0, ' '}, {0x27, false, 0, 0x1C}, {0x25, true, 0, 0x1D},
        {0x26, false, 0, 0x1E}, {0x28, false, 0, 0x1F}, {0x3B, true, 0, 0x3B},
        {0xBA, false, 0, ';'}, {0xBA, true, 0, ':'}, {0xBB, true, 0, '+'}, {0xBC, true, 0, '<'},
        {0xBD, true, 0, '_'}, {0xBE, false, 0, '.'}, {0xBF, true, 0, '?'}, {0xC0, true, 0, '~'},
        {0xDB, true, 0, '{'}, {0xDC, false, 0, '\\'}, {0xDD, true, 0, '}'}, {0xDE, true, 0, '"'},
        // No character: the pad, Insert, Delete, function keys, modifiers, Caps Lock.
        {0x60, false, 0, 0}, {0x69, true, 0, 0}, {0x2D, false, 0, 0}, {0x2E, false, 0, 0},
        {0x70, false, 0, 0}, {0x10, true, 0, 0}, {0x14, false, 1, 0}, {0x00, false, 0, 0},
        {-1, false, 0, 0}, {256, true, 0, 0}, {0x40, false, 0, 0}, {0x5B, false, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vk2acii(c.vk, c.shift, c.caps), c.ascii) << std::hex << c.vk << " " << c.shift << c.caps;
}

TEST(FlgKeyTableTest, FlagsTheKeysThatFeedThePolledBuffer) {
    std::vector<int> flagged;
    for (int vk = 0; vk < 256; vk++)
        if (g_tblFlgKey[vk].flg) flagged.push_back(vk);
    std::vector<int> want = {8, 9, 13, 20, 27, 32, 37, 38, 39, 40, 45, 46};
    for (int vk = 48; vk <= 57; vk++) want.push_back(vk);
    for (int vk = 64; vk <= 90; vk++) want.push_back(vk);
    for (int vk = 96; vk <= 111; vk++) want.push_back(vk);
    for (int vk = 186; vk <= 192; vk++) want.push_back(vk);
    for (int vk = 219; vk <= 222; vk++) want.push_back(vk);
    EXPECT_EQ(flagged, want);
    EXPECT_EQ(g_tblFlgKey[0].ascii, '*');
    EXPECT_EQ(g_tblFlgKey[0x41].ascii, 'A');
    EXPECT_EQ(g_tblFlgKey[96 + 7].ascii, '7');
    EXPECT_EQ(g_tblFlgKey[106].ascii, '*');
    EXPECT_EQ(g_tblFlgKey[107].ascii, '+');
    EXPECT_EQ(g_tblFlgKey[0x30].ascii, ' ');
}

TEST_F(KeyTest, RepeatFiresAtThePressThenByDelayAndPeriod) {
    EXPECT_EQ(RepeatUpdates(20, 4, 32), (std::vector<int>{0, 19, 23, 27, 31}));
    EXPECT_EQ(RepeatUpdates(1, 4, 10), (std::vector<int>{0, 4, 8}));  // first repeat on the press
    EXPECT_EQ(RepeatUpdates(0, 4, 40), (std::vector<int>{0}));         // a delay of 0: the press only
    EXPECT_EQ(RepeatUpdates(-3, 4, 40), (std::vector<int>{0}));
    EXPECT_EQ(RepeatUpdates(20, 0, 60), (std::vector<int>{0, 19}));    // a period of 0: one repeat
    EXPECT_EQ(RepeatUpdates(0, 0, 40), (std::vector<int>{0}));
}

// Delays at the ends of the int range, as env.ini may give them: the
// countdown of a held key cannot overflow, and the pulse is the one the
// rule gives (below 0 it never meets 1 again).
TEST_F(KeyTest, RepeatDelaysAtTheIntLimits) {
    struct Case { int r1, r2; std::vector<int> at; };
    const Case cases[] = {
        {INT_MIN, 4, {0}},
        {INT_MIN + 1, 4, {0}},
        {INT_MIN, INT_MIN, {0}},
        {1, INT_MIN, {0}},        // the reload after the first repeat is the lowest int
        {3, INT_MIN, {0, 2}},
        {2, INT_MIN + 1, {0, 1}},
        {INT_MAX, 4, {0}},        // far beyond any hold
        {3, INT_MAX, {0, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(RepeatUpdates(c.r1, c.r2, 12), c.at) << c.r1 << " " << c.r2;
    // The countdown stays at the lowest int, where the pulse never fires.
    Key key;
    key.SetRepatTime(INT_MIN, 4);
    Press('Q');
    for (int u = 0; u < 5; u++) key.UpdateKey();
    EXPECT_EQ(key.Get('Q').limRepeat, INT_MIN);
    Release('Q');
}

TEST_F(KeyTest, DefaultDelaysAre20And4) {
    Key key;
    EXPECT_EQ(key.m_limRepeat1st, 20);
    EXPECT_EQ(key.m_limRepeat2nd, 4);
}

TEST_F(KeyTest, PressEdgeLastsOneUpdate) {
    Key key;
    Press('W');
    for (int u = 0; u < 3; u++) {
        key.UpdateKey();
        EXPECT_TRUE(key.now('W')) << u;
        EXPECT_EQ(key.hi('W'), u == 0) << u;
        EXPECT_EQ(key.Get('W').prev, u != 0) << u;
    }
    Release('W');
    key.UpdateKey();
    EXPECT_FALSE(key.now('W'));
    EXPECT_TRUE(key.Get('W').prev);
    EXPECT_EQ(key.Get('W').limRepeat, 0);
    Press('W');  // pressed again at the next update: a new edge and a new countdown
    key.UpdateKey();
    EXPECT_TRUE(key.hi('W'));
    EXPECT_EQ(key.Get('W').limRepeat, 20);
}

TEST_F(KeyTest, KeysHeldAtStartAreForgotten) {
    Press('E');
    state[0x14] = 0x81;  // Caps Lock held and on
    pf_key_SetKeyboardState(state);
    Key key;
    key.UpdateKey();
    EXPECT_FALSE(key.now('E'));
    EXPECT_FALSE(key.hi('E'));
    EXPECT_FALSE(key.now(0x14));
    EXPECT_TRUE(key.Get(0x14).toggle) << "the lock state stays";
    EXPECT_EQ(pf_key_GetKeyState('E'), 0);
}

TEST_F(KeyTest, CodesOutsideTheTableAreFalse) {
    for (int vk = 0; vk < 256; vk++) state[vk] = 0x80;
    pf_key_SetKeyboardState(state);
    Key key;
    for (int vk = 0; vk < 256; vk++) state[vk] = 0x80;
    pf_key_SetKeyboardState(state);
    key.UpdateKey();
    ASSERT_TRUE(key.hi(255));
    for (int vk : {-1, 256, -100000, 1 << 20}) {
        EXPECT_FALSE(key.now(vk)) << vk;
        EXPECT_FALSE(key.hi(vk)) << vk;
        EXPECT_FALSE(key.repeat(vk)) << vk;
        Keybtn b = key.Get(vk);
        EXPECT_FALSE(b.now || b.prev || b.toggle || b.limRepeat) << vk;
    }
}

TEST_F(KeyTest, PolledBufferGivesOneCharacterPerUpdate) {
    Key key;
    Press('A');
    Press('B');
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 'b') << "the highest code first";
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 'a');
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 0);
    Release('A');
    Release('B');

    // Shift and Caps Lock choose the case; flagged keys without a
    // character push 0.
    Press(0x10);
    Press('C');
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 'C');
    Release(0x10);
    Release('C');
    state[0x14] = 1;
    Press('D');
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 'D');
    Release('D');
    Press(0x60);  // pad 0: flagged, no character
    key.UpdateKey();
    EXPECT_EQ(key.m_keycurrent, 0);
}

TEST_F(KeyTest, InkeyOnAnEmptyQueueIsAllClear) {
    Key key;
    vkbuf_Clear();
    Vkey v = key.inkey();
    EXPECT_EQ(v.vk, 0);
    EXPECT_EQ(v.ascii, 0);
    EXPECT_FALSE(v.shift || v.ctrl || v.alt || v.caps);
}

TEST_F(KeyTest, InkeyDecodesTheModifierWord) {
    Key key;
    vkbuf_Clear();
    vkbuf_add(0x41, 1 << WIN_SHIFT);
    vkbuf_add(0x41, 1 << WIN_SHIFT | 1 << WIN_CAPS);
    vkbuf_add(0x31, 1 << WIN_SHIFT | 1 << WIN_CTRL | 1 << WIN_ALT);
    Vkey v = key.inkey();
    EXPECT_EQ(v.ascii, 'A');
    EXPECT_TRUE(v.shift);
    EXPECT_FALSE(v.caps);
    v = key.inkey();
    EXPECT_EQ(v.ascii, 'a');
    EXPECT_TRUE(v.caps);
    v = key.inkey();
    EXPECT_EQ(v.vk, 0x31);
    EXPECT_EQ(v.ascii, '!');
    EXPECT_TRUE(v.ctrl && v.alt);
    EXPECT_EQ(key.m_keycurrent, 0) << "inkey leaves the polled state";
}

TEST_F(KeyTest, ClearForgetsEverything) {
    Key key;
    Press('Z');
    key.UpdateKey();
    ASSERT_TRUE(key.now('Z'));
    vkbuf_add('Z', 0);
    key.m_keybuf[3] = 'q';
    key.Clear();
    EXPECT_FALSE(key.Get('Z').now);
    EXPECT_EQ(key.inkey().vk, 0);
    EXPECT_EQ(key.m_keybuf[3], 0);
    key.UpdateKey();
    EXPECT_FALSE(key.now('Z')) << "the system forgot it too";
}

}  // namespace
