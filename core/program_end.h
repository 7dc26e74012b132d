#pragma once
// Ending the whole program is a seam: the windows ask for it (sign-in window closed without an
// account, watchdog), tests replace it with a recorder so that the test process lives on.
#include <functional>

namespace yz {

// Ends the program with the installed ender: the UI's (leave every running event loop, so main
// returns and cleans up), or a test's recorder; without any, the process exits at once.
void EndProgram();

// What ending means for this program's window system; installed once at start-up.
void SetBaseProgramEnder(std::function<void()> ender);

// Replaces what EndProgram does; an empty function restores the base ender. Starts a fresh life
// of the program as well: the end is no longer requested.
void SetProgramEnder(std::function<void()> ender);

// True once EndProgram has been called. Asking to leave the event loops does nothing to a loop
// that has not started yet, and work that finishes after the end was asked for (a sign-in answer
// or an update question that comes late) must not go on as if nothing had happened.
bool ProgramEndRequested();

}  // namespace yz
