#pragma once
// The pieces of an upload address "ftp://host[:port]/folder/name", the address curl is given
// for it, and the transfer type a file goes with.
#include <optional>
#include <string>
#include <string_view>

namespace yz {

struct FtpTarget {
    std::string host;  // as written, without brackets for an IPv6 literal
    int port = 21;
    std::string folder;  // from the first "/" after the host up to and including the last "/"
    std::string name;    // after the last "/", its bytes as they stand
};

// Nothing for an address that is not "ftp://" + host + a path ending in a file name.
std::optional<FtpTarget> ParseFtpAddress(std::string_view address);

// "ftp://host:port" + folder + name with every byte except unreserved characters and the
// folder's "/" percent-encoded, so that curl sends the name's bytes exactly as they are (GBK
// bytes, blanks, ";" and "%" included).
std::string FtpUrl(const FtpTarget& target);

// Whether a file goes as binary ("TYPE I"): type 1 binary, 2 ASCII, 3 binary when the name's
// text from its last "." on occurs anywhere in `binaryTypes` (plain, case-sensitive) and ASCII
// otherwise, also for a name without a ".". Any other type counts as binary, which never
// changes a byte.
bool SendsAsBinary(int transferType, std::string_view name, std::string_view binaryTypes);

}  // namespace yz
