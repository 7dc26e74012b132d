#pragma once
// Boost.Regex as the reference for the direct scans (literal chains, bounded gaps). Built without sanitizers
// and coverage counters: it is not under test, and instrumented it makes the comparison many
// times slower.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yz::fuzz {

// Byte spans [begin, end) of every match left to right, as the scraping runs the engine, or
// nothing when the engine refuses the pattern or gives up on the page.
std::optional<std::vector<std::pair<size_t, size_t>>> EngineMatches(const std::string& page,
                                                                    const std::string& pattern);

// Every match of the pattern replaced by nothing, as the engine does it, or nothing when the
// engine refuses the pattern or gives up on the text.
std::optional<std::string> EngineRemoveAll(const std::string& text, const std::string& pattern);

}  // namespace yz::fuzz
