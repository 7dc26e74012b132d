#pragma once
// Ending the whole program is a seam: the windows ask for it (sign-in window closed without an
// account, watchdog), tests replace it with a recorder so that the test process lives on.
#include <functional>

namespace yz {

// Ends the program. The default leaves every running event loop of the application (so main
// returns and cleans up), or exits the process at once when no application object exists.
void EndProgram();

// Replaces what EndProgram does; an empty function restores the default.
void SetProgramEnder(std::function<void()> ender);

}  // namespace yz
