/*
 * Gives the transfer tests their shared tools. EventRecorder turns a task's event callback into a
 * locked list that a test can wait on and count. RangeServer starts the Python file server found
 * next to this source on a free port and stops it by pid. FtpUploadTask fills an upload the way
 * the queue does. DownloadToEnd runs one download with its own manager and returns the final
 * event. ThreadCount reads /proc.
 */
#include "tests/transfer/transfer_fixture.h"

#include <dirent.h>

#include "tests/support/listening_process.h"
#include "transfer/download_manager.h"

namespace yz::test {

TaskEventHandler EventRecorder::Handler() {
    // The hook runs before the lock is taken, so it may call Events or Count without deadlocking.
    // Only a name-clash event gets the set answer (0 by default); every other code gets 0. The
    // fifth argument is ignored.
    return [this](int32_t code, int32_t task, int64_t value, int32_t a, int32_t) -> int32_t {
        const TaskEvent event{code, task, value, a};
        if (m_hook) m_hook(event);
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
        return code == kEventNameClash ? m_clashAnswer : 0;
    };
}

bool EventRecorder::WaitFor(int32_t code, size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // The predicate recounts the matching events on each wake under the lock, so a notify that
    // arrives before the wait starts is not lost; false only when the timeout passes with fewer
    // than `count`.
    return m_changed.wait_for(lock, timeout, [&] {
        size_t seen = 0;
        for (const TaskEvent& event : m_events) seen += event.code == code ? 1 : 0;
        return seen >= count;
    });
}

std::vector<TaskEvent> EventRecorder::Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

size_t EventRecorder::Count(int32_t code) const {
    std::lock_guard lock(m_mutex);
    size_t seen = 0;
    for (const TaskEvent& event : m_events) seen += event.code == code ? 1 : 0;
    return seen;
}

RangeServer::RangeServer(const std::string& root, std::vector<std::string> extraArgs) {
    std::string script = __FILE__;
    // The script is looked up in the folder of this source file as the compiler names it, not in
    // the working directory.
    script = script.substr(0, script.rfind('/') + 1) + "range_server.py";
    std::vector<std::string> argv{"/usr/bin/python3", script, "--port", "0", "--root", root};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const ListeningProcess process = StartListeningProcess(argv);
    // Port 0 lets the process pick a free port; if none is reported, pid stays -1, Running is
    // false and the destructor stops nothing.
    if (process.port > 0) {
        m_pid = process.pid;
        m_port = process.port;
    }
}

RangeServer::~RangeServer() {
    if (m_pid > 0) StopListeningProcess(m_pid);
}

TaskParam FtpUploadTask(const LocalFtpServer& ftp, const std::string& localPath,
                        const std::string& name, int32_t transferType, TaskEventHandler handler) {
    TaskParam task;
    task.Kind = kTaskKindFtpUpload;
    task.Address = ftp.WebAddress(name);
    task.LocalPath = localPath;
    task.UserName = kFtpUser;
    task.Password = kFtpPassword;
    task.TransferType = transferType;
    // The chained assignment sets all three timeouts to 5000 ms.
    task.ConnectTimeout = task.SendTimeout = task.ReplyTimeout = 5000;
    task.SendBlock = 20480;
    task.OnEvent = std::move(handler);
    return task;
}

std::optional<TaskEvent> DownloadToEnd(const std::string& address, const std::string& savedFolder,
                                       int connections) {
    EventRecorder events;
    TaskParam task;
    task.Address = address;
    task.LocalPath = savedFolder + "/";
    task.Connections = connections;
    task.OnEvent = events.Handler();
    DownloadManager manager;
    // AddTask fails if the manager already holds a task. `manager` is declared after `events`, so
    // it is destroyed first and its worker is joined before the recorder's handler could outlive
    // it; the end event is the last one the worker sends.
    if (!manager.AddTask(task) || !events.WaitFor(kEventTaskEnd)) return std::nullopt;
    return events.Events().back();
}

int ThreadCount() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    // Stays 0 when /proc/self/task cannot be opened.
    return count;
}

}  // namespace yz::test
