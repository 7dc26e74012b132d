/*
 * Tickets and the last shown ticket share one mutex, so Begin and Claim never interleave halfway.
 */
#include "browser/load_order.h"

namespace yz {

std::uint64_t LoadOrder::Begin() {
    std::lock_guard lock(m_mutex);
    return ++m_lastStarted;
}

bool LoadOrder::Claim(std::uint64_t ticket) {
    std::lock_guard lock(m_mutex);
    if (ticket <= m_lastShown) return false;
    m_lastShown = ticket;
    return true;
}

}  // namespace yz
