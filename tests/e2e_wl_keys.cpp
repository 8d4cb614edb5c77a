// A keyboard for a Wayland compositor that has none (a headless one),
// through its virtual-keyboard protocol: e2e_wl_keys adds it, prints
// "ready" once the compositor has it, then types each key named on a line
// of its standard input (a keysym name: Return, b, Escape) into whatever
// window has the keyboard focus, held 0.1 s, and prints "typed NAME" once
// it is released; it ends at the end of its input.  The keyboard is there
// before the window under test starts, as a real one is: a client hears
// of a keyboard that comes later only after keys sent at once.  It brings
// the usual US keymap, which clients take as a real keyboard's.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The protocol's two interfaces, as the compositor knows them (requests only).
extern const wl_interface kKeyboardInterface;
const wl_interface* kNoTypes[5] = {};
const wl_interface* kCreateTypes[2] = {&wl_seat_interface, &kKeyboardInterface};
const wl_message kManagerRequests[] = {{"create_virtual_keyboard", "on", kCreateTypes}};
const wl_interface kManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes}, {"key", "uuu", kNoTypes}, {"modifiers", "uuuuu", kNoTypes}, {"destroy", "", kNoTypes}};
const wl_interface kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};

struct Globals {
    wl_seat* seat;
    wl_proxy* manager;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    Globals* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0 && !g->seat)
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (std::strcmp(interface, kManagerInterface.name) == 0)
        g->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

struct Found {
    xkb_keysym_t sym;
    xkb_keycode_t code;
};
void FindKey(xkb_keymap* keymap, xkb_keycode_t code, void* data) {
    Found* f = static_cast<Found*>(data);
    const xkb_keysym_t* syms;
    int n = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms);
    if (!f->code && n == 1 && syms[0] == f->sym) f->code = code;
}

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e_wl_keys: no Wayland display\n");
        return 1;
    }
    Globals g{};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager) {
        std::fprintf(stderr, "e2e_wl_keys: the compositor offers no seat or no virtual keyboard\n");
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (!text) {
        std::fprintf(stderr, "e2e_wl_keys: no US keymap\n");
        return 1;
    }
    size_t size = std::strlen(text) + 1;
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != ssize_t(size)) {
        std::fprintf(stderr, "e2e_wl_keys: the keymap cannot be handed over\n");
        return 1;
    }
    wl_proxy* keyboard =
        wl_proxy_marshal_constructor(g.manager, 0, &kKeyboardInterface, g.seat, nullptr);
    wl_proxy_marshal(keyboard, 0, uint32_t(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1), fd, uint32_t(size));
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    int rc = 0;
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = 0;
        if (!line[0]) continue;
        Found f{xkb_keysym_from_name(line, XKB_KEYSYM_NO_FLAGS), 0};
        if (f.sym != XKB_KEY_NoSymbol) xkb_keymap_key_for_each(keymap, FindKey, &f);
        if (!f.code) {
            std::fprintf(stderr, "e2e_wl_keys: no key %s\n", line);
            rc = 1;
            continue;
        }
        // The protocol's key codes are the kernel's: the keymap's less 8.
        wl_proxy_marshal(keyboard, 1, NowMs(), f.code - 8, uint32_t(WL_KEYBOARD_KEY_STATE_PRESSED));
        if (wl_display_roundtrip(display) < 0) break;
        usleep(100000);
        wl_proxy_marshal(keyboard, 1, NowMs(), f.code - 8, uint32_t(WL_KEYBOARD_KEY_STATE_RELEASED));
        if (wl_display_roundtrip(display) < 0) break;
        std::printf("typed %s\n", line);
        std::fflush(stdout);
    }
    wl_proxy_marshal(keyboard, 3);
    wl_proxy_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return rc;
}
