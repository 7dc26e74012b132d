/*
 * Runs scraping patterns over page text. The linear literal-chain scan is tried first, and
 * Boost.Regex in Perl syntax is the fallback. Every engine exception is caught here, so callers
 * get an empty list or the unchanged text.
 */
#include "net/regex_scan.h"

#include <boost/regex.hpp>
#include <exception>

#include "net/literal_chain.h"

namespace yz {
namespace {

// A replacement with "$" or "\" is a format the engine expands; anything else is inserted as
// it is.
bool IsPlainReplacement(const std::string& replacement) {
    // e.g. "$1" or "\n" take the engine path so their groups and escapes are expanded; "[x]" is
    // inserted verbatim.
    return replacement.find_first_of("$\\") == std::string::npos;
}

}  // namespace

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> result;
    // Patterns that ParseLiteralChain rejects, including those whose pieces are all empty, fall
    // through to the engine.
    if (const auto chain = ParseLiteralChain(pattern)) {
        for (const auto& [begin, end] : LiteralChainMatches(text, *chain)) {
            result.push_back(text.substr(begin, end - begin));
        }
        return result;
    }
    try {
        const boost::regex re(pattern, boost::regex::perl);
        for (boost::sregex_iterator it(text.begin(), text.end(), re), last; it != last; ++it) {
            result.push_back(it->str());
        }
        return result;
    } catch (const std::exception&) {
        // A pattern the engine rejects, or a page it gives up on: no match.
        return {};
    }
}

std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& replacement) {
    // The direct scan can only insert the replacement as it is, so a format replacement always
    // goes to the engine, even for a chain pattern.
    if (IsPlainReplacement(replacement)) {
        if (const auto chain = ParseLiteralChain(pattern)) {
            std::string out;
            size_t copied = 0;
            for (const auto& [begin, end] : LiteralChainMatches(text, *chain)) {
                // Copies the unmatched text between the previous match's end and this match's
                // begin; matches come ordered and disjoint, so begin is never below copied.
                out.append(text, copied, begin - copied);
                out += replacement;
                copied = end;
            }
            out.append(text, copied);
            return out;
        }
    }
    try {
        const boost::regex re(pattern, boost::regex::perl);
        return boost::regex_replace(text, re, replacement);
    } catch (const std::exception&) {
        return text;
    }
}

}  // namespace yz
