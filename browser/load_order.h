#pragma once
// Keeps overlapping loads of one list apart without anyone waiting: every load takes a ticket
// when it starts, reads and scrapes on its own, and shows its result only when no load that
// started later has shown one yet. So results appear in start order, a late answer of an older
// load never overwrites a newer one, and a list never shows two loads mixed. Nobody blocks, so
// a load on the window thread can never wait for a worker that waits for the window thread.
#include <cstdint>
#include <mutex>

namespace yz {

class LoadOrder {
  public:
    // Ticket of a load that starts now; later loads get larger tickets.
    std::uint64_t Begin();
    // True, and remembered, when no load with a later ticket has shown its result; false when
    // this load's result is stale and must be dropped.
    bool Claim(std::uint64_t ticket);

  private:
    std::mutex m_mutex;
    std::uint64_t m_lastStarted = 0;
    std::uint64_t m_lastShown = 0;
};

}  // namespace yz
