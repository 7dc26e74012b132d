#include "transfer/download_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/capture_server.h"
#include "tests/support/temp_folder.h"
#include "tests/transfer/transfer_fixture.h"

namespace yz {
namespace {

using namespace std::chrono_literals;
using test::EventRecorder;
using test::ReadFile;
using test::TaskEvent;
using test::WriteFile;

class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_served.Path().empty());
        ASSERT_FALSE(m_saved.Path().empty());
    }

    // A task as the download window fills it: three connections into a folder.
    TaskParam Task(const std::string& address) {
        TaskParam task;
        task.Kind = kTaskKindHttpDownload;
        task.Address = address;
        task.Connections = 3;
        task.LocalPath = m_saved.Path() + "/";
        task.ConnectTimeout = 5000;
        task.SendTimeout = 5001;
        task.ReplyTimeout = 10000;
        task.ReceiveBlock = 10240;
        task.OnEvent = m_events.Handler();
        return task;
    }
    std::string Serve(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(WriteFile(m_served.Path() + "/" + name, bytes));
        return bytes;
    }
    std::string Saved(const std::string& name) { return ReadFile(m_saved.Path() + "/" + name); }

    // Runs one task to its end event; that event.
    TaskEvent RunToEnd(DownloadManager& manager, const TaskParam& task) {
        // The previous task is dropped right after its end event has returned.
        EXPECT_TRUE(WaitUntilIdle(manager));
        const size_t ends = m_events.Count(kEventTaskEnd);
        EXPECT_TRUE(manager.AddTask(task));
        EXPECT_TRUE(m_events.WaitFor(kEventTaskEnd, ends + 1));
        return m_events.Events().back();
    }

    static bool WaitUntilIdle(const DownloadManager& manager) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (manager.HasTask()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    test::TempFolder m_served;
    test::TempFolder m_saved;
    EventRecorder m_events;
};

TEST_F(DownloadTest, ThreeConnectionsGiveTheFileByteForByte) {
    test::RangeServer server(m_served.Path());
    ASSERT_TRUE(server.Running());
    DownloadManager manager;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{100000},
                              size_t{3 * 65536 * 2 + 1}, size_t{6 * 1024 * 1024 + 2}}) {
        SCOPED_TRACE(size);
        const std::string name = "f" + std::to_string(size) + ".bin";
        const std::string bytes = Serve(name, test::RandomBytes(size, static_cast<unsigned>(size)));
        const size_t totals = m_events.Count(kEventTotalSize);
        const TaskEvent end = RunToEnd(manager, Task(server.Base() + "/" + name + "?x=1"));
        EXPECT_EQ(end.a, 1);
        EXPECT_EQ(end.value, static_cast<int64_t>(size));
        EXPECT_TRUE(manager.LastTaskSucceeded());
        EXPECT_EQ(manager.LastFilePath(), m_saved.Path() + "/" + name);
        EXPECT_TRUE(Saved(name) == bytes);
        ASSERT_EQ(m_events.Count(kEventTotalSize), totals + 1);
        const auto events = m_events.Events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2].code, kEventTotalSize);  // before the end
        EXPECT_EQ(events[events.size() - 2].value, static_cast<int64_t>(size));
        // Ended tasks are dropped: nothing counts any more.
        ASSERT_TRUE(WaitUntilIdle(manager));
        EXPECT_EQ(manager.BytesReceived(), 0);
    }
}

TEST_F(DownloadTest, ServersWithoutRangesOrLengthStillGiveTheWholeFile) {
    const std::string bytes = Serve("whole.bin", test::RandomBytes(3 * 1024 * 1024 + 1, 7));
    for (const std::vector<std::string>& flags :
         std::vector<std::vector<std::string>>{{"--no-ranges"}, {"--no-ranges", "--no-length"}}) {
        SCOPED_TRACE(flags.back());
        test::RangeServer server(m_served.Path(), flags);
        ASSERT_TRUE(server.Running());
        DownloadManager manager;
        EventRecorder events;
        TaskParam task = Task(server.Base() + "/whole.bin");
        task.LocalPath = m_saved.Path() + "/out" + flags.back();
        task.OnEvent = events.Handler();
        ASSERT_TRUE(manager.AddTask(task));
        ASSERT_TRUE(events.WaitFor(kEventTaskEnd));
        EXPECT_EQ(events.Events().back().a, 1);
        EXPECT_TRUE(ReadFile(task.LocalPath) == bytes);
        // The size is told once, when it is known: at once, or at the end without a length.
        ASSERT_EQ(events.Count(kEventTotalSize), 1u);
        for (const TaskEvent& event : events.Events()) {
            if (event.code == kEventTotalSize) {
                EXPECT_EQ(event.value, int64_t(bytes.size()));
            }
        }
    }
}

