/*
 * Keeps one withdrawal list for the process behind a mutex; each Empty raises a counter, and a
 * later Fill must present that same counter value.
 */
#include "account/withdraw_records.h"

namespace yz {

std::uint64_t WithdrawRecords::Empty() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
    return ++m_emptied;
}

bool WithdrawRecords::Fill(std::uint64_t ticket, const std::vector<std::string>& records) {
    std::lock_guard lock(m_mutex);
    // A ticket from an earlier Empty means a newer load has started since, so these records are
    // dropped.
    if (ticket != m_emptied) return false;
    m_records.insert(m_records.end(), records.begin(), records.end());
    return true;
}

std::vector<std::string> WithdrawRecords::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_records;
}

WithdrawRecords& ProcessWithdrawRecords() {
    static WithdrawRecords records;
    return records;
}

}  // namespace yz
