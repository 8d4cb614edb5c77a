// The main routine: start-up, the title, then one game after another with
// the explanation before and the jingle and the replay prompt after, until
// the window goes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "game.h"
#include "host.h"
#include "screens.h"
#include "sys.h"
#include "world.h"
#include "x1.h"

namespace {

constexpr const char* TUNE_START = "T60V15o5E0R";
// The end jingles: the base destroyed, and every other end.
constexpr const char* JINGLE_BASE_LOST =
    "T100v12o4c1-gcfcfgdg+c7r:v11o3g1eg+ca+c+db+d+g7r:v11o3e1ceafabgb+e7r";
constexpr const char* JINGLE_GAME_OVER =
    "T100v12o4c3-g#dcfc#dcc7R:V12O3#D5F#GGG7R:V12O2G7GGR";

bool main_Active() { return sys.win.FlgActive; }

// ---------------------------------------------------------------------------
// The program's own folder

// The executable's own file, as the system gives it for the running
// program (links followed), into path; where /proc is not there to ask,
// found from the name it was started by: a path, or a bare name looked up
// in PATH as the shell did.  False when neither tells.
bool main_OwnExecutable(const char* argv0, char** envp, char (&path)[PATH_MAX]) {
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = 0;
        return true;
    }
    if (!argv0 || !*argv0) return false;
    if (std::strchr(argv0, '/')) return realpath(argv0, path) != nullptr;
    const char* dirs = nullptr;
    for (char** e = envp; e && *e; e++)
        if (std::strncmp(*e, "PATH=", 5) == 0) dirs = *e + 5;
    while (dirs) {
        const char* end = std::strchr(dirs, ':');
        int len = end ? int(end - dirs) : int(std::strlen(dirs));
        char candidate[PATH_MAX];
        // An empty entry of PATH is the current folder.
        int made = std::snprintf(candidate, sizeof candidate, "%.*s/%s", len ? len : 1, len ? dirs : ".", argv0);
        struct stat st;
        if (made > 0 && size_t(made) < sizeof candidate && stat(candidate, &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate, X_OK) == 0)
            return realpath(candidate, path) != nullptr;
        dirs = end ? end + 1 : nullptr;
    }
    return false;
}

// Every file the game reads (settings, memory image, title picture,
// shaders, font) is named relative to the current folder, as a program
// started from its icon runs in its own folder on the system the game was
// first written for.  A Linux launcher or file manager starts it in the
// home folder, so the game first goes to the folder its executable is in.
// A pre-initialisation function of the game alone, since the framework
// object reads env.ini as it is built, before main; the test programs
// keep their current folder.
void main_EnterOwnFolder(int, char** argv, char** envp) {
    char path[PATH_MAX];
    if (!main_OwnExecutable(argv ? argv[0] : nullptr, envp, path)) {
        std::fprintf(stderr, "warning: the program's own folder cannot be found: "
                             "its files are read from the current folder\n");
        return;
    }
    // The name is cut at its last slash (a path from the system always has one).
    char* slash = std::strrchr(path, '/');
    if (!slash) return;
    slash[slash == path ? 1 : 0] = 0;
    if (chdir(path) != 0)
        std::fprintf(stderr, "warning: the program's own folder %s cannot be entered (%s): "
                             "its files are read from the current folder\n", path, std::strerror(errno));
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const g_enterOwnFolder)(int, char**, char**) =
    main_EnterOwnFolder;

// Says, in one line on standard error, why the memory image cannot be
// played: the words follow its full name.
void main_ImageError(const char* words, const char* detail = "") {
    char here[PATH_MAX];
    std::string name = getcwd(here, sizeof here) ? std::string(here) + "/qelt.bin" : "qelt.bin";
    std::fprintf(stderr, "error: the memory image %s %s%s\n", name.c_str(), words, detail);
}

}  // namespace

int main() {
    host_WireGame();
    sys.joy0.SetThreshold(0.4f);
    // Without its memory image, or with one that breaks a rule the game's
    // table readers rely on, the game would play on tables that hold no
    // game: the start stops here, before the title.
    int len = 0;
    X1_IMAGE image = InitX1(&len);
    if (image != X1_IMAGE_LOADED) {
        main_ImageError(x1_ImageFault(image));
        return 1;
    }
    WORLD_CHECK check = world_CheckImage(&MEM[IMG_BASE], len);
    if (check.rule != RULE_OK) {
        main_ImageError("cannot be played: ", check.msg);
        return 1;
    }
    PutTitle();
    while (main_Active()) {
        sys.sound.mml_play(TUNE_START);
        PutSleep(0.1);
        if (!main_Active()) break;
        PutExplain();
        // The press that ended the explanation is no press edge for the game.
        sys.joy0.UpdateJoystick();
        sys.key.UpdateKey();
        if (!main_Active()) break;
        game_Run(RMCEA1_Initialize_entry);
        game_Run(RMCF00_entry);
        if (!main_Active()) break;
        PutSleep(5.0);
        if (!main_Active()) break;
        sys.sound.psg_Set(7, 0x38);
        sys.sound.mml_play(IO[map_Cell(BASE_COL, BASE_ROW)] == 0 ? JINGLE_BASE_LOST : JINGLE_GAME_OVER);
        PutSleep(4.0);
        if (!main_Active()) break;
        if (!PutReplay()) break;
    }
    std::puts("See you again!");
    return 0;
}
