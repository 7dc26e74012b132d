#pragma once
// The scraping kit: byte-exact search, split and cut over GBK text. Positions are 1-based byte
// positions; a match may only begin at a character boundary (a byte >= 128 starts a two-byte
// character).
#include <string>
#include <string_view>
#include <vector>

namespace yz {

// Position of the first match of `what` at or after `start`, or -1. A start below 1 counts as 1.
// The empty needle finds position 1 in any non-empty text.
int FindText(std::string_view text, std::string_view what, int start = 1, bool ignoreCase = false);

// Cut at every separator (at character boundaries). Each piece before a separator is a part,
// even when empty; the piece after the last separator only when it is not empty.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The text between the first start marker and the next end marker, with the byte arithmetic
// the watchdog relies on when the start marker is missing.
std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker);

// The bytes up to the first zero byte.
std::string BytesToText(std::string_view bytes);

// Every "\r\n" pair removed.
std::string RemoveCrLf(std::string_view text);

// Leading decimal number of a text (optional blanks and sign first), 0 when there is none;
// clamped to the 32-bit range.
int LeadingInteger(std::string_view text);

// Letter case, as FindText ignores it: only one-byte letters fold; the second byte of a
// double-byte character stays as it is even where it has a letter's value.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
std::string LowerAsciiLetters(std::string_view text);

// `&`, `<`, `>` and `"` as HTML entities, every other byte as it is.
std::string HtmlEscape(std::string_view text);

// Replace every occurrence (at character boundaries) of `what` with `with`.
std::string ReplaceText(std::string_view text, std::string_view what, std::string_view with);

}  // namespace yz
