/*
 * Runs curl transfers on one background thread around a curl multi handle. Start configures an
 * easy handle from TransferOptions, queues it in the shared EngineCore under its mutex and wakes
 * the loop. Loop moves queued transfers into the multi handle and drives them with
 * curl_multi_perform. When a transfer ends or is cancelled, Loop removes it and calls Finish,
 * which fills a TransferResult, runs onDone and fulfils the transfer's promise. Callers watch the
 * shared future and cancel through an atomic flag that both the callbacks and the loop check.
 */
#include "net/transfer_engine.h"

#include <mutex>
#include <unordered_map>

namespace yz {
namespace detail {

// Transfers hold the core only weakly, so a Cancel after the engine is gone just sets the flag.
struct EngineCore {
    CurlMulti multi;
    std::mutex mutex;
    // Start fills this list on any thread and Loop drains it under mutex, so curl_multi_add_handle
    // is only called on the engine thread.
    std::vector<TransferHandle> pending;  // started, not yet in the multi handle
    // The destructor sets this under mutex. After that, Start refuses new transfers, and Loop
    // cancels everything and exits once it sees the flag.
    bool stopping = false;
    // Stored by the loop thread; RunningCount adds the pending ones to it.
    std::atomic<size_t> running{0};

    // curl_multi_wakeup may be called from other threads; it interrupts curl_multi_poll so that
    // the loop reacts to new work or a cancel without waiting out the poll timeout.
    void Wake() { curl_multi_wakeup(multi.get()); }

    // Hands body bytes to the sink; without a sink the bytes are still counted, then dropped.
    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        size_t taken = bytes;
        if (transfer->m_options.sink) {
            try {
                // e.g. a sink that takes 512 of 1024 bytes makes this return 0, and curl ends the
                // transfer with a write error.
                taken = transfer->m_options.sink(data, bytes);
            } catch (...) {
                taken = 0;
            }
        }
        // Downloaded bytes count only chunks the sink took in full; for uploads OnProgress
        // overwrites this counter.
        if (taken == bytes) transfer->m_bytesDone.fetch_add(static_cast<int64_t>(bytes));
        // Any other count, also CURL_WRITEFUNC_PAUSE from a confused sink, stops the transfer.
        return taken == bytes ? bytes : 0;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        try {
            // Each header line arrives as curl delivers it; false or a throw returns 0, which
            // aborts the transfer.
            return transfer->m_options.headerSink(std::string_view(data, bytes)) ? bytes : 0;
        } catch (...) {
            return 0;
        }
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        // Checking here as well lets a cancel end an upload from inside the read callback, without
        // waiting for the next progress call.
        if (transfer->m_cancel.load()) return CURL_READFUNC_ABORT;
        try {
            const size_t given = transfer->m_options.source(buffer, size * count);
            // A count larger than the buffer curl offered is turned into an abort instead of being
            // passed on.
            if (given != CURL_READFUNC_ABORT && given > size * count) return CURL_READFUNC_ABORT;
            return given;
        } catch (...) {
            return CURL_READFUNC_ABORT;
        }
    }

    // curl calls this periodically; a nonzero return makes curl abort with
    // CURLE_ABORTED_BY_CALLBACK, which is how Cancel reaches a transfer that is already running.
    static int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow) {
        (void)downNow;
        auto* transfer = static_cast<Transfer*>(user);
        if (transfer->m_options.upload) {
            // Upload progress comes from curl's upload counter. The total set from uploadSize
            // stays in place until curl reports a positive total.
            transfer->m_bytesDone.store(upNow, std::memory_order_relaxed);
            if (upTotal > 0) transfer->m_bytesTotal.store(upTotal, std::memory_order_relaxed);
        } else if (downTotal > 0) {
            transfer->m_bytesTotal.store(downTotal, std::memory_order_relaxed);
        }
        return transfer->m_cancel.load() ? 1 : 0;
    }

