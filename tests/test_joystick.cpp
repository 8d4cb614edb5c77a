// The joystick: sticks with their dead zone, the sixteen buttons and their
// edges, from controller readings put in place of the device.
#include <gtest/gtest.h>

#include <string>

#include "joystick.h"
#include "platform/pf_input.h"

namespace {

using Button = bool Joystick::JOYBUTTON::*;

// Pairs a pointer to a JOYBUTTON field with its printable name, so one table serves both to read a
// button and to name it.
struct Named {
    Button button;
    const char* name;
};
// The order of this table is the order Set prints names in, so every expected string below follows
// it, e.g. "Ld Lr" rather than "Lr Ld"; a JOYBUTTON field without a row here is never read or
// named by any check.
const Named kAllButtons[] = {
    {&Joystick::JOYBUTTON::Lu, "Lu"}, {&Joystick::JOYBUTTON::Ld, "Ld"},
    {&Joystick::JOYBUTTON::Ll, "Ll"}, {&Joystick::JOYBUTTON::Lr, "Lr"},
    {&Joystick::JOYBUTTON::L1, "L1"}, {&Joystick::JOYBUTTON::L2, "L2"},
    {&Joystick::JOYBUTTON::L3, "L3"}, {&Joystick::JOYBUTTON::Ru, "Ru"},
    {&Joystick::JOYBUTTON::Rd, "Rd"}, {&Joystick::JOYBUTTON::Rl, "Rl"},
    {&Joystick::JOYBUTTON::Rr, "Rr"}, {&Joystick::JOYBUTTON::R1, "R1"},
    {&Joystick::JOYBUTTON::R2, "R2"}, {&Joystick::JOYBUTTON::R3, "R3"},
    {&Joystick::JOYBUTTON::Se, "Se"}, {&Joystick::JOYBUTTON::St, "St"},
};

// The names of the buttons that are set, in field order, e.g. "Lu Lr".
std::string Set(const Joystick::JOYBUTTON& b) {
    // Builds the names with a space only between them, so an empty set gives "" and one button
    // gives its bare name.
    std::string s;
    for (const Named& n : kAllButtons)
        if (b.*n.button) s += (s.empty() ? "" : " ") + std::string(n.name);
    return s;
}

// All four axes at 32768, which the RawAxesToSticks cases show reads as 0, and the hat centred;
// the braces leave the buttons word at zero.
PfJoyInfo Centred() {
    PfJoyInfo info{};
    info.x = info.y = info.z = info.r = 32768;
    info.pov = PF_JOY_POVCENTERED;
    return info;
}

// A centred reading whose buttons word is `buttons` as given, bit for bit.
PfJoyInfo Pressing(unsigned buttons) {
    PfJoyInfo info = Centred();
    info.buttons = buttons;
    return info;
}

struct JoystickTest : ::testing::Test {
    // Clears what was injected for both device ids the tests use, 0 and 1, so one test's reading
    // cannot reach the next.
    void TearDown() override {
        pf_joy_Release(0);
        pf_joy_Release(1);
    }
    // One update of `joy` with `info` read from its device (null: no device).
    static void Update(Joystick& joy, int id, const PfJoyInfo* info) {
        // The injection has to come first: UpdateJoystick takes its reading from the device during
        // the call.
        pf_joy_Inject(id, info);
        joy.UpdateJoystick();
    }
};

TEST_F(JoystickTest, StartsReleasedWithTheDefaultDeadZone) {
    Joystick joy(0);
    EXPECT_FLOAT_EQ(joy.ValThreshold, 0.2f);
    // The four sets joined give "" only if each of them is empty.
    EXPECT_EQ(Set(joy.now) + Set(joy.hi) + Set(joy.low) + Set(joy.prev), "");
    EXPECT_EQ(joy.Lx, 0);
    EXPECT_EQ(joy.Ry, 0);
    joy.SetThreshold(0.4f);
    EXPECT_FLOAT_EQ(joy.ValThreshold, 0.4f);
}

TEST_F(JoystickTest, RadialDeadZone) {
    struct Case {
        float threshold, x, y;  // in
        float wantX, wantY;     // out
    };
    // Each case is checked against this rule: a length at or below the threshold gives 0; above it
    // the length becomes (len - t) / (1 - t), at most 1, with the direction kept. E.g. (0.18,
    // 0.24) has length 0.3, giving 0.125 along (0.6, 0.8) = (0.075, 0.1); and (-0.42, 0.56) at 0.4
    // has length 0.7, giving 0.5 along (-0.6, 0.8) = (-0.3, 0.4).
    const Case cases[] = {
        {0.2f, 0.3f, 0, 0.125f, 0},           // 30% of travel: (0.3 - 0.2) / 0.8
        {0.2f, 0, -0.3f, 0, -0.125f},
        {0.2f, 0.18f, 0.24f, 0.075f, 0.1f},   // length 0.3 on a slant: direction kept
        {0.2f, 0.1f, 0, 0, 0},                // 10%: inside
        {0.2f, 1, 1, 0.70710678f, 0.70710678f},  // a corner: length clamped to 1
        {0.2f, -1, 0, -1, 0},
        {0.2f, 0, 0, 0, 0},
        {0.4f, 0.4f, 0, 0, 0},                // exactly on the threshold
        {0.4f, 0.39f, 0, 0, 0},
        {0.4f, 0.7f, 0, 0.5f, 0},
        {0.4f, -0.42f, 0.56f, -0.3f, 0.4f},  // length 0.7 -> 0.5
        {0, 0.01f, 0, 0.01f, 0},             // no dead zone
    };
    for (const Case& c : cases) {
        // Copies, since NormalizeVec rewrites its two arguments in place.
        float x = c.x, y = c.y;
        Joystick::NormalizeVec(x, y, c.threshold);
        EXPECT_NEAR(x, c.wantX, 1e-6) << c.threshold << " (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(y, c.wantY, 1e-6) << c.threshold << " (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(JoystickTest, OneAxisDeadZone) {
    struct Case { float val, threshold, want; };
    // One axis keeps its sign and maps |v| to (|v| - t) / (1 - t): 0.6 gives 0.4 / 0.8 = 0.5, and
    // 1.4 gives 1.2 / 0.8 = 1.5, left unclamped where the radial form clamps.
    const Case cases[] = {
        {0, 0.2f, 0},    {0.1f, 0.2f, 0},      {-0.1f, 0.2f, 0},
        {0.6f, 0.2f, 0.5f}, {-0.6f, 0.2f, -0.5f}, {1.4f, 0.2f, 1.5f},  // no clamp
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Joystick::NormalizeVal(c.val, c.threshold), c.want, 1e-6) << c.val;
}

TEST_F(JoystickTest, RawAxesToSticks) {
    struct Case {
        unsigned x, y, z, r;       // raw
        float Lx, Ly, Rx, Ry;      // without a dead zone
    };
    // 65535 reads as (65535 - 32768) / 32768 = 32767 / 32768, so the positive end stops short of 1
    // while raw 0 reaches -1.
    const float top = 32767.0f / 32768.0f;
    // Scaled as (raw - 32768) / 32768, with Y negated; Rx comes from R and Ry from Z negated, so
    // 49152 on both reads (49152 - 32768) / 32768 = 0.5 for Rx and -0.5 for Ry.
    const Case cases[] = {
        {32768, 32768, 32768, 32768, 0, 0, 0, 0},
        {0, 32768, 32768, 32768, -1, 0, 0, 0},
        {65535, 32768, 32768, 32768, top, 0, 0, 0},
        {32768, 0, 32768, 32768, 0, 1, 0, 0},          // pushed up reads positive
        {32768, 65535, 32768, 32768, 0, -top, 0, 0},
        {32768, 32768, 32768, 0, 0, 0, -1, 0},         // right stick across: R
        {32768, 32768, 0, 32768, 0, 0, 0, 1},          // right stick along: Z
        {32768, 32768, 49152, 49152, 0, 0, 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        Joystick joy(0);
        // A threshold of 0 shows the raw scaling alone, with no dead zone on top.
        joy.SetThreshold(0);
        PfJoyInfo info = Centred();
        info.x = c.x;
        info.y = c.y;
        info.z = c.z;
        info.r = c.r;
        Update(joy, 0, &info);
        EXPECT_NEAR(joy.Lx, c.Lx, 1e-6) << c.x << " " << c.y << " " << c.z << " " << c.r;
        EXPECT_NEAR(joy.Ly, c.Ly, 1e-6) << c.x << " " << c.y << " " << c.z << " " << c.r;
        EXPECT_NEAR(joy.Rx, c.Rx, 1e-6) << c.x << " " << c.y << " " << c.z << " " << c.r;
        EXPECT_NEAR(joy.Ry, c.Ry, 1e-6) << c.x << " " << c.y << " " << c.z << " " << c.r;
    }
}

TEST_F(JoystickTest, RawAxesThroughTheDeadZone) {
    struct Case {
        float threshold;
        unsigned x, y;
        float Lx, Ly;
    };
    // Offsets over 32768: 9830 is about 0.3, giving (0.3 - 0.2) / 0.8 = 0.125; 3277 is about 0.1,
    // inside; 22938 is about 0.7, giving (0.7 - 0.4) / 0.6 = 0.5; 13107 is just under 0.4. Raw 0
    // on both axes reads (-1, 1), clamped to length 1.
    const Case cases[] = {
        {0.2f, 32768 + 9830, 32768, 0.125f, 0},   // 30% right
        {0.2f, 32768, 32768 - 3277, 0, 0},        // 10% up: inside
        {0.2f, 0, 0, -0.70710678f, 0.70710678f},  // up-left corner
        {0.4f, 32768 + 22938, 32768, 0.5f, 0},    // 70% right
        {0.4f, 32768 + 13107, 32768, 0, 0},       // just short of 40%
    };
    for (const Case& c : cases) {
        Joystick joy(0);
        joy.SetThreshold(c.threshold);
        PfJoyInfo info = Centred();
        info.x = c.x;
        info.y = c.y;
        // Since Rx is scaled from R and Ry from Z negated, this gives Rx = -Ly and Ry = -Lx, and
        // the radial dead zone acts on them alike.
        info.z = c.x;  // the right stick gets the same, with its axes swapped
        info.r = c.y;
        Update(joy, 0, &info);
        // The looser tolerance allows for integer raw values that only come near the fractions in
        // the cases.
        EXPECT_NEAR(joy.Lx, c.Lx, 1e-4) << c.x << " " << c.y;
        EXPECT_NEAR(joy.Ly, c.Ly, 1e-4) << c.x << " " << c.y;
        EXPECT_NEAR(joy.Rx, -c.Ly, 1e-4) << c.x << " " << c.y;
        EXPECT_NEAR(joy.Ry, -c.Lx, 1e-4) << c.x << " " << c.y;
    }
}

TEST_F(JoystickTest, HatAnglesToDirectionButtons) {
    struct Case { unsigned pov; const char* set; };
    // Only the eight multiples of 4500 from 0 to 31500 set directions, 0 being up and 9000 right,
    // the odd ones setting two; other values, 1000 and 36000 among them, set none.
    const Case cases[] = {
        {0, "Lu"},        {4500, "Lu Lr"},  {9000, "Lr"},  {13500, "Ld Lr"},
        {18000, "Ld"},    {22500, "Ld Ll"}, {27000, "Ll"}, {31500, "Lu Ll"},
        {1000, ""},       {PF_JOY_POVCENTERED, ""},       {36000, ""},
    };
    for (const Case& c : cases) {
        Joystick joy(0);
        PfJoyInfo info = Centred();
        info.pov = c.pov;
        Update(joy, 0, &info);
        EXPECT_EQ(Set(joy.now), c.set) << c.pov;
    }
}

TEST_F(JoystickTest, ButtonWordToButtons) {
    struct Case { unsigned mask; const char* set; };
    // Bits 0 to 11 each map to one button; the bits above them are ignored.
    const Case cases[] = {
        {0x001, "Rd"}, {0x002, "Rr"}, {0x004, "Rl"}, {0x008, "Ru"},
        {0x010, "L1"}, {0x020, "L2"}, {0x040, "R1"}, {0x080, "R2"},
        {0x100, "Se"}, {0x200, "St"}, {0x400, "L3"}, {0x800, "R3"},
        {0xFFFFF000, ""},  // buttons 13 to 32 are not used
        {0xFFF, "L1 L2 L3 Ru Rd Rl Rr R1 R2 R3 Se St"},
    };
    for (const Case& c : cases) {
        Joystick joy(0);
        PfJoyInfo info = Pressing(c.mask);
        Update(joy, 0, &info);
        EXPECT_EQ(Set(joy.now), c.set) << std::hex << c.mask;
        // A fresh Joystick has an empty prev, so on its first update each held button also shows
        // in hi.
        EXPECT_EQ(Set(joy.hi), c.set) << "a first press is an edge";
    }
}

// One update a step, each reading `read` (null: a failed read), and the
// button sets it should leave; `prev` always ends as `now`.
struct Step {
    // Null stands for a failed read, passed as is to pf_joy_Inject.
    const PfJoyInfo* read;
    const char *now, *hi, *low;
};

// Sized by the array so a brace list of any length can be passed as the steps.
template <size_t N>
void RunSteps(Joystick& joy, const Step (&steps)[N]) {
    for (size_t n = 0; n < N; ++n) {
        const Step& s = steps[n];
        JoystickTest::Update(joy, 0, s.read);
        EXPECT_EQ(Set(joy.now), s.now) << "update " << n;
        EXPECT_EQ(Set(joy.hi), s.hi) << "update " << n;
        EXPECT_EQ(Set(joy.low), s.low) << "update " << n;
        // prev is checked against the step's now, so after each update the two sets match.
        EXPECT_EQ(Set(joy.prev), s.now) << "update " << n;
        if (!s.read) {
            // After a failed read, the sticks read 0 and the records LU, ST and RR preset by the
            // test are clear again.
            EXPECT_TRUE(joy.Lx == 0 && joy.Ly == 0 && joy.Rx == 0 && joy.Ry == 0) << "update " << n;
            EXPECT_FALSE(joy.LU.now || joy.ST.hi || joy.RR.low) << "update " << n;
        }
    }
}

TEST_F(JoystickTest, EdgesLastOneUpdate) {
    Joystick joy(0);
    const PfJoyInfo down = Pressing(0x001), up = Pressing(0);
    // A press shows in hi on its first update only, and a release shows in low on its first update
    // only.
    RunSteps(joy, {
        {&down, "Rd", "Rd", ""},
        {&down, "Rd", "", ""},
        {&down, "Rd", "", ""},
        {&up, "", "", "Rd"},
        {&up, "", "", ""},
    });
}

TEST_F(JoystickTest, FailedReadReleasesEverything) {
    Joystick joy(0);
    PfJoyInfo held = Pressing(0x001 | 0x200);
    held.x = 0;
    held.pov = 9000;
    const PfJoyInfo rd = Pressing(0x001);
    const PfJoyInfo none = Pressing(0);
    joy.LU.now = joy.ST.hi = joy.RR.low = true;  // the per-control records are only ever cleared
    // A failed read empties now and prev without setting low, so when the device returns with Rd
    // held it is an edge again, and a release while the device was gone leaves no low edge.
    RunSteps(joy, {
        {&held, "Lr Rd St", "Lr Rd St", ""},
        {nullptr, "", "", ""},   // gone: no release edges
        {nullptr, "", "", ""},
        {&rd, "Rd", "Rd", ""},   // back with Rd still held: a press again
        {nullptr, "", "", ""},
        {&none, "", "", ""},     // released while gone: no edge on return
    });
    EXPECT_FLOAT_EQ(joy.ValThreshold, 0.2f) << "a failed read keeps the dead zone";
}

TEST_F(JoystickTest, EachJoystickReadsItsOwnDevice) {
    Joystick joy0(0), joy1(1);
    const PfJoyInfo st = Pressing(0x200);
    // Both devices are injected before either update, so each Joystick can only have seen its own
    // id.
    pf_joy_Inject(0, nullptr);
    pf_joy_Inject(1, &st);
    joy0.UpdateJoystick();
    joy1.UpdateJoystick();
    EXPECT_EQ(Set(joy0.now), "");
    EXPECT_EQ(Set(joy1.now), "St");
}

}  // namespace
