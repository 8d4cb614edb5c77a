// Host input: the joystick port byte from stick, cursor keys and pad, the
// map toggle on L2, the typed character of a host-screen frame, and the
// close request on Escape.
#include <gtest/gtest.h>

#include <cmath>

#include "host.h"
#include "platform/pf_window.h"
#include "screen.h"
#include "sys.h"
#include "win.h"

namespace {

enum { UP = 0x26, DOWN = 0x28, LEFT = 0x25, RIGHT = 0x27 };

// Everything released, the stick centred, no key down.
void Release() {
    sys.joy0.now = {};
    sys.joy0.hi = {};
    sys.joy0.Lx = sys.joy0.Ly = 0;
    for (Keybtn& k : sys.key.m_keybtn) k.now = k.prev = false;
}

}  // namespace

TEST(HostJoystick, BuildsThePortByteFromStickKeysAndPad) {
    struct Row {
        float lx, ly;
        int key;        // a cursor key held, or 0
        bool Lu, Ld, Ll, Lr;
        int port;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0xFF},             // nothing
        {0, 0.5f, 0, 0, 0, 0, 0, 0xFE},          // up
        {-0.5f, -0.5f, 0, 0, 0, 0, 0, 0xF9},     // down-left
        {-0.5f, 0, 0, 0, 0, 0, 0, 0xFB},         // left
        {-0.5f, -0.0001f, 0, 0, 0, 0, 0, 0xFB},  // left, from just below
        {-0.5f, 0.0001f, 0, 0, 0, 0, 0, 0xFB},   // left, from just above
        {0.5f, 0, 0, 0, 0, 0, 0, 0xF7},          // right
        {0, -0.5f, 0, 0, 0, 0, 0, 0xFD},         // down
        {0.5f, -0.5f, 0, 0, 0, 0, 0, 0xF5},      // down-right
        {0.5f, 0.5f, 0, 0, 0, 0, 0, 0xF6},       // up-right
        {-0.5f, 0.5f, 0, 0, 0, 0, 0, 0xFA},      // up-left
        {0, 0.25f, 0, 0, 0, 0, 0, 0xFF},         // inside the dead zone's edge
        {0, 0.31f, 0, 0, 0, 0, 0, 0xFE},         // just beyond it
        {0, -0.5f, UP, 0, 0, 0, 0, 0xFC},        // stick down, up arrow: both
        {0, 0, LEFT, 0, 0, 0, 0, 0xFB},
        {0, 0, RIGHT, 0, 0, 0, 0, 0xF7},
        {0, 0, DOWN, 0, 0, 0, 0, 0xFD},
        {0, 0, 0, 1, 0, 0, 0, 0xFE},             // pad direction buttons
        {0, 0, 0, 0, 1, 0, 0, 0xFD},
        {0, 0, 0, 0, 0, 1, 0, 0xFB},
        {0, 0, 0, 0, 0, 0, 1, 0xF7},
        {0.5f, 0, LEFT, 1, 0, 0, 0, 0xF2},       // right, left and up together
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lx << ", " << row.ly << " key " << row.key);
        Release();
        sys.joy0.Lx = row.lx;
        sys.joy0.Ly = row.ly;
        if (row.key) sys.key.m_keybtn[row.key].now = true;
        sys.joy0.now.Lu = row.Lu;
        sys.joy0.now.Ld = row.Ld;
        sys.joy0.now.Ll = row.Ll;
        sys.joy0.now.Lr = row.Lr;
        int v = InputJoystick();
        EXPECT_EQ(v & 0xFF, row.port);
        EXPECT_EQ(v >> 8, -1) << "the bits above the port byte are all set";
    }
}

// Every sector of 45 degrees, sampled at its centre and near both borders:
// a direction on a border belongs to the higher sector.
TEST(HostJoystick, ClassesTheStickIntoEightSectors) {
    const int bits[8] = {4, 6, 2, 0xA, 8, 9, 1, 5};
    for (int k = 0; k < 8; ++k) {
        for (double off : {-22.0, 0.0, 22.0}) {
            double deg = -180 + 45 * k + off;
            Release();
            sys.joy0.Lx = (float)(0.8 * std::cos(deg * M_PI / 180));
            sys.joy0.Ly = (float)(0.8 * std::sin(deg * M_PI / 180));
            EXPECT_EQ(InputJoystick() & 0xFF, 0xFF ^ bits[k]) << deg << " degrees";
        }
    }
}

TEST(HostJoystick, AnL2PressFlipsTheMapViewOnce) {
    Release();
    bool start = g_flgMap;
    sys.joy0.hi.L2 = sys.joy0.now.L2 = true;  // the update that saw the press
    InputJoystick();
    EXPECT_EQ(g_flgMap, !start);
    sys.joy0.hi.L2 = false;                   // held at the following updates
    InputJoystick();
    InputJoystick();
    EXPECT_EQ(g_flgMap, !start);
    sys.joy0.hi.L2 = true;                    // pressed again
    InputJoystick();
    EXPECT_EQ(g_flgMap, start);
}

TEST(HostInput, TakesOneTypedCharacterPerFrame) {
    vkbuf_Clear();
    sys_input();
    sys_input();
    ASSERT_EQ(sys_key_now, 0);
    vkbuf_add(0x59, 0);  // Y, without Shift
    sys_input();
    EXPECT_EQ(sys_key_now, 'y');
    EXPECT_EQ(sys_key_hi, 'y');
    sys_input();
    EXPECT_EQ(sys_key_now, 0);
    EXPECT_EQ(sys_key_hi, 0);
    // The same character on two frames in a row counts once; after a frame
    // without it, it counts again.
    vkbuf_add(0x4E, 0);
    vkbuf_add(0x4E, 0);
    sys_input();
    EXPECT_EQ(sys_key_hi, 'n');
    sys_input();
    EXPECT_EQ(sys_key_now, 'n');
    EXPECT_EQ(sys_key_hi, 0);
    sys_input();
    vkbuf_add(0x4E, 0);
    sys_input();
    EXPECT_EQ(sys_key_hi, 'n');
}

// Escape sends one close request: the window goes, and the next swap takes
// the quit.
TEST(HostInput, EscapeClosesTheWindow) {
    ASSERT_TRUE(sys.win.FlgActive);
    unsigned char state[256] = {};
    pf_key_SetKeyboardState(state);
    sys_input();
    state[0x1B] = 0x80;
    pf_key_SetKeyboardState(state);
    sys_input();
    EXPECT_TRUE(sys.key.hi(0x1B));
    sys_input();   // still held: no second request
    EXPECT_FALSE(sys.key.hi(0x1B));
    EXPECT_FALSE(sys.win.SwapBuffer());
    EXPECT_FALSE(sys.win.FlgActive);
}
