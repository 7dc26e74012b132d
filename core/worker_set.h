#pragma once
// Worker threads started per occasion. Whoever owns the set waits for them when it goes (while
// still running the event pump it was given, since workers may need the window thread), so no
// worker outlives the state it was given.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace yz {

class WorkerSet {
  public:
    // `pump` runs pending window events while WaitAll waits; it must do nothing off the window
    // thread. Without one, WaitAll just waits.
    explicit WorkerSet(std::function<void()> pump = {});
    WorkerSet(const WorkerSet&) = delete;
    WorkerSet& operator=(const WorkerSet&) = delete;
    ~WorkerSet();

    void Start(std::function<void()> work);

    // Runs the pump until every worker has finished, then joins them.
    void WaitAll();

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Removes the finished workers and hands them over for joining; `pending` (when given) is
    // set when some are still running.
    std::vector<Worker> TakeFinished(bool* pending);

    std::function<void()> m_pump;
    std::mutex m_mutex;
    std::vector<Worker> m_workers;
};

}  // namespace yz
