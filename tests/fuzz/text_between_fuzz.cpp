// TextBetween with both markers taken from the input: the result is the one the marker rules
// give, worked out again with the plain reference search.
#include <cstdint>
#include <string>

#include "net/text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

std::string ReferenceBetween(std::string_view text, std::string_view start, std::string_view end) {
    const int64_t s = ReferenceFind(text, start, 1, false);
    const int64_t a = s + static_cast<int64_t>(start.size());
    if (a < 1 || a > static_cast<int64_t>(text.size())) return {};
    const int64_t e = ReferenceFind(text, end, static_cast<int>(a), false);
    if (e - a <= 0) return {};
    return std::string(text.substr(a - 1, e - a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    const std::string_view start = input.Short(24);
    const std::string_view end = input.Short(24);
    const std::string_view text = input.Rest();

    const std::string between = TextBetween(text, start, end);
    FUZZ_CHECK(between == ReferenceBetween(text, start, end));
    FUZZ_CHECK(between.empty() || text.find(between) != std::string_view::npos);
    return 0;
}
