/*
 * Tracks worker threads, each with a shared done flag. Finished workers are moved out under the
 * mutex and joined outside it, both when a new worker starts and in WaitAll, which polls every 2
 * ms and runs the pump between checks.
 */
#include "core/worker_set.h"

#include <chrono>

namespace yz {

WorkerSet::WorkerSet(std::function<void()> pump) : m_pump(std::move(pump)) {}

WorkerSet::~WorkerSet() { WaitAll(); }

std::vector<WorkerSet::Worker> WorkerSet::TakeFinished(bool* pending) {
    std::vector<Worker> finished;
    std::lock_guard lock(m_mutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (it->done->load()) {
            finished.push_back(std::move(*it));
            it = m_workers.erase(it);
        } else {
            // Only ever set to true here, so the caller must start it at false, as WaitAll does.
            if (pending) *pending = true;
            ++it;
        }
    }
    return finished;
}

void WorkerSet::Start(std::function<void()> work) {
    // Finished workers are joined as new ones come, so a long session keeps no pile of them.
    for (auto& worker : TakeFinished(nullptr)) worker.thread.join();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done] {
        work();
        // Set after the work returns, so a worker is only joined once its work is over.
        done->store(true);
    });
    std::lock_guard lock(m_mutex);
    m_workers.push_back({std::move(thread), done});
}

void WorkerSet::WaitAll() {
    for (;;) {
        bool pending = false;
        for (auto& worker : TakeFinished(&pending)) worker.thread.join();
        if (!pending) return;
        if (m_pump) m_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace yz
