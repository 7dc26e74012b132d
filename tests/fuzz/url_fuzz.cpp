// UrlHost, UrlPort and UrlPath on any address: the host is the raw host part with only its
// one-byte letters lower-cased (a double-byte character stays what it was), the port is read
// from it, and the path is the address's own tail.
#include <cstdint>
#include <string>

#include "net/text.h"
#include "net/url.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

std::string ReferenceLower(std::string_view text) {
    std::string out(text);
    const std::vector<bool> starts = Boundaries(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (starts[i] && static_cast<uint8_t>(out[i]) < 128) out[i] = FoldAscii(out[i]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);

    const int scheme = ReferenceFind(address, "http://", 1, false);
    const size_t from = scheme == -1 ? 0 : static_cast<size_t>(scheme - 1 + 7);
    std::string_view part;
    if (from < address.size()) {
        const int slash = ReferenceFind(address, "/", static_cast<int>(from + 1), false);
        part = slash == -1 ? address.substr(from) : address.substr(from, slash - 1 - from);
    }
    const std::string hostWithPort = UrlHost(address, true);
    FUZZ_CHECK(hostWithPort == ReferenceLower(part));

    const int colon = ReferenceFind(hostWithPort, ":", 1, false);
    const std::string host = UrlHost(address);
    FUZZ_CHECK(host == (colon == -1 ? hostWithPort : hostWithPort.substr(0, colon - 1)));
    // Lower-casing never changes a byte that is not a one-byte letter.
    FUZZ_CHECK(hostWithPort.size() == part.size());

    const int port = UrlPort(address);
    FUZZ_CHECK(port == (colon == -1 ? 80 : LeadingInteger(hostWithPort.substr(colon))));

    const std::string path = UrlPath(address);
    FUZZ_CHECK(!path.empty() && path.front() == '/');
    FUZZ_CHECK(path == "/" || address.ends_with(path));
    return 0;
}
