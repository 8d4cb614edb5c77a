/*
 * Turns one raw controller read into the Joystick fields. The axes are scaled to about -1..1 and
 * dead-zoned, the buttons come from bit masks of the button word, and the hat comes from the
 * point-of-view value. The edges come from comparing each button with its state at the previous
 * update. The three tables work through pointers to JOYBUTTON members, so one loop serves every
 * button; a member left out of kAll would never get its hi, low or prev renewed.
 */
#include "joystick.h"

#include "platform/pf_input.h"
#include "vec.h"

namespace {

using Button = bool Joystick::JOYBUTTON::*;

// The buttons read from the button word: bit n-1 is button n.
struct Masked {
    Button button;
    unsigned mask;
};
// Masks 0x001 and 0x002 make Rd button 1 and Rr button 2; a bit set in the word but listed nowhere
// here is ignored.
constexpr Masked kMasked[] = {
    {&Joystick::JOYBUTTON::L1, 0x010}, {&Joystick::JOYBUTTON::L2, 0x020},
    {&Joystick::JOYBUTTON::L3, 0x400}, {&Joystick::JOYBUTTON::Ru, 0x008},
    {&Joystick::JOYBUTTON::Rd, 0x001}, {&Joystick::JOYBUTTON::Rl, 0x004},
    {&Joystick::JOYBUTTON::Rr, 0x002}, {&Joystick::JOYBUTTON::R1, 0x040},
    {&Joystick::JOYBUTTON::R2, 0x080}, {&Joystick::JOYBUTTON::R3, 0x800},
    {&Joystick::JOYBUTTON::Se, 0x100}, {&Joystick::JOYBUTTON::St, 0x200},
};

// The hat directions: each is down for exactly three point-of-view values,
// so the eight directions set one or two of them and anything between
// them, or the centre, sets none.
struct Hat {
    Button button;
    unsigned pov[3];
};
// A value shared by two entries, such as 31500 in both Lu and Ll, sets both directions down at
// once.
constexpr Hat kHat[] = {
    {&Joystick::JOYBUTTON::Lu, {0, 4500, 31500}},
    {&Joystick::JOYBUTTON::Ld, {13500, 18000, 22500}},
    {&Joystick::JOYBUTTON::Ll, {22500, 27000, 31500}},
    {&Joystick::JOYBUTTON::Lr, {4500, 9000, 13500}},
};

// Every button, for the edges.
constexpr Button kAll[] = {
    &Joystick::JOYBUTTON::Lu, &Joystick::JOYBUTTON::Ld, &Joystick::JOYBUTTON::Ll,
    &Joystick::JOYBUTTON::Lr, &Joystick::JOYBUTTON::L1, &Joystick::JOYBUTTON::L2,
    &Joystick::JOYBUTTON::L3, &Joystick::JOYBUTTON::Ru, &Joystick::JOYBUTTON::Rd,
    &Joystick::JOYBUTTON::Rl, &Joystick::JOYBUTTON::Rr, &Joystick::JOYBUTTON::R1,
    &Joystick::JOYBUTTON::R2, &Joystick::JOYBUTTON::R3, &Joystick::JOYBUTTON::Se,
    &Joystick::JOYBUTTON::St,
};

// A raw axis (0-65535, centre 32768) as -1 .. 32767/32768.
float joy_Axis(unsigned v) { return (float(v) - 32768.0f) / 32768.0f; }

}  // namespace

Joystick::Joystick(int id) : m_id(id), ValThreshold(0.2f) {}

// Example with threshold 0.2: a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 along the same
// direction. A zero vector passes no branch that changes m and goes to the else, so it is never
// normalised.
void Joystick::NormalizeVec(float& x, float& y, float threshold) {
    Vec::vec2 v(x, y);
    float m = Vec::length(v);
    if (m < threshold && m > 0) {
        m = 0;
    } else if (m > 1) {
        m = 1;
    } else if (m > 0) {
        m = (m - threshold) / (1 - threshold);
    }
    if (m > 0) {
        Vec::vec2 r = m * Vec::normalize(v);
        x = r.x;
        y = r.y;
    } else {
        x = y = 0;
    }
}

float Joystick::NormalizeVal(float val, float threshold) {
    if (val > 0) return val < threshold ? 0 : (val - threshold) / (1 - threshold);
    // Example with threshold 0.2: -0.6 gives (-0.6 + 0.2) / 0.8 = -0.5, keeping the sign.
    if (val < 0) return val > -threshold ? 0 : (val + threshold) / (1 - threshold);
    return val;
}

void Joystick::UpdateJoystick() {
    PfJoyInfo info;
    if (!pf_joy_GetPos(m_id, &info)) {
        now = hi = low = prev = JOYBUTTON{};
        Lx = Ly = Rx = Ry = 0;
        LU = LD = LL = LR = L1 = L2 = L3 = RU = RD = RL = RR = R1 = R2 = R3 = SE = ST = JOYOBJ{};
        return;
    }

    Lx = joy_Axis(info.x);
    Ly = -joy_Axis(info.y);
    Rx = joy_Axis(info.r);
    Ry = -joy_Axis(info.z);
    NormalizeVec(Lx, Ly, ValThreshold);
    NormalizeVec(Rx, Ry, ValThreshold);

    for (const Masked& b : kMasked) now.*b.button = (info.buttons & b.mask) != 0;
    for (const Hat& h : kHat)
        now.*h.button = info.pov == h.pov[0] || info.pov == h.pov[1] || info.pov == h.pov[2];

    // hi and low must read prev before it is overwritten with now; in the other order every edge
    // would come out false.
    for (Button b : kAll) {
        hi.*b = now.*b && !(prev.*b);
        low.*b = !(now.*b) && prev.*b;
        prev.*b = now.*b;
    }
}
