/*
 * Keeps the upload queue's entries in a vector guarded by one mutex. Each change edits the vector
 * under the lock, releases it, and only then calls the listener through Changed, so a listener
 * that reads the queue back does not block on the non-recursive mutex. Ids come from a counter
 * that starts at 1 and only grows, so a removed id never returns. Readers hand out copies.
 */
#include "transfer/upload_queue.h"

#include <algorithm>

namespace yz {

void UploadQueue::Append(const std::vector<std::string>& paths) {
    {
        std::lock_guard lock(m_mutex);
        // Ids follow the order of the paths: two paths on a fresh queue get ids 1 and 2. An empty
        // list adds nothing but still notifies.
        for (const std::string& path : paths) m_entries.push_back({m_nextId++, path});
    }
    Changed();
}

bool UploadQueue::RemoveAt(int row) {
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_entries.size())) return false;
        m_entries.erase(m_entries.begin() + row);
    }
    Changed();
    return true;
}

void UploadQueue::RemoveId(uint64_t id) {
    bool removed = false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [id](const QueuedFile& file) { return file.id == id; });
        if (it != m_entries.end()) {
            m_entries.erase(it);
            removed = true;
        }
    }
    // Only an actual removal notifies, unlike Clear, which notifies even on an empty queue.
    if (removed) Changed();
}

void UploadQueue::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    Changed();
}

std::optional<QueuedFile> UploadQueue::Front() const {
    std::lock_guard lock(m_mutex);
    if (m_entries.empty()) return std::nullopt;
    return m_entries.front();
}

std::vector<QueuedFile> UploadQueue::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

bool UploadQueue::Empty() const {
    std::lock_guard lock(m_mutex);
    return m_entries.empty();
}

void UploadQueue::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

void UploadQueue::Changed() {
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        // The listener is copied under the lock so that a concurrent SetChangeListener cannot
        // replace it mid-call, and it runs unlocked.
        listener = m_listener;
    }
    if (listener) listener();
}

}  // namespace yz
