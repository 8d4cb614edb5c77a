// The main routine.  The play flow grows here as the framework and the game
// come in; for now the machine starts and the program says goodbye.
#include <cstdio>

#include "world.h"
#include "x1.h"

int main() {
    InitX1();
    world_WarnLoadedImage("qelt.bin");
    std::puts("See you again!");
    return 0;
}
