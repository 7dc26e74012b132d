#pragma once
// One thread drives every running transfer of the process through one curl multi handle: page
// reads, form posts, FTP uploads and the segments of downloads. A transfer is described by a
// TransferOptions value, counts its bytes in atomics that any thread may read, can be cancelled
// on its own, and reports its end once: to `onDone` on the engine thread, then through a future.
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/curl_handles.h"

namespace yz {

struct TransferResult {
    CURLcode code = CURLE_FAILED_INIT;
    long responseCode = 0;         // HTTP status or last FTP reply code; 0 when none came
    std::string error;             // curl's error text, empty on success
    bool cancelled = false;        // ended by Cancel() or by the engine's end
    curl_off_t connectTimeUs = 0;  // 0 when no connection was made
    curl_off_t bytesUploaded = 0;
    curl_off_t bytesDownloaded = 0;
    std::string effectiveUrl;  // after redirects
};

// Whether a transfer ended because its connection broke off (lost, stalled, cut short), so that
// a new try may get past it. A refused log-in or command, or a host that does not answer at
// all, would only fail again.
bool ConnectionBrokeOff(CURLcode code);

struct TransferOptions {
    std::string url;

    // HTTP GET; a caller that posts sets its method and body on the handle it hands in.
    std::string range;  // "first-last" or "first-"; empty for the whole resource
    bool followRedirects = false;

    // FTP log-in and transfer type.
    std::string userName;
    std::string password;
    bool asciiText = false;

    // Timeouts in milliseconds; 0 keeps curl's default (none for the last two).
    long connectTimeoutMs = 0;
    long stallTimeoutMs = 0;     // less than one byte per second for this long ends it
    long responseTimeoutMs = 0;  // an FTP server that does not reply for this long ends it
    curl_off_t speedLimit = 0;   // bytes per second each way; 0 is no limit

    long bufferSize = 0;        // receive buffer (CURLOPT_BUFFERSIZE); 0 is curl's default
    long uploadBufferSize = 0;  // send buffer; curl raises values below its minimum

    // Upload: `source` fills the buffer and returns the bytes given, 0 at the end of the data
    // or CURL_READFUNC_ABORT. `uploadSize` is -1 when unknown.
    bool upload = false;
    curl_off_t uploadSize = -1;
    std::function<size_t(char* buffer, size_t size)> source;

    // Body bytes: return `size` to go on, anything else stops the transfer (CURLE_WRITE_ERROR).
    std::function<size_t(const char* data, size_t size)> sink;
    // Header lines as curl hands them (with their line end); false stops the transfer.
    std::function<bool(std::string_view line)> headerSink;

    // Called by Start() with the configured handle, for options not listed here.
    std::function<void(CURL*)> configure;
    // Called once on the engine thread when the transfer has ended, before the future is
    // ready. It may start or cancel transfers; it must not wait for one. A transfer that cannot
    // start at all (no handle, or the engine has ended) ends inside Start(), on its caller's
    // thread: a caller must not hold a lock there that `onDone` takes.
    std::function<void(const TransferResult&)> onDone;
};

class TransferEngine;
namespace detail {
struct EngineCore;
}

// One running or ended transfer. Shared between its starter and the engine.
class Transfer {
  public:
    // Bytes sent (uploads) or received (downloads) so far.
    int64_t BytesDone() const { return m_bytesDone.load(std::memory_order_relaxed); }
    // Total size once known, else -1.
    int64_t BytesTotal() const { return m_bytesTotal.load(std::memory_order_relaxed); }

    // Ends the transfer soon (within one turn of the engine); its result says `cancelled`.
    void Cancel();
    bool CancelRequested() const { return m_cancel.load(); }

    bool Done() const;
    // Waits for the end; the result is the same for every caller.
    const TransferResult& Wait() const;
    // False when the transfer has not ended within the time.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    std::shared_future<TransferResult> Future() const { return m_future; }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

  private:
    friend class TransferEngine;
    friend struct detail::EngineCore;
    Transfer(TransferOptions options, CurlEasy easy, std::weak_ptr<detail::EngineCore> core);

    TransferOptions m_options;
    CurlEasy m_easy;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    std::atomic<int64_t> m_bytesDone{0};
    std::atomic<int64_t> m_bytesTotal{-1};
    std::atomic<bool> m_cancel{false};
    std::promise<TransferResult> m_promise;
    std::shared_future<TransferResult> m_future;
    std::weak_ptr<detail::EngineCore> m_core;  // to wake the engine on Cancel
    bool m_finished = false;                   // engine thread only
};

using TransferHandle = std::shared_ptr<Transfer>;

class TransferEngine {
  public:
    TransferEngine();
    // Cancels every transfer still running (their results say `cancelled`) and joins the thread.
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Hands a transfer to the engine thread and returns at once. `easy`, when given, is a
    // handle the caller has already set up (its own options stay; the engine sets the ones of
    // `options` over them). The result is never null; a transfer that cannot start ends at once
    // with an error code.
    TransferHandle Start(TransferOptions options, CurlEasy easy = nullptr);

    // Transfers currently held by the engine thread (for tests and checks).
    size_t RunningCount() const;

    bool OnEngineThread() const { return std::this_thread::get_id() == m_threadId; }

  private:
    void Loop();

    std::shared_ptr<detail::EngineCore> m_core;
    std::thread m_thread;
    std::thread::id m_threadId;
};

// The process-wide engine, created on first use and ended with the process.
TransferEngine& SharedTransferEngine();

}  // namespace yz