TEST_F(DownloadTest, FailuresEndWithOneFailedEndEvent) {
    test::RangeServer server(m_served.Path());
    ASSERT_TRUE(server.Running());
    Serve("ok.bin", "fine");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not found", server.Base() + "/missing.bin"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/a.bin"},
        {"empty address", ""},
        {"not an address", "no address at all"},
    };
    DownloadManager manager;
    for (const auto& [what, address] : cases) {
        SCOPED_TRACE(what);
        const TaskEvent end = RunToEnd(manager, Task(address));
        EXPECT_EQ(end.a, 0);
        EXPECT_FALSE(manager.LastTaskSucceeded());
    }
    EXPECT_EQ(m_events.Count(kEventTotalSize), 0u);
    // A good download after them: a doubled end event of a failure would show in the count.
    EXPECT_EQ(RunToEnd(manager, Task(server.Base() + "/ok.bin")).a, 1);
    EXPECT_EQ(m_events.Count(kEventTaskEnd), cases.size() + 1);
    EXPECT_FALSE(test::FileExists(m_saved.Path() + "/missing.bin"));
}

TEST_F(DownloadTest, ANameClashAsksAndKeepsBothFilesOrReplaces) {
    test::RangeServer server(m_served.Path());
    ASSERT_TRUE(server.Running());
    const std::string bytes = Serve("report.txt", test::RandomBytes(200000, 8));
    WriteFile(m_saved.Path() + "/report.txt", "old");
    WriteFile(m_saved.Path() + "/report(1).txt", "older");
    DownloadManager manager;

    EXPECT_EQ(RunToEnd(manager, Task(server.Base() + "/report.txt")).a, 1);
    EXPECT_EQ(m_events.Count(kEventNameClash), 1u);
    EXPECT_EQ(Saved("report.txt"), "old");
    EXPECT_EQ(Saved("report(1).txt"), "older");
    EXPECT_TRUE(Saved("report(2).txt") == bytes);
    EXPECT_EQ(manager.LastFilePath(), m_saved.Path() + "/report(2).txt");

    m_events.SetClashAnswer(1);
    EXPECT_EQ(RunToEnd(manager, Task(server.Base() + "/report.txt")).a, 1);
    EXPECT_TRUE(Saved("report.txt") == bytes);

    // A full path is asked about the same way.
    m_events.SetClashAnswer(0);
    TaskParam task = Task(server.Base() + "/report.txt");
    task.LocalPath = m_saved.Path() + "/report(1).txt";
    EXPECT_EQ(RunToEnd(manager, task).a, 1);
    EXPECT_EQ(Saved("report(1).txt"), "older");
    EXPECT_TRUE(Saved("report(1)(1).txt") == bytes);

    m_events.SetClashAnswer(7);  // neither: the task is given up
    EXPECT_EQ(RunToEnd(manager, Task(server.Base() + "/report.txt")).a, 0);
    EXPECT_FALSE(test::FileExists(m_saved.Path() + "/report(3).txt"));
}

TEST_F(DownloadTest, TheServersNameComesBeforeTheAddresssLastPart) {
    const std::string name = "\xE6\x8A\xA5\xE5\x91\x8A 1.txt";  // bytes as the server gives them
    test::RangeServer server(m_served.Path(), {"--disposition", name});
    ASSERT_TRUE(server.Running());
    const std::string bytes = Serve("17_a.bin", "contents");
    DownloadManager manager;
    EXPECT_EQ(RunToEnd(manager, Task(server.Base() + "/17_a.bin")).a, 1);
    EXPECT_EQ(Saved(name), bytes);
}

