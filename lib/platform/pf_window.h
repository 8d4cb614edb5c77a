// The window service of the platform layer: one top-level window with an
// OpenGL context, its event pump, the key events, the key-state table and
// the close request.  Everything runs on the main thread.
//
// Keys are Windows virtual-key codes 0-255 throughout; keys of the keyboard
// are found by their position on a US layout, and a key without a code is
// dropped, so no code ever leaves 0-255.
//
// The pump is the one reader of the system's event queue: it takes the
// quit, window and key events and discards every other kind.  The other
// services read their devices' state, which the pump keeps current.
#pragma once

#include <cstdint>

struct PfWindow;     // a window (opaque)
struct PfGlContext;  // an OpenGL context (opaque)

// ---------------------------------------------------------------------------
// Start-up

// Prepares the platform before anything else of the program runs, so that
// no thread of ours or of SDL's exists yet: gives every closed standard
// stream /dev/null (see pf_window_OwnStandardStreams), installs the program's own
// handlers for SIGINT and SIGTERM (the first signal becomes the close
// request of the window, see pf_window_SendClose; one that arrives before
// the window exists waits for it; a second signal of either ends the
// process as the signal's default action does, for a program that cannot
// end by itself), makes the loss of the display's connection end the
// process (see below), sets every hint of SDL's that the program uses, and
// starts the video service.  Only a driver that shows a window to a person
// is taken (X11, then Wayland); when none can be had the window cannot be
// created, and pf_window_Failure says why.  Once per process; later calls
// do nothing.  pf_window_Create calls it for callers that did not.
// Once the X server's connection is lost (the server has ended, or the
// connection broke), nothing touches the display again: whichever request
// meets the loss, the program's or a library's, in the start-up too,
// prints "error: the display is gone (the connection to "DISPLAY" was
// lost)" on standard error (then flushes standard output, where Xlib saw
// the loss) and ends the process with exit code 1 at once, without exit
// handlers or farewell.  A write into a broken connection fails with an
// error rather than raising SIGPIPE, and so does the program's every
// write into a pipe no one reads.
// The same holds for a Wayland connection that breaks (the compositor has
// ended, or has ended the connection): whichever read of the connection
// meets it, SDL's or Mesa's, the line names the Wayland display
// (WAYLAND_DISPLAY, or "wayland-0" where it is unset) and the process ends
// with exit code 1; SDL's quit for it is no close request.
// A request the X server refuses (a protocol error), the program's or a
// library's, from the start-up to the end of the connection, ends the
// process at once with exit code 1, as a lost display does, with one line
// on standard error that names the request and the error, for example
// "error: the display refused a request (X_ConfigureWindow: BadMatch
// (invalid parameter attributes))" (an extension's request by its
// extension's name: "request 131.55 (XInputExtension)").  An error that
// says the program's own window no longer exists says so instead: "error:
// the game's window is gone (X_GetGeometry: BadDrawable (invalid Pixmap or
// Window parameter))".  Only a refusal shown harmless goes on: the focus
// request for a window a window manager has not yet shown (BadMatch), told
// once, "warning: the display refused a request (X_SetInputFocus: BadMatch
// (invalid parameter attributes)); the program goes on".
// The program's window destroyed by another program (a window manager's
// frame destroyed with it inside) ends the process the same way at the
// pump that reads it: "error: the game's window is gone (another program
// destroyed it)", exit code 1.  Its own pf_window_Destroy does not.
void pf_window_Start();

// The first step of pf_window_Start alone: opens /dev/null on each of
// descriptors 0, 1 and 2 that is closed, as careful system programs do.  A
// program started with one closed (`>&-`, as some launchers and scripts
// start programs) would otherwise have the next open of any library take
// its number: the X connection as standard output, and every line written
// there going into the X stream, which the server then stops reading.
// Safe before anything else of the process is set up; the program runs it
// as the loader hands over, before any library opens a descriptor.
void pf_window_OwnStandardStreams();

// The second step of pf_window_Start alone: the handlers for SIGINT and
// SIGTERM.  Safe before anything else of the process is set up (it only
// installs them, once); the program runs it as the loader hands over.
void pf_window_CatchSignals();

// Why no window can be had, in plain words, one line without a line end;
// null while the video service is up (or has not been tried).
const char* pf_window_Failure();

// ---------------------------------------------------------------------------
// Window

// Creates a hidden, fixed-size window whose client area lies at (x, y) with
// size w x h, drawable with OpenGL (RGB 8-8-8, 16-bit depth, double
// buffered, compatibility profile).  Starts the video service on first use;
// it then stays up until the process ends.
// Null when the window cannot be had; pf_window_Failure then says why.
PfWindow* pf_window_Create(int x, int y, int w, int h, const char* caption);

