// The program's own folder, a service of the start-up: a program whose
// files lie beside its executable finds that folder however, and from
// wherever, it was started.  No SDL, nothing to set up first.  The start-up
// runs it after the standard streams are made whole, their buffering set
// and the signal handlers in place (its warning goes to standard error),
// and before any file is read.
#pragma once

#include <climits>

// The folder the running program's executable is in, into folder, links
// followed (no slash at its end, but for the root).  From exeLink, the
// system's link to the running program's file (/proc/self/exe), where it
// names a regular file: it names none where /proc is hidden, and reads
// "<path> (deleted)" for a file deleted or replaced while it runs, whose
// folder, where it is still there, is taken, and "/memfd:<name> (deleted)"
// for a file in memory, which is in no folder.  Otherwise from execFn, the
// path the program was executed by as the system keeps it
// (getauxval(AT_EXECFN): not the name the starter gave, which it sets as it
// likes), where that is a regular file; a relative one is taken from the
// current folder, so the caller asks before anything changes it.
// False where neither tells (either may be null).
bool pf_folder_FindOwn(const char* exeLink, const char* execFn, char (&folder)[PATH_MAX]);

// Makes the running program's own folder, as pf_folder_FindOwn finds it,
// the current folder.  Where it cannot be found, or cannot be entered, one
// warning line on standard error says so and the current folder stays.
void pf_folder_EnterOwn(const char* exeLink, const char* execFn);
