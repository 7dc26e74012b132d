/*
 * Holds a replaceable end-of-program action behind a mutex, plus a flag recording that an end was
 * asked for. SetProgramEnder swaps the action and clears the flag; EndProgram sets the flag, then
 * runs the action or DefaultEnd.
 */
#include "app/program_end.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace yz {
namespace {

std::mutex g_mutex;
std::function<void()> g_ender;
std::atomic<bool> g_endRequested{false};

void DefaultEnd() {
    if (QCoreApplication::instance()) {
        // exit() leaves nested loops too (modal dialogs), so main's exec() returns at once.
        QCoreApplication::exit(0);
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}

}  // namespace

void EndProgram() {
    g_endRequested = true;
    std::function<void()> ender;
    {
        std::lock_guard lock(g_mutex);
        // The action is copied under the lock and run after the lock is released, so an ender may
        // call SetProgramEnder or EndProgram itself without deadlocking on the mutex.
        ender = g_ender;
    }
    if (ender) {
        ender();
    } else {
        DefaultEnd();
    }
}

void SetProgramEnder(std::function<void()> ender) {
    std::lock_guard lock(g_mutex);
    g_ender = std::move(ender);
    g_endRequested = false;
}

bool ProgramEndRequested() { return g_endRequested; }

}  // namespace yz
