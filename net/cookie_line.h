#pragma once
// Reading "Set-Cookie" lines into the cookie store, shared by the request routine's copy of
// the answer's header block and by the store's own parsing of each header.
#include <string>
#include <string_view>

namespace yz {

struct CookieLine {
    std::string name;  // empty for a cookie without "="
    std::string data;  // the value with all its attributes
};

// Splits the value of one "Set-Cookie" header at the first "=" of its name=value part. Without
// "=" there the name is empty and the whole text is the data.
CookieLine SplitCookieLine(std::string_view headerValue);

// Stores every "Set-Cookie" line of a raw header block (CRLF-separated) under
// "http://" + host, pumping window events after each line.
void CopySetCookieLines(std::string_view headerBlock, const std::string& host);

}  // namespace yz
