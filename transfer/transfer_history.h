#pragma once
// What the transfer list shows of the upload queue: one row per queued file with its state, and
// the moving speed of the file being sent. Qt-free; the Uploader reports state changes from any
// thread, the window's timer samples the byte counters and reads the rows.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "transfer/upload_queue.h"

namespace yz {

enum class UploadState { Queued, Sending, Registering, Done, Failed, Verified, VerifyFailed };

// "排队中", "上传中", "登记中", "已完成", "失败", "已校验", "校验失败".
const char* UploadStateText(UploadState state);
// Whether the row's file has left the queue for good.
bool IsFinished(UploadState state);

// Bytes per second over the last few seconds of (time, bytes so far) samples, so that the shown
// speed does not jump with each tick.
class SpeedWindow {
  public:
    using Clock = std::chrono::steady_clock;
    explicit SpeedWindow(Clock::duration span = std::chrono::seconds(3)) : m_span(span) {}
    void Add(Clock::time_point at, int64_t total);
    void Reset() { m_samples.clear(); }
    // 0 until two samples lie apart in time.
    double BytesPerSecond() const;

  private:
    Clock::duration m_span;
    std::deque<std::pair<Clock::time_point, int64_t>> m_samples;
};

struct UploadRow {
    uint64_t id = 0;
    std::string path;   // UTF-8
    int64_t size = -1;  // -1: not found
    UploadState state = UploadState::Queued;
    int64_t sent = 0;
    double speed = 0;  // bytes per second, while sending
};

class TransferHistory {
  public:
    using Clock = SpeedWindow::Clock;

    // Rows for queue entries not seen before; queued rows whose entry left the queue go.
    void SyncQueue(const std::vector<QueuedFile>& entries);
    void SetState(uint64_t id, UploadState state);
    // Takes a finished row off the list (its file is queued again or cleared away).
    void Forget(uint64_t id);
    // The sending row's bytes so far, from the window's timer.
    void Sample(Clock::time_point at, int64_t sent);

    // Told of every state a row enters, on the reporting thread; it must not wait.
    void SetStateListener(std::function<void(uint64_t id, UploadState state)> listener);

    std::vector<UploadRow> Rows() const;
    std::optional<UploadRow> Row(uint64_t id) const;

  private:
    UploadRow* Find(uint64_t id);
    static void Change(UploadRow& row, UploadState state);

    mutable std::mutex m_mutex;
    std::vector<UploadRow> m_rows;
    SpeedWindow m_speed;
    std::function<void(uint64_t, UploadState)> m_listener;
    uint64_t m_sampledId = 0;
};

}  // namespace yz
