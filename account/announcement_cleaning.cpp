#include "account/announcement_cleaning.h"

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "net/literal_chain.h"
#include "net/regex_scan.h"

namespace yz {

const std::array<const char*, 6> kAnnouncementPatterns = {
    "<!DOCTYPE.*?>",           "<!--.*?-->", "<script.*?>.*?<\\/script>",
    "<style.*?>.*?<\\/style>", "<.*?>",      "&.{1,5};|&#.{1,5};",
};

namespace {

// "\x" for one of the punctuation characters below stands for x itself ("\/" is a plain "/").
// Letters and digits after "\" are classes or escapes of the engine, and so are some punctuation
// characters ("\<" and "\>" are word boundaries, "\`" and "\'" the ends of the text), so only
// these are taken as literals. Nothing when the pattern holds another escape or ends in a lone
// "\".
constexpr std::string_view kLiteralEscapes = "/-!\"#%&,:;=@~";

std::optional<std::string> WithoutPunctuationEscapes(std::string_view pattern) {
    std::string out;
    for (size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] != '\\') {
            out += pattern[k];
            continue;
        }
        if (k + 1 >= pattern.size()) return std::nullopt;
        // An escaped metacharacter is a literal too, but one the chain parser cannot tell from the
        // operator: the engine takes those.
        const char next = pattern[k + 1];
        if (kLiteralEscapes.find(next) == std::string_view::npos) return std::nullopt;
        out += next;
        ++k;
    }
    return out;
}

// One alternative: literal pieces with a bounded greedy gap ".{min,max}" between each two.
struct BoundedAlternative {
    std::vector<std::string> pieces;
    std::vector<std::pair<size_t, size_t>> gaps;  // pieces.size() - 1 of them
};

// Literal text with punctuation escapes resolved, or nothing when it holds an operator.
std::optional<std::string> LiteralPiece(std::string_view text) {
    const auto plain = WithoutPunctuationEscapes(text);
    if (!plain) return std::nullopt;
    // Any operator left unescaped in the original makes it something else than a literal.
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\') {
            ++k;
            continue;
        }
        if (kRegexMetaCharacters.find(text[k]) != std::string_view::npos) return std::nullopt;
    }
    return plain;
}

bool ParseCount(std::string_view text, size_t& value) {
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

// Alternatives split at "|" (no groups, no classes), each piece ".{m,n}" piece ...; the number
// of gap lengths tried at one place is kept small so that a match stays constant work.
std::optional<std::vector<BoundedAlternative>> ParseBoundedAlternatives(std::string_view pattern) {
    if (pattern.find_first_of("()[]") != std::string_view::npos) return std::nullopt;
    std::vector<BoundedAlternative> alternatives;
    size_t from = 0;
    for (;;) {
        size_t bar = from;
        while (bar < pattern.size() && pattern[bar] != '|') bar += pattern[bar] == '\\' ? 2 : 1;
        const std::string_view alternative = pattern.substr(from, bar - from);
        BoundedAlternative parsed;
        size_t combinations = 1;
        size_t literalBytes = 0;
        size_t at = 0;
        for (;;) {
            const size_t gap = alternative.find(".{", at);
            const auto piece = LiteralPiece(alternative.substr(
                at, gap == std::string_view::npos ? std::string_view::npos : gap - at));
            if (!piece) return std::nullopt;
            literalBytes += piece->size();
            parsed.pieces.push_back(*piece);
            if (gap == std::string_view::npos) break;
            const size_t close = alternative.find('}', gap);
            if (close == std::string_view::npos) return std::nullopt;
            const std::string_view counts = alternative.substr(gap + 2, close - gap - 2);
            const size_t comma = counts.find(',');
            size_t low = 0;
            size_t high = 0;
            if (comma == std::string_view::npos || !ParseCount(counts.substr(0, comma), low) ||
                !ParseCount(counts.substr(comma + 1), high) || low > high)
                return std::nullopt;
            // A lazy or possessive gap is another thing.
            if (close + 1 < alternative.size() &&
                (alternative[close + 1] == '?' || alternative[close + 1] == '+'))
                return std::nullopt;
            combinations *= high - low + 1;
            if (combinations > 64) return std::nullopt;
            literalBytes += low;
            parsed.gaps.emplace_back(low, high);
            at = close + 1;
        }
        // An alternative that can match the empty text follows the engine's rules for empty
        // matches; leave those to the engine.
        if (literalBytes == 0) return std::nullopt;
        alternatives.push_back(std::move(parsed));
        if (bar >= pattern.size()) break;
        from = bar + 1;
    }
    // A single alternative without gaps is a plain literal: the chain scan takes it.
    return alternatives;
}

// The end of a match of pieces[index..] starting at `pos`, trying each gap's longest length
// first as the engine's greedy gap does, or npos.
size_t MatchFrom(const BoundedAlternative& alt, size_t index, std::string_view text, size_t pos) {
    const std::string& piece = alt.pieces[index];
    if (pos > text.size() || text.size() - pos < piece.size() ||
        text.compare(pos, piece.size(), piece) != 0)
        return std::string_view::npos;
    pos += piece.size();
    if (index + 1 == alt.pieces.size()) return pos;
    const auto [low, high] = alt.gaps[index];
    for (size_t length = high + 1; length-- > low;) {
        if (pos + length > text.size()) continue;
        const size_t end = MatchFrom(alt, index + 1, text, pos + length);
        if (end != std::string_view::npos) return end;
    }
    return std::string_view::npos;
}

std::string RemoveRanges(const std::string& text,
                         const std::vector<std::pair<size_t, size_t>>& ranges) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (const auto& [begin, end] : ranges) {
        out.append(text, copied, begin - copied);
        copied = end;
    }
    out.append(text, copied);
    return out;
}

}  // namespace

