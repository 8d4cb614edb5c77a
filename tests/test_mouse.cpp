// The mouse: the pointer against a window area and the button edges, from
// a pointer put in place of the real one.
#include <gtest/gtest.h>

#include "mouse.h"
#include "platform/pf_input.h"

namespace {

// Tests Mouse::UpdateMouse against pointer states injected with pf_mouse_Inject, which takes a
// screen position and a bitmask of held buttons; TearDown calls pf_mouse_Release after every test.
// The cases pin how a screen point maps to area coordinates that are -1 at the left and +1 at the
// top, how dx and dy follow from the previous update, and how hi and low mark a button's press and
// release for a single update.
constexpr unsigned kLeft = 1u << PF_MOUSE_LEFT;
constexpr unsigned kRight = 1u << PF_MOUSE_RIGHT;

struct MouseTest : ::testing::Test {
    void TearDown() override { pf_mouse_Release(); }
};

// dx and dy must equal the change from the previous position, so callers give the expected prev
// values too.
void ExpectPointer(const Mouse& m, float x, float y, float prev_x, float prev_y) {
    EXPECT_FLOAT_EQ(m.x, x);
    EXPECT_FLOAT_EQ(m.y, y);
    EXPECT_FLOAT_EQ(m.prev_x, prev_x);
    EXPECT_FLOAT_EQ(m.prev_y, prev_y);
    EXPECT_FLOAT_EQ(m.dx, x - prev_x);
    EXPECT_FLOAT_EQ(m.dy, y - prev_y);
}

TEST_F(MouseTest, StartsAtRestWithNothingHeld) {
    Mouse mouse;
    ExpectPointer(mouse, 0, 0, 0, 0);
    // All four button sets must start with both buttons released.
    const Mouse::BUTTON* sets[] = {&mouse.now, &mouse.hi, &mouse.low, &mouse.prev};
    for (const Mouse::BUTTON* b : sets) EXPECT_FALSE(b->l || b->r);
}

TEST_F(MouseTest, PositionAgainstTheArea) {
    struct Case {
        int px, py;          // pointer on the screen
        int ax, ay, aw, ah;  // the area
        float x, y;
    };
    // x is (px - ax - aw/2) divided by aw/2, and y is (ay + ah/2 - py) divided by ah/2. For
    // example, px 899 in an 800-wide area at 100 gives 399 / 400 = 0.9975. A zero or negative size
    // gives 0, 0. The int-range cases show the difference is taken without int overflow.
    const Case cases[] = {
        {500, 400, 100, 200, 800, 400, 0, 0},        // centre
        {100, 200, 100, 200, 800, 400, -1, 1},       // top-left corner
        {900, 600, 100, 200, 800, 400, 1, -1},       // one past the bottom-right
        {899, 599, 100, 200, 800, 400, 0.9975f, -0.995f},
        {50, 0, 100, 200, 800, 400, -1.125f, 2},     // outside: not clamped
        {-60, -30, -100, -50, 80, 40, 0, 0},         // an area at negative coordinates
        {0, 0, 0, 0, 5, 3, -0.8f, 2 / 3.0f},         // odd sizes: halves rounded down
        {10, 10, 0, 0, 0, 0, 0, 0},                  // no area
        {10, 10, 0, 0, -4, 20, 0, 0},
        // A window placed at the ends of the int range by the settings.
        {2147483647, 0, -2147483647 - 1, 0, 8, 8, 1073741824.0f, 1},
        {-2147483647 - 1, 4, 2147483647, 0, 8, 8, -1073741824.0f, 0},
    };
    for (const Case& c : cases) {
        // A fresh Mouse per case, so earlier positions cannot affect prev.
        Mouse mouse;
        pf_mouse_Inject(c.px, c.py, 0);
        mouse.UpdateMouse(c.ax, c.ay, c.aw, c.ah);
        EXPECT_FLOAT_EQ(mouse.x, c.x) << c.px << "," << c.py << " in " << c.aw << "x" << c.ah;
        EXPECT_FLOAT_EQ(mouse.y, c.y) << c.px << "," << c.py << " in " << c.aw << "x" << c.ah;
    }
}

TEST_F(MouseTest, MotionSinceThePreviousUpdate) {
    Mouse mouse;
    pf_mouse_Inject(200, 100, 0);
    mouse.UpdateMouse(0, 0, 400, 200);
    ExpectPointer(mouse, 0, 0, 0, 0);
    pf_mouse_Inject(300, 50, 0);
    mouse.UpdateMouse(0, 0, 400, 200);
    // (300 - 200) / 200 = 0.5 and (100 - 50) / 100 = 0.5; prev still holds the first update's 0,
    // 0.
    ExpectPointer(mouse, 0.5f, 0.5f, 0, 0);
    // With no new injection the position repeats, so prev catches up and both deltas become 0.
    mouse.UpdateMouse(0, 0, 400, 200);
    ExpectPointer(mouse, 0.5f, 0.5f, 0.5f, 0.5f);
    pf_mouse_Inject(0, 200, 0);
    mouse.UpdateMouse(0, 0, 400, 200);
    ExpectPointer(mouse, -1, -1, 0.5f, 0.5f);
}

TEST_F(MouseTest, ButtonEdgesLastOneUpdate) {
    Mouse mouse;
    struct Step { unsigned held; bool nowL, nowR, hiL, hiR, lowL, lowR; };
    // Steps: left goes down (hi.l), right goes down (hi.r), left comes up (low.l), right comes up
    // (low.r), then nothing. Each edge appears on one update only, and prev always equals now
    // afterwards.
    const Step steps[] = {
        {kLeft, true, false, true, false, false, false},
        {kLeft | kRight, true, true, false, true, false, false},
        {kRight, false, true, false, false, true, false},
        {0, false, false, false, false, false, true},
        {0, false, false, false, false, false, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        pf_mouse_Inject(0, 0, s.held);
        mouse.UpdateMouse(0, 0, 10, 10);
        EXPECT_EQ(mouse.now.l, s.nowL) << "update " << n;
        EXPECT_EQ(mouse.now.r, s.nowR) << "update " << n;
        EXPECT_EQ(mouse.hi.l, s.hiL) << "update " << n;
        EXPECT_EQ(mouse.hi.r, s.hiR) << "update " << n;
        EXPECT_EQ(mouse.low.l, s.lowL) << "update " << n;
        EXPECT_EQ(mouse.low.r, s.lowR) << "update " << n;
        EXPECT_EQ(mouse.prev.l, s.nowL) << "update " << n;
        EXPECT_EQ(mouse.prev.r, s.nowR) << "update " << n;
        ++n;
    }
}

}  // namespace
