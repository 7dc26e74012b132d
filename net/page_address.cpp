/*
 * Splits an address at the first "/", "?" or "#" after "://": what comes before it is the origin,
 * and what follows, minus any fragment, is the target, with a leading "/" added when missing.
 */
#include "net/page_address.h"

namespace yz {

std::optional<PageAddress> SplitPageAddress(std::string_view address) {
    const size_t scheme = address.find("://");
    // A position of 0 rejects "://host", which has no scheme name.
    if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
    const size_t authorityEnd = address.find_first_of("/?#", scheme + 3);
    PageAddress split;
    split.origin = std::string(address.substr(0, authorityEnd));
    if (authorityEnd == std::string_view::npos) {
        split.target = "/";
        return split;
    }
    std::string_view rest = address.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));  // a fragment never goes to the server
    split.target =
        rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    return split;
}

}  // namespace yz