    // Sets every option of the transfer on its handle, before the handle joins the multi
    // handle. False when curl could not allocate something.
    static bool Configure(Transfer& transfer) {
        CURL* easy = transfer.m_easy.get();
        const TransferOptions& o = transfer.m_options;
        // An empty url sets no URL, leaving whatever the handle already has.
        if (!o.url.empty() && curl_easy_setopt(easy, CURLOPT_URL, o.url.c_str()) != CURLE_OK) {
            return false;
        }
        // Keeps curl from using signals for its timeouts, because it runs on a worker thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // curl writes its detailed message here on failure; Finish prefers it to the generic text
        // for the code.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.m_errorBuffer);
        // Without a sink the body is dropped; curl would otherwise print it.
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
        // Every callback gets the Transfer itself as user data; the running map in Loop keeps it
        // alive while curl can call back.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        if (o.headerSink) {
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        }
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        if (o.upload) {
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, OnRead);
            curl_easy_setopt(easy, CURLOPT_READDATA, &transfer);
            if (o.uploadSize >= 0) {
                curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, o.uploadSize);
                // A known size is the starting total, so progress has a denominator before curl
                // reports one.
                transfer.m_bytesTotal = o.uploadSize;
            }
        }
        if (!o.range.empty()) curl_easy_setopt(easy, CURLOPT_RANGE, o.range.c_str());
        if (o.followRedirects) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        }
        if (!o.userName.empty()) curl_easy_setopt(easy, CURLOPT_USERNAME, o.userName.c_str());
        if (!o.password.empty()) curl_easy_setopt(easy, CURLOPT_PASSWORD, o.password.c_str());
        if (o.asciiText) curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 1L);
        if (o.connectTimeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        }
        if (o.stallTimeoutMs > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // curl takes whole seconds here, so milliseconds round up: 1500 ms gives 2 s, and any
            // positive value gives at least 1 s. The transfer aborts when it runs below 1 byte/s
            // for that long.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, (o.stallTimeoutMs + 999) / 1000);
        }
        if (o.responseTimeoutMs > 0) {
            // Same rounding, applied to waiting for FTP server replies.
            curl_easy_setopt(easy, CURLOPT_FTP_RESPONSE_TIMEOUT,
                             (o.responseTimeoutMs + 999) / 1000);
        }
        if (o.speedLimit > 0) {
            // One limit, in bytes per second, caps both directions.
            curl_easy_setopt(easy, CURLOPT_MAX_RECV_SPEED_LARGE, o.speedLimit);
            curl_easy_setopt(easy, CURLOPT_MAX_SEND_SPEED_LARGE, o.speedLimit);
        }
        if (o.bufferSize > 0) curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, o.bufferSize);
        if (o.uploadBufferSize > 0) {
            curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, o.uploadBufferSize);
        }
        // Runs last, so the caller's hook can override any option set above.
        if (o.configure) o.configure(easy);
        return true;
    }

    // Reports the end: result, `onDone`, then the future. Runs once per transfer.
    static void Finish(Transfer& transfer, CURLcode code) {
        // A second call does nothing, so the promise is set at most once.
        if (transfer.m_finished) return;
        transfer.m_finished = true;
        TransferResult result;
        result.code = code;
        // Reflects the flag at the end, even when the code comes from an unrelated error.
        result.cancelled = transfer.m_cancel.load();
        if (CURL* easy = transfer.m_easy.get()) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &result.connectTimeUs);
            curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &result.bytesUploaded);
            curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &result.bytesDownloaded);
            char* url = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
                result.effectiveUrl = url;
            }
        }
        if (code != CURLE_OK) {
            // e.g. a failed connect reports curl's detailed message if curl wrote one, and
            // otherwise the generic text from curl_easy_strerror.
            result.error = transfer.m_errorBuffer[0] != '\0' ? transfer.m_errorBuffer
                                                             : curl_easy_strerror(code);
        }
        // The final count from curl replaces the last progress value.
        if (transfer.m_options.upload) transfer.m_bytesDone = result.bytesUploaded;
        if (transfer.m_options.onDone) {
            try {
                transfer.m_options.onDone(result);
            } catch (...) {
                // A callback's failure must not take the engine thread down.
            }
        }
        // Set after onDone returns, so anyone waiting on the future sees the callback's effects.
        transfer.m_promise.set_value(std::move(result));
    }
};

}  // namespace detail

using detail::EngineCore;

// The shared future exists before the transfer can be finished, so Done, Wait and WaitFor may be
// called from several threads.
Transfer::Transfer(TransferOptions options, CurlEasy easy, std::weak_ptr<EngineCore> core)
    : m_options(std::move(options)),
      m_easy(std::move(easy)),
      m_future(m_promise.get_future().share()),
      m_core(std::move(core)) {}

Transfer::~Transfer() = default;

// Only sets the flag and wakes the loop. The transfer ends when the loop, the read callback or the
// progress callback sees the flag.
void Transfer::Cancel() {
    m_cancel = true;
    if (const auto core = m_core.lock()) core->Wake();
}

