#pragma once
// Waiting in window tests: Qt events keep running (queued slots, timers, replies handed back to
// the window thread) while a condition is polled.

#include <functional>

namespace yz::test {

// Runs events until `done` holds or the deadline has passed; returns whether it holds. The
// deadline only guards against a hanging test; it is no speed goal.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs = 30000);

// Runs events for a while, for "nothing more happens" checks and to let work under way finish.
void RunEventsFor(int ms);

}  // namespace yz::test