// Destroys the window (a null window is ignored).  Any close request still
// pending goes with it.
void pf_window_Destroy(PfWindow* win);

// Shows the window.  Whatever size the system gives it as it appears is
// known to pf_gl_GetDrawableSize when this returns (so far as the system
// has told it); the events of the showing wait for the pump.  SDL waits
// for the window's mapping; where a window manager took the request and
// does not map it within 10 s (2 s once a first SIGINT or SIGTERM has
// come), the process ends with exit code 1 and the line "error: the game's
// window was never shown (...)".
void pf_window_Show(PfWindow* win);

// The close request, as the window's close box, SIGINT and SIGTERM make it:
// the window disappears at once (it is hidden; it and its context stay
// usable until pf_window_Destroy) and a quit is queued that the next pump
// reports once.  Only the first request of a window counts.
void pf_window_SendClose(PfWindow* win);

// ---------------------------------------------------------------------------
// Event pump

enum PfEventType {
    PF_EVENT_QUIT = 1,  // the queued quit of a close request
    PF_EVENT_MOVE,      // x, y: the client area's new screen position (may be negative)
    PF_EVENT_SIZE,      // w, h: the client area's new size
    PF_EVENT_KEYDOWN,   // vk; auto-repeats included
    PF_EVENT_KEYUP,     // vk
};

struct PfEvent {
    int type;  // PfEventType
    int x, y;  // PF_EVENT_MOVE
    int w, h;  // PF_EVENT_SIZE
    int vk;    // key events: 1-255; Shift, Ctrl and Alt as 0x10, 0x11, 0x12
};

// Removes the next event into *ev; false when none is left.  Key events
// update the key-state table as they are removed.  System keys (F10 and
// anything while Alt is held, Alt itself included) enter the table but are
// not reported.  After a close request the window's own events are
// discarded and only the quit is reported.
bool pf_window_PollEvent(PfEvent* ev);

// Whether a quit is on its way without taking any event: a close request
// whose quit the pump has not yet reported, SIGINT or SIGTERM not yet
// taken, or, waiting in the system's queue, the window's close box or a
// press of the key quitVk (the program's quit key; 0 for none).  Fetches
// what the system has for the queue first, so it sees what arrived while
// the caller slept.
bool pf_window_QuitPending(int quitVk);

// Queues a key event as if the keyboard had sent it; the pump then treats
// it like any other.  For tests, which drive the window without a keyboard.
void pf_window_InjectKey(PfWindow* win, int vk, bool down, bool repeat);

// ---------------------------------------------------------------------------
// Key-state table
//
// 256 bytes by virtual-key code: bit 7 set while the key is down, bit 0 the
// toggle (the lock state of Caps Lock and Num Lock; for other keys a bit
// that flips at every press).  Shift, Ctrl and Alt are kept both as their
// left and right codes (0xA0-0xA5) and as the common code, down while either
// side is.  The table changes only through the events the pump removes and
// through pf_key_SetKeyboardState, whose values hold until the key's next
// event.

// Copies the table.  A key that went down since the previous copy reads as
// down even if it has gone up again, so a tap inside one pump is seen once.
void pf_key_GetKeyboardState(unsigned char state[256]);

// Replaces the table (and forgets the taps not yet copied).
void pf_key_SetKeyboardState(const unsigned char state[256]);

// The table's byte for one key, without touching the taps; 0 outside 0-255.
unsigned char pf_key_GetKeyState(int vk);

// ---------------------------------------------------------------------------
// OpenGL context

// Creates a context for the window and makes it current on this thread.
// Null when it cannot be had; the reason is on standard error.
PfGlContext* pf_gl_CreateContext(PfWindow* win);

// Makes no context current and deletes ctx (a null one is ignored).
void pf_gl_DeleteContext(PfGlContext* ctx);

// The swap interval for the swaps that follow: 0 immediate, 1 each vertical
// blank.  Quietly kept where the driver cannot pace.
void pf_gl_SetSwapInterval(int interval);

// Presents the back buffer of the window.
void pf_gl_SwapBuffers(PfWindow* win);

// The size in pixels of what OpenGL draws into for the window: its client
// area as the system sized it last (a window manager may have given it
// another size than the one asked for), in the display's own pixels where
// the display is scaled.  What the pump has taken counts: a resize still
// waiting in the queue does not yet.  0 x 0 for a null window.
void pf_gl_GetDrawableSize(PfWindow* win, int* w, int* h);
