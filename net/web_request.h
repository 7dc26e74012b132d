#pragma once
// The one routine for form posts and parameterised GETs, and the plain page read. Both use the
// process-wide cookie store. Answers are raw bytes; the service's HTTP status is never looked at.
#include <string>

namespace yz {

// Body bytes of the answer. On failure (no connection, unknown method, ...) 255 zero bytes,
// which read as the empty text. `responseHeaders`, when given, receives the raw header block
// (status line and header lines, each ending in "\r\n") if it fits into 1024 bytes, else 1024
// blanks.
std::string WebRequest(const std::string& address, const std::string& method = "",
                       const std::string& proxy = "", const std::string& headers = "",
                       const std::string& body = "", std::string* responseHeaders = nullptr);

// The same, taken as text: the bytes up to the first zero byte.
std::string WebRequestText(const std::string& address, const std::string& method = "",
                           const std::string& proxy = "", const std::string& headers = "",
                           const std::string& body = "", std::string* responseHeaders = nullptr);

// A fresh GET of a whole page ("HTTP/1.0", "Accept: */*", no cache); the body bytes, empty on
// failure.
std::string ReadPage(const std::string& address);

// Timeouts in seconds (connect, and a transfer that delivers no byte for this long). Defaults
// are 60 and 60; tests shorten them.
void SetRequestTimeouts(long connectSeconds, long stallSeconds);

// For the end of the program, once its last request has gone: every request still waiting for
// its answer, and every later one, ends at once as a failed request, so that nothing keeps a
// closed program alive until a timeout. `false` lets requests run again (tests).
void AbandonRequests(bool abandon = true);

}  // namespace yz
