#pragma once
// Splitting a full address for the page read: the origin curl connects to, and the request
// target that goes on the wire byte for byte.
#include <optional>
#include <string>
#include <string_view>

namespace yz {

struct PageAddress {
    std::string origin;  // "scheme://authority", as given
    std::string target;  // path and query, "/" when there is none; the fragment is dropped
};

// Nothing when the address has no "scheme://".
std::optional<PageAddress> SplitPageAddress(std::string_view address);

}  // namespace yz
