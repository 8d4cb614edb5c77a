// The main routine: start-up, the title, then one game after another with
// the explanation before and the jingle and the replay prompt after, until
// the window goes.
#include <cstdio>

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

}  // namespace

int main() {
    host_WireGame();
    sys.joy0.SetThreshold(0.4f);
    InitX1();
    world_WarnLoadedImage("qelt.bin");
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
    // Out now, before the teardown and the libraries' exit handlers: to a
    // file or a pipe the output is held in a buffer until the exit.
    std::puts("See you again!");
    std::fflush(stdout);
    return 0;
}
