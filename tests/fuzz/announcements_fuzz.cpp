// Cleaning the announcement list. The input is a page; the six patterns' direct scans must give
// what Boost.Regex gives with the same six patterns in the same order, on any page small enough
// for the engine (when the engine gives up, only the properties below are checked). Whatever the
// page, cleaning never throws, never makes the text longer, and leaves no "<" with a ">" after
// it: the fifth pattern removes every such pair, so no comment, script block, style block or tag
// is left, and the entity pass after it only removes bytes. Entities may be left, though: taking
// one out can join an "&" and a ";" into a new one ("&aaaa&bbbb;c;" gives "&aaaac;"), so
// cleaning twice is the same as taking the entities out once more, and no more than that.
//
// An input that starts with byte 0xFE or 0xFF tries the class under the six patterns with a
// pattern of its own (0xFE: chains and bounded gaps built from the input, 0xFF: raw bytes): a
// pattern the class scans directly must give the engine's result too.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "account/announcement_cleaning.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/regex_reference.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

// Larger pages are still cleaned and checked, but the engine is not asked: the lazy gaps cost it
// time proportional to starts x length on a page where a closing piece never comes.
constexpr size_t kEngineLimit = 2048;

constexpr std::string_view kMeta = "\\^$.|?*+()[]{}";

// Input bytes as a literal piece: metacharacters become blanks, and a "\" escapes the byte after
// it as it stands, so that escapes of every kind reach the class.
std::string Piece(InputReader& input) {
    std::string piece;
    const std::string_view bytes = input.Short(8);
    for (size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\\' && k + 1 < bytes.size()) {
            piece += c;
            piece += bytes[++k];
        } else {
            piece += kMeta.find(c) == std::string_view::npos ? c : ' ';
        }
    }
    return piece;
}

// One to three alternatives of one to three pieces, joined by ".*?" or by ".{m,n}" gaps.
std::string PatternFromInput(InputReader& input) {
    const uint8_t shape = input.Byte();
    const int alternatives = shape % 3 + 1;
    const bool bounded = (shape & 0x10) != 0;
    std::string pattern;
    for (int a = 0; a < alternatives; ++a) {
        if (a > 0) pattern += '|';
        const int pieces = input.Byte() % 3 + 1;
        for (int k = 0; k < pieces; ++k) {
            if (k > 0) {
                if (bounded) {
                    const uint8_t counts = input.Byte();
                    const int low = counts % 4;
                    const int high = low + (counts >> 4) % 5;
                    pattern += ".{" + std::to_string(low) + "," + std::to_string(high) + "}";
                } else {
                    pattern += ".*?";
                }
            }
            pattern += Piece(input);
        }
    }
    return pattern;
}

// No "<" with a ">" anywhere after it.
bool NoTagLeft(const std::string& text) {
    const size_t open = text.find('<');
    return open == std::string::npos || text.find('>', open) == std::string::npos;
}

std::optional<std::string> EngineClean(std::string text) {
    for (const char* pattern : kAnnouncementPatterns) {
        auto cleaned = EngineRemoveAll(text, pattern);
        if (!cleaned) return std::nullopt;
        text = std::move(*cleaned);
    }
    return text;
}

void CheckPattern(const std::string& pattern, const std::string& text) {
    std::string removed;
    bool direct = false;
    try {
        const CleaningPattern compiled(pattern);
        removed = compiled.RemoveAll(text);
        direct = compiled.Direct();
    } catch (const std::exception&) {
        FUZZ_CHECK(!"a pattern or a text made the class throw");
    }
    FUZZ_CHECK(removed.size() <= text.size());
    if (!direct || text.size() > kEngineLimit) return;
    if (const auto engine = EngineRemoveAll(text, pattern)) FUZZ_CHECK(removed == *engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] >= 0xFE) {
        InputReader input(data + 1, size - 1);
        const std::string pattern =
            data[0] == 0xFE ? PatternFromInput(input) : std::string(input.Short(40));
        CheckPattern(pattern, std::string(input.Rest()));
        return 0;
    }

    static const CleaningPattern kEntities(kAnnouncementPatterns[5]);
    const std::string page(reinterpret_cast<const char*>(data), size);
    std::string cleaned;
    std::string again;
    try {
        cleaned = CleanAnnouncementText(page);
        again = CleanAnnouncementText(cleaned);
    } catch (const std::exception&) {
        FUZZ_CHECK(!"cleaning threw");
    }
    FUZZ_CHECK(cleaned.size() <= page.size());
    FUZZ_CHECK(NoTagLeft(cleaned));
    FUZZ_CHECK(again == kEntities.RemoveAll(cleaned));

    if (page.size() <= kEngineLimit) {
        if (const auto engine = EngineClean(page)) {
            FUZZ_CHECK(cleaned == *engine);
            // Cleaning the result changes it exactly when the engine still finds an entity in it.
            if (const auto entitiesOut = EngineRemoveAll(cleaned, kAnnouncementPatterns[5])) {
                FUZZ_CHECK(again == *entitiesOut);
            }
        }
    }
    return 0;
}
