#include "net/literal_chain.h"

namespace yz {
namespace {

constexpr std::string_view kLazyAny = ".*?";

}  // namespace

std::optional<LiteralChain> ParseLiteralChain(std::string_view pattern) {
    LiteralChain chain;
    size_t literalBytes = 0;
    size_t from = 0;
    for (;;) {
        const size_t at = pattern.find(kLazyAny, from);
        const std::string_view piece =
            pattern.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (piece.find_first_of(kRegexMetaCharacters) != std::string_view::npos)
            return std::nullopt;
        chain.pieces.emplace_back(piece);
        literalBytes += piece.size();
        if (at == std::string_view::npos) break;
        from = at + kLazyAny.size();
    }
    // A pattern that can match the empty text follows the engine's rules for empty matches;
    // leave those to the engine.
    if (literalBytes == 0) return std::nullopt;
    return chain;
}

std::vector<std::pair<size_t, size_t>> LiteralChainMatches(std::string_view text,
                                                           const LiteralChain& chain) {
    std::vector<std::pair<size_t, size_t>> matches;
    size_t searchFrom = 0;
    while (searchFrom <= text.size()) {
        const size_t begin = text.find(chain.pieces.front(), searchFrom);
        if (begin == std::string_view::npos) break;
        size_t end = begin + chain.pieces.front().size();
        bool complete = true;
        for (size_t k = 1; k < chain.pieces.size(); ++k) {
            const size_t at = text.find(chain.pieces[k], end);
            if (at == std::string_view::npos) {
                complete = false;
                break;
            }
            end = at + chain.pieces[k].size();
        }
        // When a piece is missing after the earliest chain, every later start would look for it
        // from a later position still: nothing more can match.
        if (!complete) break;
        matches.emplace_back(begin, end);
        // Matches are never empty (the chain has literal bytes), so the scan always advances.
        searchFrom = end;
    }
    return matches;
}

}  // namespace yz
