#pragma once
// The two ways from another thread to the window thread:
// - Post: hands the work over and returns at once; for notifications (log lines, list fills,
//   end events). The work captures what it needs by value. Transfer threads use only this.
// - Run: waits until the work has run; only where an answer is needed (a message box, reading
//   a control). The window thread itself runs the work directly, so it never waits on itself.
// The UI installs the real dispatchers. Without them (tests of the Qt-free logic) both run the
// work directly on the calling thread.
#include <functional>

namespace yz {

void Post(std::function<void()> work);
void Run(const std::function<void()>& work);

struct WindowThreadDispatchers {
    std::function<void(std::function<void()>)> post;
    std::function<void(const std::function<void()>&)> run;
};
void SetWindowThreadDispatchers(WindowThreadDispatchers dispatchers);

}  // namespace yz
