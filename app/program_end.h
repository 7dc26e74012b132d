#pragma once
// Ending the whole program is a seam: the windows ask for it (sign-in window closed without an
// account, watchdog), tests replace it with a recorder so that the test process lives on.
#include <functional>

namespace yz {

// Ends the program. The default leaves every running event loop of the application (so main
// returns and cleans up), or exits the process at once when no application object exists.
void EndProgram();

// Replaces what EndProgram does; an empty function restores the default. Starts a fresh life
// of the program as well: the end is no longer requested.
void SetProgramEnder(std::function<void()> ender);

// True once EndProgram has been called. Asking to leave the event loops does nothing to a loop
// that has not started yet, and work that finishes after the end was asked for (a sign-in answer
// or an update question that comes late) must not go on as if nothing had happened.
bool ProgramEndRequested();

}  // namespace yz
