// The input service over SDL: controllers are SDL's virtual game
// controllers, attached and detached while the service runs; the mouse is
// the X display's pointer.  The test drives SDL itself to play the devices.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/pf_input.h"

namespace {

// A virtual game controller; SDL maps its buttons and axes in its own order.
struct VirtualPad {
    int device = -1;
    SDL_Joystick* joy = nullptr;  // kept open so its state can be set

    bool Attach() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) return false;
        joy = SDL_JoystickOpen(device);
        // Triggers rest at the low end of their axis.
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        return joy != nullptr;
    }
    void Detach() {
        if (!joy) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(joy);
        SDL_JoystickClose(joy);
        joy = nullptr;
        for (int d = 0; d < SDL_NumJoysticks(); ++d)
            if (SDL_JoystickGetDeviceInstanceID(d) == id) SDL_JoystickDetachVirtual(d);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joy, a, v); }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0);
    }
};

struct InputTest : ::testing::Test {
    void SetUp() override {
        PfJoyInfo info;
        pf_joy_GetPos(0, &info);  // starts the service
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real controller is attached";
    }
    void TearDown() override {
        pad1.Detach();
        pad0.Detach();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        pf_joy_Close();
    }
    VirtualPad pad0, pad1;
};

TEST_F(InputTest, NoControllerFailsTheRead) {
    PfJoyInfo info{};
    info.buttons = 0xABC;
    EXPECT_FALSE(pf_joy_GetPos(0, &info));
    EXPECT_FALSE(pf_joy_GetPos(1, &info));
    EXPECT_FALSE(pf_joy_GetPos(2, &info));
    EXPECT_FALSE(pf_joy_GetPos(-1, &info));
    EXPECT_EQ(info.buttons, 0xABCu) << "a failed read leaves the reading alone";
}

TEST_F(InputTest, ControllersPluggedInWhileRunningAreFound) {
    PfJoyInfo info;
    ASSERT_FALSE(pf_joy_GetPos(0, &info));
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    ASSERT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_FALSE(pf_joy_GetPos(1, &info));

    ASSERT_TRUE(pad1.Attach()) << SDL_GetError();
    pad1.Button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(pf_joy_GetPos(1, &info));
    EXPECT_EQ(info.buttons, 1u << 9) << "the second controller is device 1";
    ASSERT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_EQ(info.buttons, 0u);

    // The first one goes: the second moves up to device 0.
    pad0.Detach();
    ASSERT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_EQ(info.buttons, 1u << 9);
    EXPECT_FALSE(pf_joy_GetPos(1, &info));

    pad1.Detach();
    EXPECT_FALSE(pf_joy_GetPos(0, &info));

    // And one plugged in again after all had gone.
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    EXPECT_TRUE(pf_joy_GetPos(0, &info));
}

TEST_F(InputTest, ButtonNumbering) {
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    struct Case { SDL_GameControllerButton button; unsigned bits; };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 1u << 0},
        {SDL_CONTROLLER_BUTTON_B, 1u << 1},
        {SDL_CONTROLLER_BUTTON_X, 1u << 2},
        {SDL_CONTROLLER_BUTTON_Y, 1u << 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1u << 4},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1u << 6},
        {SDL_CONTROLLER_BUTTON_BACK, 1u << 8},
        {SDL_CONTROLLER_BUTTON_START, 1u << 9},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 1u << 10},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 1u << 11},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},  // no number
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},  // the hat, not a button
    };
    for (const Case& c : cases) {
        pad0.Button(c.button, true);
        PfJoyInfo info;
        ASSERT_TRUE(pf_joy_GetPos(0, &info));
        EXPECT_EQ(info.buttons, c.bits) << SDL_GameControllerGetStringForButton(c.button);
        pad0.Button(c.button, false);
    }
}

TEST_F(InputTest, TriggersCountAsButtonsPastAnEighth) {
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    // The virtual axis runs over the whole range; the trigger reads its
    // upper half as 0-32767.
    struct Case { Sint16 left, right; unsigned bits; };
    const Case cases[] = {
        {-32768, -32768, 0},
        {-32768 + 2 * 4000, -32768, 0},      // about 4000 of 32767: not yet
        {-32768 + 2 * 4200, -32768, 1u << 5},
        {-32768, 32767, 1u << 7},
        {32767, 32767, (1u << 5) | (1u << 7)},
    };
    for (const Case& c : cases) {
        pad0.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.left);
        pad0.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.right);
        PfJoyInfo info;
        ASSERT_TRUE(pf_joy_GetPos(0, &info));
        EXPECT_EQ(info.buttons, c.bits) << c.left << " " << c.right;
    }
}

