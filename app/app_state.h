#pragma once
// The process-wide state the app owns and hands to its windows; tests make a fresh one.
#include <functional>
#include <string>

#include "app/worker_set.h"
#include "net/session_state.h"

namespace yz {

struct AppState {
    SessionState session;
    // MainWindow's hidden log box 日志编辑框 (UTF-8 text appended as it is; any thread).
    std::function<void(const std::string& utf8)> appendLog;
    // MainWindow's hidden label 标签7 (UTF-8 caption; any thread).
    std::function<void(const std::string& utf8)> setWelcomeCaption;
    // Work a window starts and need not wait for when it goes (the sign-in window's requests):
    // it reaches windows only through guarded pointers and is waited for when the state goes,
    // at the end of the program, while the application still exists. Declared last, so the
    // hooks above outlive it.
    WorkerSet background;
};

}  // namespace yz
