#include "pf_input.h"

#include <SDL.h>

#include <atomic>

// ---------------------------------------------------------------------------
// Controllers

namespace {

// Whether the controller service has been asked for since the last close,
// and whether it came up.
bool g_joyTried;
bool g_joyReady;

// The open controllers, in the order they were found: device n is g_pad[n].
SDL_GameController* g_pad[PF_JOY_MAX];
int g_numPad;

// SDL_NumJoysticks() at the last look for new devices; -1 before the first.
int g_seenJoysticks = -1;

// Readings that stand in for the hardware, by device number (tests).
struct JoyInjected {
    bool active;  // device reads `info` (or fails) instead of the hardware
    bool ok;      // false: the read fails
    PfJoyInfo info;
};
JoyInjected g_joyInjected[PF_JOY_MAX];

// A trigger counts as a button past an eighth of its travel (0-32767).
constexpr Sint16 kTriggerDown = 4096;

// Button numbers of the reading for SDL's controller buttons.
struct ButtonMap {
    SDL_GameControllerButton button;
    int number;
};
constexpr ButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 1},
    {SDL_CONTROLLER_BUTTON_B, 2},
    {SDL_CONTROLLER_BUTTON_X, 3},
    {SDL_CONTROLLER_BUTTON_Y, 4},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 7},
    {SDL_CONTROLLER_BUTTON_BACK, 9},
    {SDL_CONTROLLER_BUTTON_START, 10},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 11},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 12},
};

// The hat by the d-pad's vertical and horizontal sense (-1, 0, 1 each:
// up, left negative).
constexpr unsigned kPov[3][3] = {
    {31500, 0, 4500},
    {27000, PF_JOY_POVCENTERED, 9000},
    {22500, 18000, 13500},
};

bool joy_Start() {
    if (!g_joyTried) {
        g_joyTried = true;
        g_joyReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (g_joyReady) {
            // The reads renew the state; the events would only fill the queue.
            SDL_GameControllerEventState(SDL_IGNORE);
            SDL_JoystickEventState(SDL_IGNORE);
        }
    }
    return g_joyReady;
}

bool joy_IsOpen(SDL_JoystickID instance) {
    for (int i = 0; i < g_numPad; ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad[i])) == instance)
            return true;
    return false;
}

// Renews the controllers' state, closes those that have gone and opens
// newly attached ones while there is room.
void joy_Refresh() {
    SDL_GameControllerUpdate();
    bool lost = false;
    int kept = 0;
    for (int i = 0; i < g_numPad; ++i) {
        if (SDL_GameControllerGetAttached(g_pad[i])) {
            g_pad[kept++] = g_pad[i];
        } else {
            SDL_GameControllerClose(g_pad[i]);
            lost = true;
        }
    }
    for (int i = kept; i < g_numPad; ++i) g_pad[i] = nullptr;
    g_numPad = kept;

    int count = SDL_NumJoysticks();
    if (g_numPad == PF_JOY_MAX || (!lost && count == g_seenJoysticks)) return;
    g_seenJoysticks = count;
    for (int d = 0; d < count && g_numPad < PF_JOY_MAX; ++d) {
        if (!SDL_IsGameController(d) || joy_IsOpen(SDL_JoystickGetDeviceInstanceID(d))) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(d)) g_pad[g_numPad++] = pad;
    }
}

unsigned joy_Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return unsigned(SDL_GameControllerGetAxis(pad, axis) + 32768);
}

bool joy_Down(SDL_GameController* pad, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) != 0;
}