TEST_F(DownloadTest, CountsSinceThePreviousQueryAddUpAndAreOnlyForTheHeldTask) {
    test::RangeServer server(m_served.Path(), {"--rate", "2000000"});
    ASSERT_TRUE(server.Running());
    const std::string bytes = Serve("counted.bin", test::RandomBytes(3 * 1024 * 1024, 9));
    DownloadManager manager;
    EXPECT_EQ(manager.BytesReceivedSincePreviousQuery(), 0);
    std::atomic<int64_t> sum{0};
    std::atomic<int64_t> inEnd{-1};
    m_events.SetHook([&](const TaskEvent& event) {
        if (event.code != kEventTaskEnd) return;
        // Still held inside its end event: the last counts are read here.
        inEnd = manager.BytesReceived();
        sum += manager.BytesReceivedSincePreviousQuery();
    });
    ASSERT_TRUE(manager.AddTask(Task(server.Base() + "/counted.bin")));
    EXPECT_FALSE(manager.AddTask(Task(server.Base() + "/other.bin")));  // one task at a time
    int polls = 0;
    while (m_events.Count(kEventTaskEnd) == 0) {
        const int64_t now = manager.BytesReceived();
        EXPECT_LE(now, static_cast<int64_t>(bytes.size()));
        sum += manager.BytesReceivedSincePreviousQuery();
        ++polls;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(inEnd.load(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(sum.load(), static_cast<int64_t>(bytes.size()));
    EXPECT_GT(polls, 1);
    ASSERT_TRUE(WaitUntilIdle(manager));
    EXPECT_EQ(manager.BytesReceivedSincePreviousQuery(), 0);
    EXPECT_TRUE(Saved("counted.bin") == bytes);
}

TEST_F(DownloadTest, ConnectionsThatEndEarlyTakeOverAndTheFileStaysWhole) {
    // The last third comes slowly, so the two fast connections must split it between them.
    const int64_t size = 3 * 1024 * 1024;
    const std::string log = m_saved.Path() + "/ranges.log";
    test::RangeServer server(m_served.Path(), {"--rate", "1000000", "--rate-from",
                                               std::to_string(2 * size / 3), "--log", log});
    ASSERT_TRUE(server.Running());
    const std::string bytes = Serve("split.bin", test::RandomBytes(size, 10));
    DownloadManager manager;
    TaskParam task = Task(server.Base() + "/split.bin");
    task.LocalPath = m_saved.Path() + "/split.bin";
    EXPECT_EQ(RunToEnd(manager, task).a, 1);
    EXPECT_TRUE(Saved("split.bin") == bytes);

    std::istringstream lines(ReadFile(log));
    std::vector<std::string> ranges;
    for (std::string line; std::getline(lines, line);) ranges.push_back(line);
    EXPECT_EQ(ranges.at(0), "bytes=0-");  // the first answer tells size and range support
    // Three ranges, then at least one more from a connection that took over a part of the slow
    // third; every range lies inside the file.
    EXPECT_GE(ranges.size(), 5u) << ReadFile(log);
    int64_t slowStarts = 0;
    for (size_t i = 1; i < ranges.size(); ++i) {
        const int64_t first = std::stoll(ranges[i].substr(6));
        const int64_t last = std::stoll(ranges[i].substr(ranges[i].find('-') + 1));
        EXPECT_LE(first, last) << ranges[i];
        EXPECT_LT(last, size) << ranges[i];
        slowStarts += first > 2 * size / 3 ? 1 : 0;
    }
    EXPECT_GE(slowStarts, 1) << ReadFile(log);
}

// Whoever reads the file below the reported prefix (the downloader's digest does, while the
// download runs) must find the server's bytes there, never the zeros of the file's creation.
// Connections after the first are slow, so ranges end out of order and get split by takeovers.
TEST_F(DownloadTest, TheWrittenPrefixNeverCoversBytesNotYetWritten) {
    test::RangeServer server(m_served.Path(), {"--rate", "2000000", "--rate-from", "1"});
    ASSERT_TRUE(server.Running());
    const struct {
        int64_t size;
        int connections;
    } cases[] = {
        {1, 1},
        {300000, 1},
        {4 * 1024 * 1024 + 7, 1},
        {1, 3},
        {300000, 3},
        {4 * 1024 * 1024 + 7, 3},
        {300001, 8},
        {4 * 1024 * 1024 + 7, 8},
    };
    DownloadManager manager;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + ", connections " +
                     std::to_string(c.connections));
        ASSERT_TRUE(WaitUntilIdle(manager));
        const std::string name = "p" + std::to_string(++round) + ".bin";
        // No zero bytes: a prefix over a gap would show as a difference.
        std::string bytes = test::RandomBytes(static_cast<size_t>(c.size), round);
        for (char& b : bytes) b = b == 0 ? 1 : b;
        Serve(name, bytes);
        TaskParam task = Task(server.Base() + "/" + name);
        task.Connections = c.connections;
        task.LocalPath = m_saved.Path() + "/" + name;

        std::atomic<bool> ended{false};
        std::atomic<int64_t> inEnd{-1};
        m_events.SetHook([&](const TaskEvent& event) {
            if (event.code != kEventTaskEnd) return;
            inEnd = manager.ContiguousBytesWritten();  // still held: the whole file
            ended = true;
        });
        const size_t ends = m_events.Count(kEventTaskEnd);
        ASSERT_TRUE(manager.AddTask(task));
        int64_t checked = 0;
        bool sawPart = false;
        std::string read;
        while (m_events.Count(kEventTaskEnd) == ends) {
            const int64_t prefix = manager.ContiguousBytesWritten();
            if (prefix < checked) {
                if (ended) break;  // the task was dropped after its end
                ADD_FAILURE() << "the prefix went back from " << checked << " to " << prefix;
                break;
            }
            ASSERT_LE(prefix, c.size);
            sawPart = sawPart || (prefix > 0 && prefix < c.size);
            if (prefix > checked) {
                const int fd = ::open(task.LocalPath.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                read.resize(static_cast<size_t>(prefix - checked));
                const ssize_t n = ::pread(fd, read.data(), read.size(), checked);
                ::close(fd);
                ASSERT_EQ(n, static_cast<ssize_t>(read.size()));
                ASSERT_TRUE(read == bytes.substr(static_cast<size_t>(checked), read.size()))
                    << "bytes below the prefix " << prefix << " are not the file's, from "
                    << checked;
                checked = prefix;
            }
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(m_events.WaitFor(kEventTaskEnd, ends + 1));
        EXPECT_EQ(m_events.Events().back().a, 1);
        EXPECT_EQ(inEnd.load(), c.size);
        EXPECT_TRUE(ReadFile(task.LocalPath) == bytes);
        // The slow connections take seconds: the prefix is seen in between on the way.
        if (c.size > 1024 * 1024 && c.connections > 1) {
            EXPECT_TRUE(sawPart);
        }
        ASSERT_TRUE(WaitUntilIdle(manager));
        EXPECT_EQ(manager.ContiguousBytesWritten(), 0);
        m_events.SetHook({});
    }
}

TEST_F(DownloadTest, DestroyingStopsARunningDownloadAndLeavesNoThread) {
    test::RangeServer server(m_served.Path(), {"--rate", "300000"});
    ASSERT_TRUE(server.Running());
    Serve("long.bin", test::RandomBytes(8 * 1024 * 1024, 11));
    SharedTransferEngine();  // the engine thread is the process's, not the manager's
    const int threadsBefore = test::ThreadCount();
    auto manager = std::make_unique<DownloadManager>();
    ASSERT_TRUE(manager->AddTask(Task(server.Base() + "/long.bin")));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (manager->BytesReceived() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(manager->BytesReceived(), 0);
    const auto before = std::chrono::steady_clock::now();
    manager.reset();
    // The bound only catches a wait for the whole file (about 27 s).
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_EQ(m_events.Count(kEventTaskEnd), 0u);
    EXPECT_EQ(test::ThreadCount(), threadsBefore);
    // Its connections leave the engine too (the count follows within one turn of the engine).
    const auto engineDeadline = std::chrono::steady_clock::now() + 10s;
    while (SharedTransferEngine().RunningCount() != 0 &&
           std::chrono::steady_clock::now() < engineDeadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(SharedTransferEngine().RunningCount(), 0u);
}

}  // namespace
}  // namespace yz
