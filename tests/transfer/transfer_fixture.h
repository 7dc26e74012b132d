#pragma once
// What the transfer tests share: files made and read back byte for byte (from test support), a
// recorder of the events a task sends, and the loopback servers (the service's FTP host and a
// small HTTP file server with ranges), each started on a free port and stopped by its pid.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/local_ftp.h"
#include "transfer/task_param.h"

namespace yz::test {

struct TaskEvent {
    int32_t code;
    int32_t task;
    int64_t value;
    int32_t a;
};

// Records every event of the tasks it is attached to; the answer for code 18 can be set.
class EventRecorder {
  public:
    TaskEventHandler Handler();
    // Waits until `count` events with `code` came; false when the wait runs out.
    bool WaitFor(int32_t code, size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60));
    std::vector<TaskEvent> Events() const;
    size_t Count(int32_t code) const;
    void SetClashAnswer(int32_t answer) { m_clashAnswer = answer; }
    // Runs inside each event, on the transfer object's thread, before it is recorded.
    void SetHook(std::function<void(const TaskEvent&)> hook) { m_hook = std::move(hook); }

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<TaskEvent> m_events;
    int32_t m_clashAnswer = 0;
    std::function<void(const TaskEvent&)> m_hook;
};

// The test HTTP file server (tests/transfer/range_server.py) serving `root`.
class RangeServer {
  public:
    explicit RangeServer(const std::string& root, std::vector<std::string> extraArgs = {});
    ~RangeServer();
    RangeServer(const RangeServer&) = delete;
    RangeServer& operator=(const RangeServer&) = delete;
    bool Running() const { return m_port > 0; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

  private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// An upload of `localPath` to `name` in the server's web folder, filled as the upload queue
// fills it: the server's account, five-second timeouts, 20 KiB sends. `transferType` as in
// TaskParam (1 binary, 3 chosen per file).
TaskParam FtpUploadTask(const LocalFtpServer& ftp, const std::string& localPath,
                        const std::string& name, int32_t transferType, TaskEventHandler handler);

// Downloads `address` into the folder `savedFolder` over `connections` connections with a
// fresh download manager and waits for the task's end; its end event (a = 1: it arrived whole),
// or nothing when no end came.
std::optional<TaskEvent> DownloadToEnd(const std::string& address, const std::string& savedFolder,
                                       int connections);

// Threads of this process, for "nothing left behind" checks.
int ThreadCount();

}  // namespace yz::test
