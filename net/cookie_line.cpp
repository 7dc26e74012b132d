#include "net/cookie_line.h"

#include "net/cookie_store.h"
#include "net/event_pump.h"
#include "net/text.h"

namespace yz {
namespace {

constexpr std::string_view kSetCookie = "Set-Cookie:";

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

CookieLine SplitCookieLine(std::string_view headerValue) {
    // The "=" of an attribute ("abc; path=/") does not make "abc; path" a name.
    const size_t semicolon = headerValue.find(';');
    const size_t equals = headerValue.substr(0, semicolon).find('=');
    if (equals == std::string_view::npos) return {"", std::string(headerValue)};
    return {std::string(headerValue.substr(0, equals)),
            std::string(headerValue.substr(equals + 1))};
}

void CopySetCookieLines(std::string_view headerBlock, const std::string& host) {
    if (FindText(headerBlock, kSetCookie, 1, true) == -1) return;
    const std::string address = "http://" + host;
    size_t from = 0;
    while (from < headerBlock.size()) {
        size_t end = headerBlock.find("\r\n", from);
        if (end == std::string_view::npos) end = headerBlock.size();
        const std::string_view line = headerBlock.substr(from, end - from);
        from = end + 2;
        // Only a line that is a Set-Cookie header counts: a value elsewhere that merely
        // mentions the name must not become a cookie.
        if (FindText(line, kSetCookie, 1, true) != 1) continue;
        const CookieLine cookie = SplitCookieLine(TrimLeft(line.substr(kSetCookie.size())));
        ProcessCookies().Set(address, cookie.name, cookie.data);
        PumpEvents();
    }
}

}  // namespace yz