TEST_F(InputTest, DpadIsTheHat) {
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    enum { U = 1, D = 2, L = 4, R = 8 };
    struct Case { int held; unsigned pov; };
    const Case cases[] = {
        {0, PF_JOY_POVCENTERED}, {U, 0}, {U | R, 4500}, {R, 9000}, {D | R, 13500},
        {D, 18000}, {D | L, 22500}, {L, 27000}, {U | L, 31500},
        {U | D, PF_JOY_POVCENTERED}, {U | D | R, 9000}, {L | R | D, 18000},
    };
    for (const Case& c : cases) {
        pad0.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, c.held & U);
        pad0.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, c.held & D);
        pad0.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.held & L);
        pad0.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, c.held & R);
        PfJoyInfo info;
        ASSERT_TRUE(pf_joy_GetPos(0, &info));
        EXPECT_EQ(info.pov, c.pov) << c.held;
        EXPECT_EQ(info.buttons, 0u) << c.held;
    }
}

TEST_F(InputTest, SticksToAxes) {
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    PfJoyInfo info;
    ASSERT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_EQ(info.x, 32768u);
    EXPECT_EQ(info.y, 32768u);
    EXPECT_EQ(info.z, 32768u);
    EXPECT_EQ(info.r, 32768u);
    pad0.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad0.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up
    pad0.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad0.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 1000);
    ASSERT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_EQ(info.x, 0u);
    EXPECT_EQ(info.y, 0u);
    EXPECT_EQ(info.r, 65535u);
    EXPECT_EQ(info.z, 33768u);
}

TEST_F(InputTest, InjectedReadingStandsInForTheDevice) {
    ASSERT_TRUE(pad0.Attach()) << SDL_GetError();
    PfJoyInfo fake{};
    fake.x = 7;
    fake.pov = 4500;
    pf_joy_Inject(1, &fake);
    pf_joy_Inject(0, nullptr);
    PfJoyInfo info;
    EXPECT_FALSE(pf_joy_GetPos(0, &info)) << "an injected failure hides the controller";
    ASSERT_TRUE(pf_joy_GetPos(1, &info));
    EXPECT_EQ(info.x, 7u);
    EXPECT_EQ(info.pov, 4500u);
    pf_joy_Release(0);
    pf_joy_Release(1);
    EXPECT_TRUE(pf_joy_GetPos(0, &info));
    EXPECT_FALSE(pf_joy_GetPos(1, &info));
    pf_joy_Inject(5, &fake);  // no such device: ignored
    EXPECT_FALSE(pf_joy_GetPos(5, &info));
}

// The pointer is shared with every other test on the display, so everything
// that moves it stays in this one test.
TEST(InputMouseTest, PointerPositionAndInjection) {
    int x = -1, y = -1;
    pf_mouse_GetCursorPos(&x, &y);  // starts the service, and SDL's video with it
    SDL_WarpMouseGlobal(123, 234);
    pf_mouse_GetCursorPos(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 234);
    SDL_WarpMouseGlobal(17, 9);
    pf_mouse_GetCursorPos(&x, &y);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 9);

    pf_mouse_Inject(-5, 6, 1u << PF_MOUSE_RIGHT);
    pf_mouse_GetCursorPos(&x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 6);
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_LEFT));
    EXPECT_TRUE(pf_mouse_GetButton(PF_MOUSE_RIGHT));
    EXPECT_TRUE(pf_mouse_GetButton(PF_MOUSE_RIGHT)) << "injected buttons are held";
    pf_mouse_Release();
    pf_mouse_GetCursorPos(&x, &y);
    EXPECT_EQ(x, 17);
    pf_mouse_Close();
}

// A click as the system delivers it: down and up before anyone asks.
void Click(Uint8 button) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = button;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&ev);
    }
}

TEST(InputMouseTest, ClickBetweenTwoAsksIsSeenOnce) {
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_LEFT));  // starts the service
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_RIGHT));
    Click(SDL_BUTTON_LEFT);
    EXPECT_TRUE(pf_mouse_GetButton(PF_MOUSE_LEFT));
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_LEFT));
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_RIGHT)) << "a left click is not a right one";
    Click(SDL_BUTTON_RIGHT);
    Click(SDL_BUTTON_MIDDLE);
    EXPECT_TRUE(pf_mouse_GetButton(PF_MOUSE_RIGHT));
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_LEFT));
    EXPECT_FALSE(pf_mouse_GetButton(PF_MOUSE_RIGHT));
    EXPECT_FALSE(pf_mouse_GetButton(2)) << "only left and right are served";

    // The events themselves stay queued for the window's pump.
    SDL_Event ev;
    int clicks = 0;
    while (SDL_PollEvent(&ev))
        if (ev.type == SDL_MOUSEBUTTONDOWN) ++clicks;
    EXPECT_EQ(clicks, 3);
    pf_mouse_Close();
}

}  // namespace
