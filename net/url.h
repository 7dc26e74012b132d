#pragma once
// Address splitting as the request routine does it; only "http://" is recognised.
#include <string>
#include <string_view>

namespace yz {

std::string UrlHost(std::string_view address, bool keepPort = false);
int UrlPort(std::string_view address);
std::string UrlPath(std::string_view address);

// Percent-encodes every byte that is not an unreserved character (A-Z a-z 0-9 - . _ ~), keeping
// "/" when asked: a name's bytes then pass through any URL or header unchanged.
std::string PercentEncodeBytes(std::string_view bytes, bool keepSlash = false);

}  // namespace yz
