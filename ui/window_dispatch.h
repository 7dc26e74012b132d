#pragma once
// Qt's side of core's Post and Run: work from other threads is queued to the application's
// thread (Post) or waited for (Run); on the window thread itself it runs at once. Header-only so
// that the stand-alone downloader, which links Qt Widgets but no web engine, uses the same code
// without linking this library.
#include <QCoreApplication>
#include <QThread>
#include <functional>

#include "core/window_thread.h"

namespace yz::window_dispatch {

inline bool OnWindowThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

inline void PostToWindowThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the program is ending: nobody is left to write to
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

inline void RunOnWindowThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

inline void Install() { SetWindowThreadDispatchers({PostToWindowThread, RunOnWindowThread}); }

}  // namespace yz::window_dispatch
