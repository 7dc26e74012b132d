// The folder and file rows: the direct scan for literal ".*?" chains must find exactly what
// Boost.Regex finds on the same page (any difference is a finding), and the row extraction on
// top of it keeps its shape.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "browser/file_rows.h"
#include "browser/folder_rows.h"
#include "net/encoding.h"
#include "net/literal_chain.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/regex_reference.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

using Spans = std::vector<std::pair<size_t, size_t>>;

// Pages beyond this size are still scanned, but the engine is not asked: on a hostile page it
// needs time proportional to starts x length, which is the reason the direct scan exists.
constexpr size_t kEngineLimit = 16384;

// A chain pattern made of input bytes: metacharacters become blanks so that most inputs give a
// chain; the raw bytes go in as well, for the parser to accept or refuse.
std::string PatternFromInput(InputReader& input, bool raw) {
    if (raw) return std::string(input.Short(40));
    const int pieces = input.Byte() % 4 + 1;
    std::string pattern;
    for (int k = 0; k < pieces; ++k) {
        if (k > 0) pattern += ".*?";
        for (char c : input.Short(10)) {
            pattern +=
                std::string_view("\\^$.|?*+()[]{}").find(c) == std::string_view::npos ? c : ' ';
        }
    }
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kFilePattern = DefaultFileRowPattern();
    static const std::string kAccountPattern =
        Gbk("<div style=\"margin-top:5px;\">.*?&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;.*?&nbsp;.*?</div>");

    InputReader input(data, size);
    const uint8_t mode = input.Byte() % 5;
    std::string pattern;
    switch (mode) {
        case 0:
            pattern = kFolderRowPattern;
            break;
        case 1:
            pattern = kFilePattern;
            break;
        case 2:
            pattern = kAccountPattern;
            break;
        default:
            pattern = PatternFromInput(input, mode == 4);
            break;
    }
    const std::string page(input.Rest());

    const std::optional<LiteralChain> chain = ParseLiteralChain(pattern);
    if (mode < 3) FUZZ_CHECK(chain.has_value());
    if (chain) {
        const Spans scanned = LiteralChainMatches(page, *chain);
        size_t previousEnd = 0;
        for (const auto& [begin, end] : scanned) {
            FUZZ_CHECK(begin >= previousEnd && begin < end && end <= page.size());
            previousEnd = end;
        }
        if (page.size() <= kEngineLimit) {
            if (const auto engine = EngineMatches(page, pattern)) FUZZ_CHECK(scanned == *engine);
        }
    }

    // Every match is one row; a folder name never keeps markup before it.
    const auto folders = ExtractFolderRows(page, kFolderRowPattern);
    FUZZ_CHECK(folders.size() ==
               LiteralChainMatches(page, *ParseLiteralChain(kFolderRowPattern)).size());
    for (const auto& row : folders) FUZZ_CHECK(row.text.find('>') == std::string::npos);
    const auto files = ExtractFileRows(page, kFilePattern);
    FUZZ_CHECK(files.size() == LiteralChainMatches(page, *ParseLiteralChain(kFilePattern)).size());
    PageCount(page);
    return 0;
}
