#pragma once
// Stripping the markup from the announcement list: six patterns, in order, each replaced by
// nothing in what the ones before left. Each pattern is compiled into an object of its own.
// Patterns of literal pieces joined by lazy gaps (".*?") and alternatives of literal pieces
// around bounded greedy gaps (".{m,n}") are matched directly in linear time with the result the
// regular-expression engine gives; anything else goes to the engine, and a pattern the engine
// rejects or gives up on leaves the text as it is. Qt-free; any thread.
#include <array>
#include <memory>
#include <string>

namespace yz {

// Document type lines, comments, script blocks, style blocks, every other tag, entities.
extern const std::array<const char*, 6> kAnnouncementPatterns;

class CleaningPattern {
  public:
    explicit CleaningPattern(const std::string& pattern);
    ~CleaningPattern();
    CleaningPattern(CleaningPattern&&) noexcept;
    CleaningPattern& operator=(CleaningPattern&&) noexcept;

    // Every match removed, left to right.
    std::string RemoveAll(const std::string& text) const;
    // Whether the pattern is matched directly rather than by the engine (for tests).
    bool Direct() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The six patterns applied to a (GBK) text.
std::string CleanAnnouncementText(std::string text);

}  // namespace yz
