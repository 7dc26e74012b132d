/*
 * Keeps one replaceable pump callback behind a mutex and runs it on request.
 */
#include "net/event_pump.h"

#include <mutex>

namespace yz {
namespace {

std::mutex g_pumpMutex;
std::function<void()> g_pump;

}  // namespace

void SetEventPump(std::function<void()> pump) {
    std::lock_guard lock(g_pumpMutex);
    g_pump = std::move(pump);
}

void PumpEvents() {
    std::function<void()> pump;
    {
        std::lock_guard lock(g_pumpMutex);
        // Copied under the lock so the pump runs unlocked and may itself call SetEventPump.
        pump = g_pump;
    }
    if (pump) pump();
}

}  // namespace yz
