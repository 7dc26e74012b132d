#pragma once
// The service's terms of use shown in RegisterWindow's 编辑框4 (UTF-8, lines joined by CR LF).
#include <string>

namespace yz {

const std::string& TermsOfUse();

}  // namespace yz
