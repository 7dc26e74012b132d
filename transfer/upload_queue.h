#pragma once
// The FTP upload queue (列表框1 shows it): local paths in the order they were added. Entry 0 is
// the file being sent or the next one. Each entry keeps an id of its own, so that the end of an
// upload removes the entry that was sent even when entries moved or left meanwhile. Any thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace yz {

struct QueuedFile {
    uint64_t id = 0;
    std::string path;
};

class UploadQueue {
  public:
    void Append(const std::vector<std::string>& paths);
    // Removes the entry at that row; false when there is none.
    bool RemoveAt(int row);
    // Removes the entry with that id, wherever it stands now; nothing when it left already.
    void RemoveId(uint64_t id);
    void Clear();

    std::optional<QueuedFile> Front() const;
    std::vector<QueuedFile> Entries() const;
    bool Empty() const;

    // Told after every change, on the changing thread (the window posts its refresh).
    void SetChangeListener(std::function<void()> listener);

  private:
    void Changed();

    mutable std::mutex m_mutex;
    std::vector<QueuedFile> m_entries;
    uint64_t m_nextId = 1;
    std::function<void()> m_listener;
};

}  // namespace yz
