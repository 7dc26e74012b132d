#pragma once
// The direct scan for patterns made only of literal pieces joined by ".*?" (with "." matching
// everything). Such a pattern matches, for a start, the first piece followed by the earliest
// occurrence of each next piece; a backtracking engine finds the same text but may need time
// proportional to (starts x page length) on a page where the last piece never comes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yz {

struct LiteralChain {
    std::vector<std::string> pieces;  // may contain empty pieces (leading or trailing ".*?")
};

// Characters that mean something to the engine outside a character class.
inline constexpr std::string_view kRegexMetaCharacters = "\\^$.|?*+()[]{}";

// The chain of a pattern, or nothing when the pattern is anything else (a metacharacter in a
// piece) or could match the empty text (all pieces empty).
std::optional<LiteralChain> ParseLiteralChain(std::string_view pattern);

// Byte offsets [begin, end) of every match, left to right, without overlap.
std::vector<std::pair<size_t, size_t>> LiteralChainMatches(std::string_view text,
                                                           const LiteralChain& chain);

}  // namespace yz
