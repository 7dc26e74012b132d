#pragma once
// The process-wide state the app creates and hands down to its windows and features; tests make
// a fresh one per case.
#include <functional>
#include <string>

#include "core/log_sink.h"
#include "core/session_state.h"
#include "core/text_stores.h"
#include "core/worker_set.h"
#include "net/event_pump.h"

namespace yz {

struct Context {
    SessionState session;
    TextStores stores;
    LogSink log;
    // MainWindow's hidden label 标签7 (UTF-8 caption; any thread; must not wait).
    std::function<void(const std::string& utf8)> setWelcomeCaption;
    // Work a window starts and need not wait for when it goes (the sign-in window's requests,
    // the watchdog's checks): it reaches windows only through guarded pointers and is waited for
    // when the context goes, at the end of the program, while the application still exists.
    // Declared last, so everything above outlives it.
    WorkerSet background{PumpEvents};
};

}  // namespace yz
