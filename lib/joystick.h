// One game controller as two dead-zoned analogue sticks and sixteen named
// buttons with press and release edges.  The state changes only in
// UpdateJoystick, which reads the device once: `now` is the state at this
// update, `hi` what went down and `low` what went up since the previous one,
// `prev` the state at the previous one.  Each edge lasts one update.
#pragma once

class Joystick {
    int m_id;  // device number: 0 the first controller, 1 the second

public:
    struct JOYBUTTON {
        bool Lu{}, Ld{}, Ll{}, Lr{};  // hat (d-pad) up, down, left, right
        bool L1{}, L2{}, L3{};        // left shoulder, left trigger, left stick press
        bool Ru{}, Rd{}, Rl{}, Rr{};  // face buttons: up, down, left, right
        bool R1{}, R2{}, R3{};        // right shoulder, right trigger, right stick press
        bool Se{}, St{};              // select, start
    };

    // Per-control records; only ever cleared, at a failed read.
    struct JOYOBJ {
        bool now{}, prev{}, hi{}, low{};
    };

    JOYOBJ LU, LD, LL, LR, L1, L2, L3, RU, RD, RL, RR, R1, R2, R3, SE, ST;
    JOYBUTTON now;   // down at this update
    JOYBUTTON hi;    // pressed at this update
    JOYBUTTON low;   // released at this update
    JOYBUTTON prev;  // down at the previous update
    float Lx{}, Ly{};  // left stick, -1..1 each, right and up positive
    float Rx{}, Ry{};  // right stick, likewise
    float ValThreshold;  // dead-zone radius

    explicit Joystick(int id);

    void SetThreshold(float threshold) { ValThreshold = threshold; }

    // Reads the controller and renews every field but the device number
    // and the threshold.  A failed read (no controller) releases every
    // button, clears every edge and centres both sticks; a button still held
    // when the controller comes back then shows a press edge.
    void UpdateJoystick();

    // The radial dead zone, in place: a length below the threshold becomes
    // 0, one above grows linearly from 0 at the threshold to 1 at length 1,
    // and one beyond 1 is clamped to 1; the direction is kept.
    static void NormalizeVec(float& x, float& y, float threshold);
    // The same for one axis, without the clamp; nothing uses it.
    static float NormalizeVal(float val, float threshold);
};
