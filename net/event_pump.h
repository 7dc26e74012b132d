#pragma once
// The event pump a request runs while it waits for its answer, so that a request made on the
// window thread keeps the window responsive. The UI installs it; it does nothing off the window
// thread, and nothing at all while none is installed (tests of the Qt-free logic).
#include <functional>

namespace yz {

void SetEventPump(std::function<void()> pump);
void PumpEvents();

}  // namespace yz