bool Transfer::Done() const {
    // A zero wait checks readiness without blocking.
    return m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until Finish has set the result; the reference points into the shared state the future
// holds.
const TransferResult& Transfer::Wait() const { return m_future.get(); }

bool Transfer::WaitFor(std::chrono::milliseconds timeout) const {
    return m_future.wait_for(timeout) == std::future_status::ready;
}

// Global init comes before the multi handle, and the thread starts last, so Loop sees a fully
// built core. If curl_multi_init fails, Loop returns at once and Start finishes every transfer
// with CURLE_FAILED_INIT.
TransferEngine::TransferEngine() : m_core(std::make_shared<EngineCore>()) {
    EnsureCurlGlobalInit();
    m_core->multi.reset(curl_multi_init());
    m_thread = std::thread([this] { Loop(); });
    m_threadId = m_thread.get_id();
}

TransferEngine::~TransferEngine() {
    {
        // Set under the mutex, so each Start either queues before this point and Loop finishes the
        // transfer, or sees the flag and finishes the transfer itself.
        std::lock_guard lock(m_core->mutex);
        m_core->stopping = true;
    }
    // Without a multi handle the loop has already returned, so the join does not block.
    if (m_core->multi) m_core->Wake();
    if (m_thread.joinable()) m_thread.join();
}

TransferHandle TransferEngine::Start(TransferOptions options, CurlEasy easy) {
    if (!easy) easy = NewCurlEasy();
    TransferHandle transfer(new Transfer(std::move(options), std::move(easy), m_core));
    if (!transfer->m_easy || !m_core->multi) {
        // Setup failures are reported at once: the returned transfer is already done.
        EngineCore::Finish(*transfer, CURLE_FAILED_INIT);
        return transfer;
    }
    if (!EngineCore::Configure(*transfer)) {
        EngineCore::Finish(*transfer, CURLE_OUT_OF_MEMORY);
        return transfer;
    }
    bool queued = false;
    {
        std::lock_guard lock(m_core->mutex);
        if (!m_core->stopping) {
            m_core->pending.push_back(transfer);
            queued = true;
        }
    }
    if (queued) {
        m_core->Wake();
    } else {
        // Marked cancelled, so its result says cancelled as well as aborted.
        transfer->m_cancel = true;  // the engine is ending
        EngineCore::Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
    }
    return transfer;
}

size_t TransferEngine::RunningCount() const {
    std::lock_guard lock(m_core->mutex);
    return m_core->running + m_core->pending.size();
}

// Each pass takes the pending transfers under the lock. It finishes the cancelled ones or adds the
// rest, removes cancelled running ones, performs, and reaps completed ones. It then polls for up
// to 1 s unless new work or a stop arrived meanwhile.
void TransferEngine::Loop() {
    EngineCore& core = *m_core;
    if (!core.multi) return;
    // Keyed by easy handle, so curl's done messages find their Transfer; the stored handles keep
    // each Transfer alive while curl uses it.
    std::unordered_map<CURL*, TransferHandle> running;
    const auto remove = [&](std::unordered_map<CURL*, TransferHandle>::iterator at, CURLcode code) {
        TransferHandle transfer = at->second;
        running.erase(at);
        // Taken out of the multi handle before Finish reads its info and reports the result.
        curl_multi_remove_handle(core.multi.get(), transfer->m_easy.get());
        EngineCore::Finish(*transfer, code);
    };
    for (;;) {
        std::vector<TransferHandle> added;
        bool stopping = false;
        {
            std::lock_guard lock(core.mutex);
            added.swap(core.pending);
            stopping = core.stopping;
            // Includes the transfers just taken from pending, so RunningCount does not miss them
            // while they move between lists.
            core.running = running.size() + added.size();
        }
        for (TransferHandle& transfer : added) {
            // Once stopping, new arrivals are finished as cancelled instead of being added.
            if (stopping) transfer->m_cancel = true;
            if (transfer->m_cancel) {
                EngineCore::Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
            } else if (curl_multi_add_handle(core.multi.get(), transfer->m_easy.get()) !=
                       CURLM_OK) {
                EngineCore::Finish(*transfer, CURLE_FAILED_INIT);
            } else {
                running.emplace(transfer->m_easy.get(), std::move(transfer));
            }
        }
        for (auto at = running.begin(); at != running.end();) {
            if (stopping) at->second->m_cancel = true;
            if (at->second->m_cancel) {
                // The next iterator is taken before remove erases the current entry.
                const auto next = std::next(at);
                remove(at, CURLE_ABORTED_BY_CALLBACK);
                at = next;
            } else {
                ++at;
            }
        }
        // Every transfer has been finished by this point, so the loop can end.
        if (stopping) break;
        {
            std::lock_guard lock(core.mutex);
            core.running = running.size();
        }

        int stillRunning = 0;
        // The return value and stillRunning are not used; completed transfers are found through
        // the info messages below.
        curl_multi_perform(core.multi.get(), &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(core.multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message goes with the removal of its handle: copy it first.
            CURL* const easy = message->easy_handle;
            const CURLcode code = message->data.result;
            const auto at = running.find(easy);
            // Handles the map does not know are skipped.
            if (at != running.end()) remove(at, code);
        }
        {
            std::lock_guard lock(core.mutex);
            core.running = running.size();
            // Skips the poll, so new transfers and a stop request are handled without waiting.
            if (!core.pending.empty() || core.stopping) continue;
        }
        // Woken early by Start, Cancel and the engine's end.
        curl_multi_poll(core.multi.get(), nullptr, 0, 1000, nullptr);
    }
    // Starts that raced with the end are finished too, so that nobody waits for them.
    std::vector<TransferHandle> late;
    {
        std::lock_guard lock(core.mutex);
        late.swap(core.pending);
        core.running = 0;
    }
    for (TransferHandle& transfer : late) {
        transfer->m_cancel = true;
        EngineCore::Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
    }
}

// True for codes where the connection failed during the transfer: timeout, send or receive error,
// partial data, empty reply. Others, such as CURLE_COULDNT_CONNECT, give false.
bool ConnectionBrokeOff(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:  // also an FTP server's "426" after a broken data connection
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

TransferEngine& SharedTransferEngine() {
    // A function-local static, built on the first call with thread-safe initialization and
    // destroyed at program exit, when its destructor stops and joins the engine thread.
    static TransferEngine engine;
    return engine;
}

}  // namespace yz
