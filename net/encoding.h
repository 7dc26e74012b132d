#pragma once
// GBK <-> UTF-8 through iconv. Invalid input never crashes or loops: every byte that does not
// start a valid character in the source encoding comes out as "?" and conversion goes on with
// the next byte. A character cut off at the end of the input gives one "?", and so does a valid
// UTF-8 character that GBK cannot represent (an emoji, say).
#include <string>
#include <string_view>

namespace yz {

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// A UTF-8 literal of the source code as GBK bytes (patterns, markers and fixed texts with
// Chinese characters that are compared with or sent as GBK).
inline std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

}  // namespace yz
