// The main routine: start-up, the title, then one game after another with
// the explanation before and the jingle and the replay prompt after, until
// the window goes.
#include <climits>
#include <cstdio>
#include <string>
#include <sys/auxv.h>
#include <unistd.h>

#include "game.h"
#include "host.h"
#include "platform/pf_folder.h"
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

// Says, in one line on standard error, why the memory image cannot be
// played: the words follow its full name.
void main_ImageError(const char* words, const char* detail = "") {
    char here[PATH_MAX];
    std::string name = getcwd(here, sizeof here) ? std::string(here) + "/qelt.bin" : "qelt.bin";
    std::fprintf(stderr, "error: the memory image %s %s%s\n", name.c_str(), words, detail);
}

}  // namespace

// Every file the game reads (settings, memory image, title picture,
// shaders, font) is named relative to the current folder, as a program
// started from its icon runs in its own folder on the desktop system the
// port first ran on.  A Linux launcher or file manager starts it in the
// home folder, so the game first goes to the folder its executable is in.
// The game's own step of the start-up (sys_Begin runs it), since the
// framework object reads env.ini as it is built, before main; the test
// programs keep their current folder.
void sys_ProgramBegin() {
    pf_folder_EnterOwn("/proc/self/exe", reinterpret_cast<const char*>(getauxval(AT_EXECFN)));
}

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
