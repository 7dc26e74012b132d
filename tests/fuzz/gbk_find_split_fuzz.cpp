// The GBK search, split and replace against the boundary rule written out plainly: a match
// only ever begins where a character begins, and the parts of a split put back together with
// their separators give the text again.
#include <cstdint>
#include <string>
#include <vector>

#include "net/text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

std::vector<std::string> ReferenceSplit(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    if (separator.empty()) return {std::string(text)};
    const std::vector<bool> starts = Boundaries(text);
    size_t pieceStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i < pieceStart || !starts[i] || text.compare(i, separator.size(), separator) != 0) {
            continue;
        }
        if (text.size() - i < separator.size()) continue;
        parts.emplace_back(text.substr(pieceStart, i - pieceStart));
        pieceStart = i + separator.size();
    }
    if (pieceStart < text.size()) parts.emplace_back(text.substr(pieceStart));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view with) {
    std::string joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) joined += with;
        joined += parts[k];
    }
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    const uint8_t flags = input.Byte();
    const int start = static_cast<int8_t>(input.Byte());  // below 1 and beyond the end too
    const std::string_view what = input.Short(8);
    const std::string_view separator = input.Short(4);
    const std::string_view text = input.Rest();
    const bool ignoreCase = flags & 1;

    const int found = FindText(text, what, start, ignoreCase);
    FUZZ_CHECK(found == ReferenceFind(text, what, start, ignoreCase));

    const std::vector<std::string> parts = SplitText(text, separator);
    FUZZ_CHECK(parts == ReferenceSplit(text, separator));
    const std::string joined = Join(parts, separator);
    FUZZ_CHECK(text == joined || text == joined + std::string(separator));

    if (!separator.empty()) {
        // Replacing marks exactly the places where the split cuts.
        const std::string marked = ReplaceText(text, separator, "\x01");
        const bool trailing = text.size() > joined.size();
        FUZZ_CHECK(marked == Join(parts, "\x01") + (trailing ? "\x01" : ""));
    }
    return 0;
}
