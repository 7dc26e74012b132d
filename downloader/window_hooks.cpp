#include "downloader/window_hooks.h"

#include <QCoreApplication>
#include <QThread>

#include "core/window_thread.h"

namespace yz {
namespace {

bool OnWindowThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PostToWindowThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the program is ending
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void RunOnWindowThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

}  // namespace

void InstallDownloaderHooks() {
    SetWindowThreadDispatchers({PostToWindowThread, RunOnWindowThread});
}

}  // namespace yz
