#pragma once
// The MD5 of bytes as 32 lowercase hex digits, by Qt's digest: an answer the tests compute
// without the client's or the service's own MD5 code.
#include <string>

namespace yz::test {

std::string Md5Hex(const std::string& bytes);

}  // namespace yz::test
