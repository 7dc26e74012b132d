#pragma once
// Form bodies as the service reads them: name=value pairs joined by "&", values inserted raw
// (never URL-encoded: the service stores what it receives that way).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yz {

using FormField = std::pair<std::string_view, std::string_view>;

std::string ComposeForm(const std::vector<FormField>& fields);

}  // namespace yz
