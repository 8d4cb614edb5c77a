// The framework object.  Every other static object of the program is
// constant-initialised, so building it here, in dynamic initialisation,
// comes after all of them whatever the order of the units; it is destroyed
// at exit before any of them.
#include "sys.h"

Sys sys("env.ini");
