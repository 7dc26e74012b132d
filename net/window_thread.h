#pragma once
// Hooks the app installs so that the Qt-free logic can stay responsive and reach the windows:
// - the event pump runs pending window events while a request made on the window thread waits
//   for its answer (it does nothing on other threads);
// - the dispatcher runs a closure on the window thread and waits for it (directly when already
//   there). Without installed hooks, the pump does nothing and closures run directly.
#include <functional>

namespace yz {

void SetEventPump(std::function<void()> pump);
void PumpEvents();

void SetWindowThreadDispatcher(std::function<void(const std::function<void()>&)> dispatcher);
void RunOnWindowThread(const std::function<void()>& work);

}  // namespace yz
