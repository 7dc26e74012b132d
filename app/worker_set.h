#pragma once
// Worker threads a window starts per occasion. The window waits for them when it goes (while
// still running window events, since the workers reach the window thread to write controls),
// so no worker outlives the window and the state it was given.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace yz {

class WorkerSet {
  public:
    WorkerSet() = default;
    WorkerSet(const WorkerSet&) = delete;
    WorkerSet& operator=(const WorkerSet&) = delete;
    ~WorkerSet();

    void Start(std::function<void()> work);

    // Runs window events until every worker has finished, then joins them (window thread).
    void WaitAll();

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Removes the finished workers and hands them over for joining; `pending` (when given) is
    // set when some are still running.
    std::vector<Worker> TakeFinished(bool* pending);

    std::mutex m_mutex;
    std::vector<Worker> m_workers;
};

}  // namespace yz
