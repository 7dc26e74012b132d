#pragma once
// Runs one prepared curl request to its end on the transfer engine while the calling thread
// keeps pumping window events, and collects the body, the raw header block and the cookies the
// answer sets.
#include <curl/curl.h>

#include <string>

#include "net/curl_handles.h"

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

// Sets the write and header callbacks and the timeouts on `easy`, runs it and stores every
// "Set-Cookie" header of the answers in the process-wide cookie store under `cookieHost`.
// Whatever `easy` points to (header lists, URL handle, body) must stay valid until the call
// returns; the handle itself is released by the engine.
TransferOutcome RunTransfer(CurlEasy easy, const std::string& cookieHost);

// Answers larger than this are cut off there, so that no server can exhaust the memory.
inline constexpr size_t kMaxBodyBytes = size_t{256} << 20;

}  // namespace yz
