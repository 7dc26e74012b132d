#pragma once
// The download manager: fetches one HTTP file at a time over several parallel connections into
// one local file, on a thread of its own and the process's transfer engine.
//
// The file is created at its full length when the download begins and each connection writes
// its own byte range at its offsets; a connection that is done early takes over the back half
// of the largest range still being fetched. A server that ignores ranges is read over one
// connection. Events through the task's OnEvent, on the manager's thread:
//   3  the total size is known (value: size in bytes);
//   18 the file name is taken (answer 0: the manager picks "name(1).ext" and so on; 1: replace
//      the file; anything else: give the task up);
//   4  the task has ended (value: bytes received; a = 1 when the file is complete, else 0).
// Event 4 comes exactly once per task, with the task still held, so the byte counts can be read
// in it for the last time; right after it the task is dropped. Destroying the manager stops a
// running task without further events.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/transfer_engine.h"
#include "transfer/task_param.h"

namespace yz {

class DownloadManager {
  public:
    explicit DownloadManager(TransferEngine& engine = SharedTransferEngine());
    // Must not run inside the manager's own event.
    ~DownloadManager();
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    // Copies the task and returns at once; false (and nothing happens) while a task is held.
    bool AddTask(const TaskParam& task);
    bool HasTask() const;

    // Bytes of the held task received so far; 0 without a task.
    int64_t BytesReceived() const;
    // Bytes received since the previous call of this query, which starts the count again;
    // 0 without a task.
    int64_t BytesReceivedSincePreviousQuery();

    // The length of the part of the held task's file, from byte 0, that is complete on disk
    // (connections finish out of order; this is where the first gap begins). Reading the
    // file's bytes below it after this call finds them written. It only grows while the task
    // runs; in the end event of a complete task it is the file's size; 0 without a task.
    int64_t ContiguousBytesWritten() const;

    // Whether the task that ended last delivered the whole file.
    bool LastTaskSucceeded() const { return m_lastSucceeded.load(); }
    // The file the last task wrote to (after a rename on a clash); empty before the first.
    std::string LastFilePath() const;

    struct Job;
    struct Fetch;

  private:
    void Work();
    bool Download(Job& job);
    bool Stopping() const;

    TransferEngine& m_engine;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<Job> m_held;
    bool m_pending = false;  // m_held waits for the thread to take it
    bool m_stopping = false;
    int32_t m_lastTaskNumber = 0;
    std::string m_lastFilePath;
    std::atomic<bool> m_lastSucceeded{false};
    std::thread m_worker;
};

}  // namespace yz