void joy_Fill(SDL_GameController* pad, PfJoyInfo* info) {
    info->x = joy_Axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    info->y = joy_Axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    info->z = joy_Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    info->r = joy_Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX);

    unsigned buttons = 0;
    for (const ButtonMap& b : kButtons)
        if (joy_Down(pad, b.button)) buttons |= 1u << (b.number - 1);
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerDown)
        buttons |= 1u << (6 - 1);
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerDown)
        buttons |= 1u << (8 - 1);
    info->buttons = buttons;

    int across = int(joy_Down(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                 int(joy_Down(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    int along = int(joy_Down(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) -
                int(joy_Down(pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
    info->pov = kPov[along + 1][across + 1];
}

}  // namespace

bool pf_joy_GetPos(int id, PfJoyInfo* info) {
    if (id < 0 || id >= PF_JOY_MAX) return false;
    const JoyInjected& inj = g_joyInjected[id];
    if (inj.active) {
        if (inj.ok) *info = inj.info;
        return inj.ok;
    }
    if (!joy_Start()) return false;
    joy_Refresh();
    if (id >= g_numPad) return false;
    joy_Fill(g_pad[id], info);
    return true;
}

void pf_joy_Inject(int id, const PfJoyInfo* info) {
    if (id < 0 || id >= PF_JOY_MAX) return;
    JoyInjected& inj = g_joyInjected[id];
    inj.active = true;
    inj.ok = info != nullptr;
    inj.info = info ? *info : PfJoyInfo{};
}

void pf_joy_Release(int id) {
    if (id < 0 || id >= PF_JOY_MAX) return;
    g_joyInjected[id] = JoyInjected{};
}

void pf_joy_Close() {
    for (int i = 0; i < g_numPad; ++i) {
        SDL_GameControllerClose(g_pad[i]);
        g_pad[i] = nullptr;
    }
    g_numPad = 0;
    g_seenJoysticks = -1;
    if (g_joyReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_joyTried = g_joyReady = false;
}

// ---------------------------------------------------------------------------
// Mouse

namespace {

// Whether the video service has been asked for since the last close, and
// whether it came up with the button watch in place.
bool g_mouseTried;
bool g_mouseReady;

// Bits (1 << PfMouseButton) of the buttons that went down since they were
// last asked about.  Set by the event watch, which runs on whatever thread
// adds events to the queue.
std::atomic<unsigned> g_mouseWentDown;

// The pointer and buttons that stand in for the real ones (tests).
bool g_mouseInjected;
int g_mouseX, g_mouseY;
unsigned g_mouseButtons;

unsigned mouse_Bit(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1u << PF_MOUSE_LEFT;
    case SDL_BUTTON_RIGHT: return 1u << PF_MOUSE_RIGHT;
    default: return 0;
    }
}

int SDLCALL mouse_Watch(void*, SDL_Event* ev) {
    if (ev->type == SDL_MOUSEBUTTONDOWN) g_mouseWentDown.fetch_or(mouse_Bit(ev->button.button));
    return 1;
}

bool mouse_Start() {
    if (!g_mouseTried) {
        g_mouseTried = true;
        g_mouseReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (g_mouseReady) SDL_AddEventWatch(mouse_Watch, nullptr);
    }
    return g_mouseReady;
}

// The pointer and the buttons held now.  The system's events are gathered
// first (they stay queued for the pump), as SDL keeps the screen-wide
// pointer from them.
Uint32 mouse_Query(int* x, int* y) {
    SDL_PumpEvents();
    return SDL_GetGlobalMouseState(x, y);
}

}  // namespace

void pf_mouse_GetCursorPos(int* x, int* y) {
    if (g_mouseInjected) {
        *x = g_mouseX;
        *y = g_mouseY;
        return;
    }
    *x = *y = 0;
    if (mouse_Start()) mouse_Query(x, y);
}

bool pf_mouse_GetButton(int button) {
    if (button != PF_MOUSE_LEFT && button != PF_MOUSE_RIGHT) return false;
    unsigned bit = 1u << button;
    if (g_mouseInjected) return (g_mouseButtons & bit) != 0;
    if (!mouse_Start()) return false;
    int x, y;
    Uint32 held = mouse_Query(&x, &y);
    bool down = (held & SDL_BUTTON(button == PF_MOUSE_LEFT ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT));
    bool wentDown = (g_mouseWentDown.fetch_and(~bit) & bit) != 0;
    return down || wentDown;
}

void pf_mouse_Inject(int x, int y, unsigned buttons) {
    g_mouseInjected = true;
    g_mouseX = x;
    g_mouseY = y;
    g_mouseButtons = buttons;
}

void pf_mouse_Release() { g_mouseInjected = false; }

void pf_mouse_Close() {
    if (g_mouseReady) {
        SDL_DelEventWatch(mouse_Watch, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    g_mouseWentDown = 0;
    g_mouseTried = g_mouseReady = false;
}
