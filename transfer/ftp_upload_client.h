#pragma once
// The FTP upload client: sends one local file per task into a folder of an FTP host, on a
// thread of its own, over the process's transfer engine.
//
// Each task ends with exactly one event 4 on the client's thread, after success and failure
// alike: value = bytes sent, a = 1 when the file arrived whole and 0 otherwise (also queryable
// as LastTaskSucceeded() inside the event). A new task may be started from inside that event.
// Tasks handed over while one runs wait their turn. Destroying the client stops a running
// upload at once; tasks it stops or that never started get no event.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "net/transfer_engine.h"
#include "transfer/task_param.h"

namespace yz {

class FtpUploadClient {
  public:
    explicit FtpUploadClient(TransferEngine& engine = SharedTransferEngine());
    // Must not run inside the client's own event.
    ~FtpUploadClient();
    FtpUploadClient(const FtpUploadClient&) = delete;
    FtpUploadClient& operator=(const FtpUploadClient&) = delete;

    // Copies the task and returns at once with its number (from 1 on), which the events
    // carry; 0 while the client is being destroyed. From now on BytesSent() reports this task.
    int32_t Start(const TaskParam& task);

    // Bytes of the current task sent so far; 0 without a current task. A task stays current
    // until its end event has returned or a newer task was started.
    int64_t BytesSent() const;

    // Whether the task that ended last arrived whole.
    bool LastTaskSucceeded() const { return m_lastSucceeded.load(); }

  private:
    struct Job;
    void Work();
    // Runs one upload to its end; false when it failed. `sent` receives the bytes sent.
    bool Upload(Job& job, int64_t& sent);

    TransferEngine& m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_current;
    bool m_stopping = false;
    int32_t m_lastTaskNumber = 0;
    std::atomic<bool> m_lastSucceeded{false};
    std::thread m_worker;
};

}  // namespace yz
