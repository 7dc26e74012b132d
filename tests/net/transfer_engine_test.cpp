/*
 * Tests TransferEngine, which runs transfers started by Start side by side and returns a handle
 * for each that can be waited on, polled or cancelled. Local capture servers either answer once
 * and close or stay silent, so one transfer can be held open while others complete. The tests
 * check that a cancel ends only its own transfer, that onDone runs on the engine thread before
 * Wait returns, and that a sink taking no bytes or the engine's destruction ends a transfer.
 */
#include "net/transfer_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/capture_server.h"

namespace yz {
namespace {

using namespace std::chrono_literals;
using test::CaptureServer;

// Options for a plain GET of url. With a body string, the sink appends each chunk and returns its
// full size, which counts as all bytes taken.
TransferOptions Get(const std::string& url, std::string* body = nullptr) {
    TransferOptions options;
    options.url = url;
    if (body) {
        options.sink = [body](const char* data, size_t size) {
            body->append(data, size);
            return size;
        };
    }
    return options;
}

TEST(TransferEngineTest, ACancelEndsOnlyItsOwnTransfer) {
    // The capture server answers one connection at a time and closes each after its answer.
    CaptureServer answering(CaptureServer::Answer("", "ok"));
    CaptureServer silent;
    silent.SetMode(CaptureServer::Mode::Silent);
    TransferEngine engine;

    const TransferHandle held = engine.Start(Get(silent.Base() + "/held"));
    ASSERT_TRUE(silent.WaitForRequests(1, 10s));
    std::vector<std::string> bodies(8);
    std::vector<TransferHandle> others;
    // Eight transfers to the answering server start while the held one is still open, so they must
    // complete alongside it.
    for (std::string& body : bodies) others.push_back(engine.Start(Get(answering.Base(), &body)));
    for (const TransferHandle& other : others) {
        EXPECT_EQ(other->Wait().code, CURLE_OK) << other->Wait().error;
        EXPECT_EQ(other->Wait().responseCode, 200);
        EXPECT_EQ(other->BytesDone(), 2);
    }
    for (const std::string& body : bodies) EXPECT_EQ(body, "ok");
    EXPECT_FALSE(held->Done());  // still waiting for its silent server

    held->Cancel();
    // WaitFor gives false if the transfer has not ended within the time. After Cancel, the
    // transfer must end marked cancelled and with a code other than CURLE_OK.
    ASSERT_TRUE(held->WaitFor(10s));
    EXPECT_TRUE(held->Wait().cancelled);
    EXPECT_NE(held->Wait().code, CURLE_OK);
}

TEST(TransferEngineTest, TheEndIsReportedOnTheEngineThreadBeforeTheFuture) {
    CaptureServer server;
    TransferEngine engine;
    std::atomic<bool> onEngineThread{false};
    std::atomic<int> calls{0};
    TransferOptions options = Get(server.Base());
    // Records which thread runs the callback and counts the calls. Wait must not return until the
    // callback has run exactly once.
    options.onDone = [&](const TransferResult& result) {
        onEngineThread = engine.OnEngineThread();
        ++calls;
        EXPECT_EQ(result.code, CURLE_OK);
    };
    const TransferHandle transfer = engine.Start(std::move(options));
    transfer->Wait();
    EXPECT_EQ(calls, 1);  // already called once the future is ready
    EXPECT_TRUE(onEngineThread);
}

TEST(TransferEngineTest, AStopInsideASinkAndTheEngineEndCancelWhatRuns) {
    CaptureServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" +
                         std::string(100000, 'x'));
    CaptureServer silent;
    silent.SetMode(CaptureServer::Mode::Silent);
    TransferHandle stopped;
    TransferHandle running;
    {
        TransferEngine engine;
        TransferOptions options = Get(server.Base());
        // Taking no bytes ends the transfer with CURLE_WRITE_ERROR, a failure that is not counted
        // as a cancel.
        options.sink = [](const char*, size_t) -> size_t { return 0; };
        stopped = engine.Start(std::move(options));
        EXPECT_EQ(stopped->Wait().code, CURLE_WRITE_ERROR);
        EXPECT_FALSE(stopped->Wait().cancelled);

        running = engine.Start(Get(silent.Base()));
        ASSERT_TRUE(silent.WaitForRequests(1, 10s));
    }
    ASSERT_TRUE(running->Done());
    EXPECT_TRUE(running->Wait().cancelled);
}

}  // namespace
}  // namespace yz
