#pragma once
// The scraping patterns: Perl syntax, case-sensitive, "." also matching line breaks, lazy
// quantifiers, all matches left to right without overlap. A pattern the engine rejects, or a
// page that makes the engine give up (complexity or stack limits), gives no match, never an
// exception. Patterns made only of literals joined by ".*?" (all the stores' patterns) are
// scanned directly in linear time with the same result the engine would give.
#include <string>
#include <vector>

namespace yz {

std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern);

// Replace every match; on an engine error the text comes back unchanged.
std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& replacement);

}  // namespace yz
