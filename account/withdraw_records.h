#pragma once
// WithdrawRecords: the withdrawals the last load of page "佣金提现" collected, one list for the
// process. Loads run on workers, several at once; the record window reads on the window thread.
// Every change and read takes the list's lock, and no lock is held across a page read: a load
// empties the list first and is handed a ticket; when its page has been read it fills the list
// only if no later load has emptied it since. The list thus always holds the records of one load
// whole, never two loads mixed. Any thread; Qt-free.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace yz {

class WithdrawRecords {
  public:
    // Empties the list; the ticket is for Fill.
    std::uint64_t Empty();
    // Appends the records, unless another load emptied the list after `ticket`. True when they
    // were appended.
    bool Fill(std::uint64_t ticket, const std::vector<std::string>& records);
    // The list as it is now (GBK texts).
    std::vector<std::string> Snapshot() const;

  private:
    mutable std::mutex m_mutex;
    std::uint64_t m_emptied = 0;
    std::vector<std::string> m_records;
};

// The process's list.
WithdrawRecords& ProcessWithdrawRecords();

}  // namespace yz
