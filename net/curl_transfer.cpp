#include "net/curl_transfer.h"

#include <atomic>
#include <chrono>
#include <string_view>

#include "net/cookie_store.h"
#include "net/curl_handles.h"
#include "net/event_pump.h"
#include "net/text.h"
#include "net/transfer_engine.h"
#include "net/web_request.h"

namespace yz {
namespace {

std::atomic<long> g_connectSeconds{60};
std::atomic<long> g_stallSeconds{60};
std::atomic<bool> g_abandoned{false};

constexpr long kPollMilliseconds = 20;
// Enough to tell whether the block fits into the 1024 bytes the caller's buffer holds.
constexpr size_t kHeaderBlockKeep = 1100;

struct Collector {
    TransferOutcome* outcome;
    const std::string* cookieHost;
    bool headerBlockCut = false;
};

size_t OnBody(Collector& collector, const char* data, size_t bytes) {
    std::string& body = collector.outcome->body;
    try {
        if (body.size() + bytes > kMaxBodyBytes) return 0;  // ends the transfer
        body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

bool OnHeader(Collector& collector, std::string_view line) {
    try {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        TransferOutcome& outcome = *collector.outcome;
        if (line.starts_with("HTTP/")) {  // a new answer (after an interim 1xx) starts over
            outcome.headerBlock.clear();
            outcome.headerBlockComplete = false;
            collector.headerBlockCut = false;
        }
        if (outcome.headerBlock.size() < kHeaderBlockKeep) {
            outcome.headerBlock.append(line);
            outcome.headerBlock += "\r\n";
        } else {
            collector.headerBlockCut = true;
        }
        // The block is whole once its closing blank line has come.
        if (line.empty()) outcome.headerBlockComplete = !collector.headerBlockCut;
        constexpr std::string_view kSetCookie = "Set-Cookie:";
        if (FindText(line, kSetCookie, 1, true) == 1) {
            std::string_view value = line.substr(kSetCookie.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            ProcessCookies().SetFromHeader(*collector.cookieHost, std::string(value));
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool IsConnectionFailure(const TransferResult& result) {
    switch (result.code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_FAILED_INIT:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return true;
        case CURLE_OPERATION_TIMEDOUT:
            return result.connectTimeUs == 0;
        default:
            return false;
    }
}

}  // namespace

void SetRequestTimeouts(long connectSeconds, long stallSeconds) {
    g_connectSeconds = connectSeconds;
    g_stallSeconds = stallSeconds;
}

void AbandonRequests(bool abandon) { g_abandoned = abandon; }

TransferOutcome RunTransfer(CurlEasy easy, const std::string& cookieHost) {
    TransferOutcome outcome;
    if (g_abandoned) {
        outcome.connectionFailed = true;
        return outcome;
    }
    // The engine thread fills the collector; this thread reads it only after the end.
    Collector collector{&outcome, &cookieHost, false};
    TransferOptions options;
    options.sink = [&collector](const char* data, size_t bytes) {
        return OnBody(collector, data, bytes);
    };
    options.headerSink = [&collector](std::string_view line) { return OnHeader(collector, line); };
    options.connectTimeoutMs = g_connectSeconds.load() * 1000;
    // A transfer that delivers no byte for the stall time is given up.
    options.stallTimeoutMs = g_stallSeconds.load() * 1000;

    const TransferHandle transfer =
        SharedTransferEngine().Start(std::move(options), std::move(easy));
    for (;;) {
        // A request made on the window thread keeps the windows painted while it waits.
        PumpEvents();
        if (g_abandoned) {
            transfer->Cancel();
            transfer->Wait();  // the collector lives on this stack
            outcome.connectionFailed = true;
            return outcome;
        }
        if (transfer->WaitFor(std::chrono::milliseconds(kPollMilliseconds))) break;
    }
    const TransferResult& result = transfer->Wait();
    outcome.code = result.code;
    outcome.connectionFailed = IsConnectionFailure(result);
    return outcome;
}

}  // namespace yz
