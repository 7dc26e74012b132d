#pragma once
// Address splitting as the request routine does it; only "http://" is recognised.
#include <string>
#include <string_view>

namespace yz {

std::string UrlHost(std::string_view address, bool keepPort = false);
int UrlPort(std::string_view address);
std::string UrlPath(std::string_view address);

}  // namespace yz
