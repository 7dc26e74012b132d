/*
 * Boost.Regex in Perl syntax as the reference: EngineMatches records the byte span of each
 * successive match that sregex_iterator reports, and EngineRemoveAll replaces every match with an
 * empty string. Both turn any std::exception thrown while compiling or searching into an empty
 * optional.
 */
#include "tests/fuzz/regex_reference.h"

#include <boost/regex.hpp>
#include <exception>

namespace yz::fuzz {

std::optional<std::vector<std::pair<size_t, size_t>>> EngineMatches(const std::string& page,
                                                                    const std::string& pattern) {
    try {
        const boost::regex re(pattern, boost::regex::perl);
        std::vector<std::pair<size_t, size_t>> spans;
        for (boost::sregex_iterator it(page.begin(), page.end(), re), last; it != last; ++it) {
            const auto begin = static_cast<size_t>(it->position());
            // The end is the start plus the match length, so an empty match gives a span with
            // begin equal to end.
            spans.emplace_back(begin, begin + static_cast<size_t>(it->length()));
        }
        return spans;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> EngineRemoveAll(const std::string& text, const std::string& pattern) {
    try {
        return boost::regex_replace(text, boost::regex(pattern, boost::regex::perl), "");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace yz::fuzz
