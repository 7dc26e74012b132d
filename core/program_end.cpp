/*
 * An ender set by SetProgramEnder takes precedence over the base one; with neither, the process
 * flushes every stream and exits with status 0.
 */
#include "core/program_end.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace yz {
namespace {

std::mutex g_mutex;
std::function<void()> g_baseEnder;
std::function<void()> g_ender;
std::atomic<bool> g_endRequested{false};

void ExitNow() {
    std::fflush(nullptr);
    std::exit(0);
}

}  // namespace

void EndProgram() {
    // Set before the ender runs, so work finishing during the shutdown already sees it.
    g_endRequested = true;
    std::function<void()> ender;
    {
        std::lock_guard lock(g_mutex);
        ender = g_ender ? g_ender : g_baseEnder;
    }
    // The ender runs outside the lock, so it may itself install another ender.
    if (ender) {
        ender();
    } else {
        ExitNow();
    }
}

void SetBaseProgramEnder(std::function<void()> ender) {
    std::lock_guard lock(g_mutex);
    g_baseEnder = std::move(ender);
}

void SetProgramEnder(std::function<void()> ender) {
    std::lock_guard lock(g_mutex);
    g_ender = std::move(ender);
    g_endRequested = false;
}

bool ProgramEndRequested() { return g_endRequested; }

}  // namespace yz
