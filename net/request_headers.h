#pragma once
// The pieces of a request that do not need the network: the completed header text, the
// request target as it goes on the wire, and the header lines handed to curl.
#include <string>
#include <string_view>
#include <vector>

namespace yz {

inline constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// The caller's header text completed with Accept, Referer (the full address, with CR, LF and
// zero bytes escaped so that it stays one line) and
// Accept-Language when missing, and for a POST with a body with Content-Type (when missing)
// and Content-Length. A Content-Length of the caller is replaced by the real one.
std::string CompleteRequestHeaders(std::string_view headers, std::string_view address,
                                   bool postWithBody, size_t bodyLength);

// Header lines of a CRLF-separated header text, without their line ends; empty lines dropped.
std::vector<std::string> HeaderLines(std::string_view headers);

// Blanks, control bytes and DEL percent-encoded, as they must appear on the wire; every other
// byte (bytes of 128 and more included) stays as it is.
std::string EscapeForWire(std::string_view target);

// True when the header text has a line of that name (case-insensitive, "Name:" at its start).
bool HasHeader(std::string_view headers, std::string_view name);

}  // namespace yz
