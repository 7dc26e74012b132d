/*
 * Keeps one process-wide dispatcher pair behind a mutex. Post and Run call a copy of the matching
 * one, or run the work itself when that one is empty.
 */
#include "core/window_thread.h"

#include <mutex>

namespace yz {
namespace {

std::mutex g_mutex;
WindowThreadDispatchers g_dispatchers;

// The pair is copied so the call happens outside the lock, and a dispatcher that posts or resets
// dispatchers does not deadlock on g_mutex.
WindowThreadDispatchers Current() {
    std::lock_guard lock(g_mutex);
    return g_dispatchers;
}

}  // namespace

void Post(std::function<void()> work) {
    const auto dispatchers = Current();
    if (dispatchers.post) {
        dispatchers.post(std::move(work));
    } else {
        work();
    }
}

void Run(const std::function<void()>& work) {
    const auto dispatchers = Current();
    if (dispatchers.run) {
        dispatchers.run(work);
    } else {
        work();
    }
}

void SetWindowThreadDispatchers(WindowThreadDispatchers dispatchers) {
    std::lock_guard lock(g_mutex);
    g_dispatchers = std::move(dispatchers);
}

}  // namespace yz
