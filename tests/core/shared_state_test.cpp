// The shared core under threads: what workers post reaches the window side without the worker
// waiting, the log keeps every piece whole, the configuration can change beside readers, and
// workers are all waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/config.h"
#include "core/log_sink.h"
#include "core/window_thread.h"
#include "core/worker_set.h"

namespace yz::test {
namespace {

// A stand-in window thread: posted work queues up and runs only when the test says so.
class ManualWindowThread {
  public:
    ManualWindowThread() {
        SetWindowThreadDispatchers({[this](std::function<void()> work) {
                                        std::lock_guard lock(m_mutex);
                                        m_queue.push_back(std::move(work));
                                    },
                                    {}});
    }
    ~ManualWindowThread() { SetWindowThreadDispatchers({}); }

    size_t Pending() {
        std::lock_guard lock(m_mutex);
        return m_queue.size();
    }
    void RunPending() {
        std::deque<std::function<void()>> queue;
        {
            std::lock_guard lock(m_mutex);
            queue.swap(m_queue);
        }
        for (auto& work : queue) work();
    }

  private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

TEST(WindowThreadPosts, NeverWaitForTheWindowAndKeepTheirOrder) {
    ManualWindowThread window;
    std::vector<int> seen;
    // The window side is not running at all: posting threads must still finish.
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([t, &seen] {
            for (int k = 0; k < 100; ++k) Post([t, k, &seen] { seen.push_back(t * 1000 + k); });
        });
    }
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(window.Pending(), 400u);
    EXPECT_TRUE(seen.empty());
    window.RunPending();
    ASSERT_EQ(seen.size(), 400u);
    // Each thread's posts arrive in the order it made them.
    std::vector<int> last(4, -1);
    for (int value : seen) {
        const int t = value / 1000;
        EXPECT_GT(value % 1000, last[t]);
        last[t] = value % 1000;
    }
}

TEST(WindowThreadPosts, RunWithoutADispatcherRunsOnTheCaller) {
    int ran = 0;
    yz::Run([&] { ++ran; });
    yz::Post([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST(LogSink, KeepsEveryPieceWholeFromManyThreads) {
    LogSink log;
    std::atomic<int> heard{0};
    log.SetListener([&](const std::string&) { ++heard; });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&log, t] {
            for (int k = 0; k < 200; ++k) log.Append(std::string(10, static_cast<char>('a' + t)));
        });
    }
    for (auto& writer : writers) writer.join();
    const std::string text = log.Text();
    ASSERT_EQ(text.size(), 8000u);
    for (size_t k = 0; k < text.size(); k += 10) {
        EXPECT_EQ(text.substr(k, 10), std::string(10, text[k])) << "a piece was torn at " << k;
    }
    EXPECT_EQ(heard.load(), 800);
}

TEST(Config, ChangesBesideReadersWithoutTearing) {
    const Config before = CurrentConfig();
    Config first = before;
    first.serviceBase = "http://127.0.0.1:2";
    SetConfig(first);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            const std::string base = ServiceBase();
            ASSERT_TRUE(base == "http://127.0.0.1:1" || base == "http://127.0.0.1:2") << base;
        }
    });
    for (int k = 0; k < 2000; ++k) {
        Config config = CurrentConfig();
        config.serviceBase = k % 2 ? "http://127.0.0.1:1/" : "http://127.0.0.1:2";
        SetConfig(config);
    }
    stop = true;
    reader.join();
    // A trailing slash is never kept: addresses are the base followed by a path.
    EXPECT_EQ(ServiceBase(), "http://127.0.0.1:1");
    SetConfig(before);
}

TEST(WorkerSet, WaitAllJoinsEveryWorkerAndRunsThePumpMeanwhile) {
    std::atomic<int> pumps{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    {
        WorkerSet workers([&] {
            // The pump is where the window would serve the workers; here it lets them finish.
            if (++pumps == 3) {
                std::lock_guard lock(mutex);
                release = true;
                released.notify_all();
            }
        });
        for (int k = 0; k < 5; ++k) {
            workers.Start([&] {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return release; });
                ++done;
            });
        }
        workers.WaitAll();
        EXPECT_EQ(done.load(), 5);
        EXPECT_GE(pumps.load(), 3);
        workers.Start([&] { ++done; });
    }  // the destructor waits for the last one
    EXPECT_EQ(done.load(), 6);
}

}  // namespace
}  // namespace yz::test
