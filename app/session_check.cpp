#include "app/session_check.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "app/session_page.h"
#include "core/context.h"
#include "core/desktop.h"
#include "core/window_thread.h"

namespace yz {
namespace {

// What a check on a worker thread may still reach after the watchdog is gone: the fields are
// touched on the window thread only, except `ending`, which any check may claim.
struct WatchdogShared {
    std::atomic<bool> ending{false};
    std::atomic<bool> alive{true};
    QPointer<QTimer> timer;
    std::function<void()> endProgram;
};

void SessionCheck(const std::shared_ptr<WatchdogShared>& shared, const std::string& accountKey) {
    if (!CheckSession(accountKey)) return;
    // Checks overlap when a page read outlasts the period; only the first one to get here ends
    // the program, the others step aside.
    if (shared->ending.exchange(true)) return;
    bool watching = false;
    Run([&] {
        watching = shared->alive;
        if (watching && shared->timer) shared->timer->stop();
    });
    // MainWindow is closing by another path already: nothing to tell the user.
    if (!watching) return;
    ShowInfo(kSignedInElsewhereMessage);
    Post([shared] {
        if (shared->alive && shared->endProgram) shared->endProgram();
    });
}

}  // namespace

struct SessionWatchdog::Impl {
    Context& state;
    std::shared_ptr<WatchdogShared> shared = std::make_shared<WatchdogShared>();
};

SessionWatchdog::SessionWatchdog(Context& state, QTimer* timer, std::function<void()> endProgram,
                                 QObject* parent)
    : QObject(parent), m_impl(new Impl{state}) {
    m_impl->shared->timer = timer;
    m_impl->shared->endProgram = std::move(endProgram);
    if (!timer) return;
    connect(timer, &QTimer::timeout, this, [this] {
        // The key is read here, on the window thread; before sign-in no check is started.
        std::string key = m_impl->state.session.AccountKey();
        if (key.empty()) return;
        // Not detached: a check still reading when the program ends is waited for with the
        // rest of the program's workers, before the cookie store and the application go.
        m_impl->state.background.Start(
            [shared = m_impl->shared, key = std::move(key)] { SessionCheck(shared, key); });
    });
    if (!timer->isActive()) timer->start();
}

SessionWatchdog::~SessionWatchdog() {
    Disarm();
    delete m_impl;
}

void SessionWatchdog::Disarm() {
    m_impl->shared->alive = false;
    if (m_impl->shared->timer) m_impl->shared->timer->stop();
}

}  // namespace yz