struct CleaningPattern::Impl {
    std::string pattern;
    std::optional<LiteralChain> chain;
    std::optional<std::vector<BoundedAlternative>> bounded;
};

CleaningPattern::CleaningPattern(const std::string& pattern) : m_impl(std::make_unique<Impl>()) {
    m_impl->pattern = pattern;
    if (const auto plain = WithoutPunctuationEscapes(pattern)) {
        m_impl->chain = ParseLiteralChain(*plain);
    }
    if (!m_impl->chain) m_impl->bounded = ParseBoundedAlternatives(pattern);
}

CleaningPattern::~CleaningPattern() = default;
CleaningPattern::CleaningPattern(CleaningPattern&&) noexcept = default;
CleaningPattern& CleaningPattern::operator=(CleaningPattern&&) noexcept = default;

bool CleaningPattern::Direct() const { return m_impl->chain || m_impl->bounded; }

std::string CleaningPattern::RemoveAll(const std::string& text) const {
    if (m_impl->chain) return RemoveRanges(text, LiteralChainMatches(text, *m_impl->chain));
    if (m_impl->bounded) {
        const std::vector<BoundedAlternative>& alternatives = *m_impl->bounded;
        // Only places where some alternative's first piece begins can start a match.
        std::string firstBytes;
        bool anyPlace = false;
        for (const BoundedAlternative& alt : alternatives) {
            if (alt.pieces.front().empty())
                anyPlace = true;
            else
                firstBytes += alt.pieces.front().front();
        }
        std::vector<std::pair<size_t, size_t>> ranges;
        size_t pos = 0;
        while (pos < text.size()) {
            if (!anyPlace) {
                pos = text.find_first_of(firstBytes, pos);
                if (pos == std::string::npos) break;
            }
            size_t end = std::string::npos;
            for (const BoundedAlternative& alt : alternatives) {
                end = MatchFrom(alt, 0, text, pos);
                if (end != std::string::npos) break;
            }
            if (end == std::string::npos) {
                ++pos;
                continue;
            }
            ranges.emplace_back(pos, end);
            pos = end;
        }
        return RemoveRanges(text, ranges);
    }
    // A pattern the engine rejects, or a page it gives up on, leaves the text as it is.
    return ReplaceAll(text, m_impl->pattern, "");
}

std::string CleanAnnouncementText(std::string text) {
    static const std::vector<CleaningPattern> compiled = [] {
        std::vector<CleaningPattern> patterns;
        for (const char* pattern : kAnnouncementPatterns) patterns.emplace_back(pattern);
        return patterns;
    }();
    for (const CleaningPattern& pattern : compiled) text = pattern.RemoveAll(text);
    return text;
}

}  // namespace yz
