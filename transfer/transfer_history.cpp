/*
 * Keeps the transfer list's copy of the upload queue: one UploadRow per queued file id, moved
 * through its states by SetState and given byte counts by Sample. Every public method takes
 * m_mutex, so the uploader's threads and the GUI timer may call them at once, and Rows and Row
 * hand out copies. The state listener is copied under the lock and called after the lock is
 * released, so a listener that calls back into the history does not deadlock. SpeedWindow turns
 * the sampled counters into a smoothed speed for the one row in Sending.
 */
#include "transfer/transfer_history.h"

#include <algorithm>

#include "transfer/upload_rules.h"

namespace yz {

const char* UploadStateText(UploadState state) {
    switch (state) {
        case UploadState::Queued:
            return "排队中";
        case UploadState::Sending:
            return "上传中";
        case UploadState::Registering:
            return "登记中";
        case UploadState::Done:
            return "已完成";
        case UploadState::Failed:
            return "失败";
        case UploadState::Verified:
            return "已校验";
        case UploadState::VerifyFailed:
            return "校验失败";
    }
    return "";
}

bool IsFinished(UploadState state) {
    return state == UploadState::Done || state == UploadState::Failed ||
           state == UploadState::Verified || state == UploadState::VerifyFailed;
}

void SpeedWindow::Add(Clock::time_point at, int64_t total) {
    // A counter that went back belongs to a new attempt or file: start over.
    if (!m_samples.empty() && total < m_samples.back().second) m_samples.clear();
    m_samples.emplace_back(at, total);
    while (m_samples.size() > 2 && at - m_samples[1].first >= m_span) m_samples.pop_front();
}

double SpeedWindow::BytesPerSecond() const {
    if (m_samples.size() < 2) return 0;
    const auto& [firstAt, firstBytes] = m_samples.front();
    const auto& [lastAt, lastBytes] = m_samples.back();
    const double seconds = std::chrono::duration<double>(lastAt - firstAt).count();
    if (seconds <= 0) return 0;
    // An average over the window rather than the last tick: 0 bytes at 1 s and 3 MB at 4 s give 1
    // MB/s.
    return static_cast<double>(lastBytes - firstBytes) / seconds;
}

void TransferHistory::SyncQueue(const std::vector<QueuedFile>& entries) {
    std::vector<UploadRow> fresh;
    for (const QueuedFile& file : entries) {
        bool known = false;
        {
            std::lock_guard lock(m_mutex);
            known = Find(file.id) != nullptr;
        }
        if (!known) fresh.push_back({file.id, file.path, LocalFileSize(file.path)});
    }
    std::vector<uint64_t> added;
    std::function<void(uint64_t, UploadState)> listener;
    {
        std::lock_guard lock(m_mutex);
        // Only Queued rows leave with their entry; sending and finished rows stay after the queue
        // lets them go.
        std::erase_if(m_rows, [&](const UploadRow& row) {
            return row.state == UploadState::Queued &&
                   std::none_of(entries.begin(), entries.end(),
                                [&](const QueuedFile& file) { return file.id == row.id; });
        });
        for (UploadRow& row : fresh) {
            // Checked again because another call may have added the same id while the lock was
            // free.
            if (Find(row.id)) continue;
            added.push_back(row.id);
            m_rows.push_back(std::move(row));
        }
        listener = m_listener;
    }
    if (listener) {
        // Each new id is reported as Queued, after the lock is released.
        for (const uint64_t id : added) listener(id, UploadState::Queued);
    }
}

void TransferHistory::SetStateListener(std::function<void(uint64_t, UploadState)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

void TransferHistory::SetState(uint64_t id, UploadState state) {
    std::function<void(uint64_t, UploadState)> listener;
    {
        std::lock_guard lock(m_mutex);
        UploadRow* row = Find(id);
        if (!row) return;  // a file the list never saw (it went before the first look)
        Change(*row, state);
        listener = m_listener;
    }
    if (listener) listener(id, state);
}

void TransferHistory::Change(UploadRow& changed, UploadState state) {
    UploadRow* row = &changed;
    row->state = state;
    // Entering Sending starts the count over and reads the size again, since the file may have
    // changed while it waited.
    if (state == UploadState::Sending) {
        row->sent = 0;
        row->size = LocalFileSize(row->path);
    }
    if (state != UploadState::Sending) row->speed = 0;
    // A registered or done file counts as fully sent; an unknown size of -1 gives 0 instead.
    if (state == UploadState::Registering || state == UploadState::Done) {
        row->sent = std::max<int64_t>(row->size, 0);
    }
}

void TransferHistory::Forget(uint64_t id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_rows, [id](const UploadRow& row) { return row.id == id; });
}

void TransferHistory::Sample(Clock::time_point at, int64_t sent) {
    std::lock_guard lock(m_mutex);
    const auto sending = std::find_if(m_rows.begin(), m_rows.end(), [](const UploadRow& row) {
        return row.state == UploadState::Sending;
    });
    if (sending == m_rows.end()) {
        m_speed.Reset();
        m_sampledId = 0;
        return;
    }
    // A different sending row restarts the window, so one file's bytes do not skew the next file's
    // speed.
    if (sending->id != m_sampledId) {
        m_speed.Reset();
        m_sampledId = sending->id;
    }
    m_speed.Add(at, sent);
    sending->sent = sent;
    sending->speed = m_speed.BytesPerSecond();
}

std::vector<UploadRow> TransferHistory::Rows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

std::optional<UploadRow> TransferHistory::Row(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    for (const UploadRow& row : m_rows) {
        if (row.id == id) return row;
    }
    return std::nullopt;
}

// Callers hold m_mutex; when ids repeat, the first row wins.
UploadRow* TransferHistory::Find(uint64_t id) {
    for (UploadRow& row : m_rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace yz
