#pragma once
// Runs one prepared curl request to its end while the window thread keeps pumping events, and
// collects the body, the raw header block and the cookies the answer sets.
#include <curl/curl.h>

#include <string>

namespace yz {

struct TransferOutcome {
    std::string body;         // the bytes read, also when the transfer broke off
    std::string headerBlock;  // status line and header lines of the last answer, CRLF each,
                              // with the closing blank line; at most a little over 1024 bytes
    bool headerBlockComplete = false;  // false when it was cut short or never ended
    CURLcode code = CURLE_FAILED_INIT;
    // True when no connection could be made (address, name lookup, connect, connect timeout).
    bool connectionFailed = false;
};

// Sets the write and header callbacks, the timeouts and the no-signal option on `easy`, runs
// it and stores every "Set-Cookie" header of the answers in the process-wide cookie store
// under `cookieHost`.
TransferOutcome RunTransfer(CURL* easy, const std::string& cookieHost);

// Answers larger than this are cut off there, so that no server can exhaust the memory.
inline constexpr size_t kMaxBodyBytes = size_t{256} << 20;

}  // namespace yz
