#pragma once
// Small pure readers of what an HTTP answer says about a download: the byte range it carries,
// the file name it proposes, the name an address ends in, and the names tried on a clash.
// They take any bytes a server may send.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yz {

struct ContentRange {
    int64_t first = -1;  // -1 for "*" (an unsatisfied range)
    int64_t last = -1;
    int64_t total = -1;  // -1 for "*" (unknown length)
};

// "bytes 0-99/1000", "bytes 0-99/*" or "bytes */1000"; nothing for anything else, for a range
// whose end lies before its start or outside the total, and for numbers beyond 63 bits.
std::optional<ContentRange> ParseContentRange(std::string_view value);

// The file name of a Content-Disposition value: filename*= (RFC 5987, percent-decoded to its
// bytes) before filename= (quoted or plain). Folders in it are dropped; nothing when no usable
// name is left.
std::optional<std::string> FileNameFromContentDisposition(std::string_view value);

// The last part of an address's path, its bytes as they stand, without query or fragment;
// empty when the path ends in "/" or there is none.
std::string FileNameFromAddress(std::string_view address);

// A name that is safe as one file name: no folder separators or zero bytes, not "." or "..",
// not empty ("download" then).
std::string SafeFileName(std::string_view name);

// "name(k).ext" for "name.ext", "name(k)" for a name without extension.
std::string NumberedFileName(std::string_view name, int k);

// The value of a header line "Name: value\r\n" when its name is `name` (any case).
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name);

}  // namespace yz
