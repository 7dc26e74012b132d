#include "app/session_check.h"

namespace yz {

struct SessionWatchdog::Impl {};

SessionWatchdog::SessionWatchdog(AppState&, QTimer*, std::function<void()>, QObject* parent)
    : QObject(parent), m_impl(new Impl) {}

SessionWatchdog::~SessionWatchdog() { delete m_impl; }

}  // namespace yz
