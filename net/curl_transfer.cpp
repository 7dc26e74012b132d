#include "net/curl_transfer.h"

#include <atomic>
#include <string_view>

#include "net/cookie_store.h"
#include "net/curl_handles.h"
#include "net/event_pump.h"
#include "net/text.h"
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

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* collector = static_cast<Collector*>(user);
    const size_t bytes = size * count;
    std::string& body = collector->outcome->body;
    try {
        if (body.size() + bytes > kMaxBodyBytes) return 0;  // ends the transfer
        body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* collector = static_cast<Collector*>(user);
    const size_t bytes = size * count;
    try {
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        TransferOutcome& outcome = *collector->outcome;
        if (line.starts_with("HTTP/")) {  // a new answer (after an interim 1xx) starts over
            outcome.headerBlock.clear();
            outcome.headerBlockComplete = false;
            collector->headerBlockCut = false;
        }
        if (outcome.headerBlock.size() < kHeaderBlockKeep) {
            outcome.headerBlock.append(line);
            outcome.headerBlock += "\r\n";
        } else {
            collector->headerBlockCut = true;
        }
        // The block is whole once its closing blank line has come.
        if (line.empty()) outcome.headerBlockComplete = !collector->headerBlockCut;
        constexpr std::string_view kSetCookie = "Set-Cookie:";
        if (FindText(line, kSetCookie, 1, true) == 1) {
            std::string_view value = line.substr(kSetCookie.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            ProcessCookies().SetFromHeader(*collector->cookieHost, std::string(value));
        }
    } catch (...) {
        return 0;
    }
    return bytes;
}

bool IsConnectionFailure(CURL* easy, CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_FAILED_INIT:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return true;
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connectTime = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            return connectTime == 0;
        }
        default:
            return false;
    }
}

// Keeps the easy handle in the multi handle for the scope, and takes it out before either goes.
class MultiMembership {
  public:
    MultiMembership(CURLM* multi, CURL* easy)
        : m_multi(multi), m_easy(easy), m_added(curl_multi_add_handle(multi, easy) == CURLM_OK) {}
    ~MultiMembership() {
        if (m_added) curl_multi_remove_handle(m_multi, m_easy);
    }
    MultiMembership(const MultiMembership&) = delete;
    MultiMembership& operator=(const MultiMembership&) = delete;
    bool Added() const { return m_added; }

  private:
    CURLM* m_multi;
    CURL* m_easy;
    bool m_added;
};

}  // namespace

void SetRequestTimeouts(long connectSeconds, long stallSeconds) {
    g_connectSeconds = connectSeconds;
    g_stallSeconds = stallSeconds;
}

void AbandonRequests(bool abandon) { g_abandoned = abandon; }

TransferOutcome RunTransfer(CURL* easy, const std::string& cookieHost) {
    TransferOutcome outcome;
    if (g_abandoned) {
        outcome.connectionFailed = true;
        return outcome;
    }
    Collector collector{&outcome, &cookieHost, false};
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &collector);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &collector);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, g_connectSeconds.load());
    // A transfer that delivers no byte for the stall time is given up.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, g_stallSeconds.load());

    const CurlMulti multi(curl_multi_init());
    if (!multi) return outcome;
    const MultiMembership membership(multi.get(), easy);
    if (!membership.Added()) return outcome;

    int running = 1;
    while (running > 0) {
        if (g_abandoned) {
            outcome.connectionFailed = true;
            return outcome;
        }
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running == 0) break;
        // A request made on the window thread keeps the windows painted while it waits.
        PumpEvents();
        if (curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
            break;
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            outcome.code = message->data.result;
        }
    }
    outcome.connectionFailed = IsConnectionFailure(easy, outcome.code);
    return outcome;
}

}  // namespace yz
