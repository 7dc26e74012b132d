/*
 * Keeps the app's two hooks in globals guarded by one mutex; each call copies the hook under the
 * lock, then runs the copy after the lock is released.
 */
#include "net/window_thread.h"

#include <mutex>

namespace yz {
namespace {

std::mutex g_hookMutex;
std::function<void()> g_pump;
std::function<void(const std::function<void()>&)> g_dispatcher;

}  // namespace

void SetEventPump(std::function<void()> pump) {
    std::lock_guard lock(g_hookMutex);
    g_pump = std::move(pump);
}

void PumpEvents() {
    std::function<void()> pump;
    {
        std::lock_guard lock(g_hookMutex);
        pump = g_pump;
    }
    // The hook runs outside the lock, so a pump or dispatcher that installs a new hook, or that
    // blocks for long, neither deadlocks nor holds up other callers.
    if (pump) pump();
}

void SetWindowThreadDispatcher(std::function<void(const std::function<void()>&)> dispatcher) {
    std::lock_guard lock(g_hookMutex);
    g_dispatcher = std::move(dispatcher);
}

void RunOnWindowThread(const std::function<void()>& work) {
    std::function<void(const std::function<void()>&)> dispatcher;
    {
        std::lock_guard lock(g_hookMutex);
        dispatcher = g_dispatcher;
    }
    if (dispatcher) {
        dispatcher(work);
    } else {
        work();
    }
}

}  // namespace yz
