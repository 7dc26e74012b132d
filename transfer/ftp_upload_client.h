#pragma once
// The FTP upload client: sends one local file per task into a folder of an FTP host, on a
// thread of its own, over the process's transfer engine.
//
// Each task ends with exactly one event 4 on the client's thread, after success and failure
// alike: value = bytes sent, a = 1 when the file arrived whole and 0 otherwise (also queryable
// as LastTaskSucceeded() inside the event). A new task may be started from inside that event.
// Tasks handed over while one runs wait their turn. Destroying the client stops a running
// upload at once; tasks it stops or that never started get no event.
//
// A transfer that breaks off (connection lost, time-out) is tried again from byte 0 after each
// of the retry delays before the task counts as failed; a refused log-in, a server that cannot
// be reached at all or a local file that cannot be read is not. When asked to, the client
// computes the MD5 of the bytes as it reads them for sending, so a check of the upload need not
// read the file again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // Whether later tasks compute the MD5 of the bytes they send (off by default: hashing
    // costs about as much CPU as the transfer itself on loopback).
    void SetHashSentBytes(bool on) { m_hashSentBytes = on; }
    // The MD5 (lower-case hex) of the bytes the last task sent; empty when it failed or when
    // hashing was off.
    std::string LastTaskMd5() const;
    // How many times the last task was tried again.
    int LastTaskRetries() const { return m_lastRetries.load(); }

    // The waits before each new try of a broken transfer (default 1 s, 4 s, 16 s).
    void SetRetryDelays(std::vector<std::chrono::milliseconds> delays);

  private:
    struct Job;
    void Work();
    // Runs one upload to its end; false when it failed. `sent` receives the bytes sent.
    bool Upload(Job& job, int64_t& sent);
    // One try; `retry` tells whether a failure may be tried again.
    bool Attempt(Job& job, int64_t& sent, bool& retry);
    // Waits the delay; false when the client is being destroyed meanwhile.
    bool WaitBeforeRetry(std::chrono::milliseconds delay);

    TransferEngine& m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_current;
    bool m_stopping = false;
    int32_t m_lastTaskNumber = 0;
    std::atomic<bool> m_lastSucceeded{false};
    std::atomic<int> m_lastRetries{0};
    std::atomic<bool> m_hashSentBytes{false};
    std::string m_lastMd5;
    std::vector<std::chrono::milliseconds> m_retryDelays{
        std::chrono::seconds(1), std::chrono::seconds(4), std::chrono::seconds(16)};
    std::thread m_worker;
};

}  // namespace yz
