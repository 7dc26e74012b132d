// The answer's "Set-Cookie" lines and the cookie store. The input is a header block as the
// service may send it; it goes in the way the requests take it: each header line as curl hands
// it over (cut at LF), then the copy of the whole block. One more cookie comes in through the
// browser bridge's door. Whatever came in, the Cookie header never carries a control byte, and
// copying the block again after the lines leaves the same cookies (their order may change: a
// line that removes a cookie which a later line sets again moves it to the end).
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "net/cookie_line.h"
#include "net/cookie_store.h"
#include "net/text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

constexpr const char* kHost = "127.0.0.1";

void CheckStored(const CookieStore& store) {
    FUZZ_CHECK(!HasControlByte(store.HeaderFor(kHost)));
    for (const Cookie& cookie : store.All()) {
        FUZZ_CHECK(!HasControlByte(cookie.name) && !HasControlByte(cookie.value) &&
                   !HasControlByte(cookie.path) && !HasControlByte(cookie.host));
        FUZZ_CHECK(!cookie.path.empty() && cookie.path.front() == '/');
    }
}

std::vector<Cookie> Sorted(std::vector<Cookie> cookies) {
    std::sort(cookies.begin(), cookies.end(), [](const Cookie& a, const Cookie& b) {
        return std::tie(a.host, a.name, a.path, a.value) <
               std::tie(b.host, b.name, b.path, b.value);
    });
    return cookies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    Cookie bridged;
    bridged.host = kHost;
    bridged.name = input.Short(8);
    bridged.value = input.Short(8);
    bridged.path = "/" + std::string(input.Short(4));
    const std::string_view answer = input.Rest();

    // curl's way: one call per line, the line end taken off.
    CookieStore& store = ProcessCookies();
    store.Clear();
    std::string block;
    size_t from = 0;
    while (from < answer.size()) {
        size_t end = answer.find('\n', from);
        if (end == std::string_view::npos) end = answer.size();
        std::string_view line = answer.substr(from, end - from);
        from = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        block.append(line);
        block += "\r\n";
        if (FindText(line, "Set-Cookie:", 1, true) != 1) continue;
        std::string_view value = line.substr(11);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        store.SetFromHeader(kHost, std::string(value));
        CheckStored(store);
    }
    const std::vector<Cookie> fromLines = Sorted(store.All());

    // The copy of the header block stores the same cookies again.
    CopySetCookieLines(block, kHost);
    CheckStored(store);
    FUZZ_CHECK(Sorted(store.All()) == fromLines);

    store.Put(bridged);
    CheckStored(store);
    store.Clear();
    return 0;
}
