#include "net/text.h"

#include <climits>
#include <cstdint>

namespace yz {
namespace {

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 128; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares `what` with the text at byte index `at`. With ignoreCase only bytes that stand for
// a one-byte character of the text are folded: the second byte of a double-byte character may
// look like an ASCII letter but is not one.
bool MatchesAt(std::string_view text, size_t at, std::string_view what, bool ignoreCase) {
    if (text.size() - at < what.size()) return false;
    if (!ignoreCase) return text.compare(at, what.size(), what) == 0;
    bool trail = false;
    for (size_t k = 0; k < what.size(); ++k) {
        const char t = text[at + k];
        const char w = what[k];
        if (trail) {
            if (t != w) return false;
            trail = false;
        } else if (IsLeadByte(t)) {
            if (t != w) return false;
            trail = true;
        } else if (FoldAscii(t) != FoldAscii(w)) {
            return false;
        }
    }
    return true;
}

// Byte index of the first match at a character boundary at or after byte index `from`, or npos.
// The walk over the characters begins at `boundary`, a known character boundary not after
// `from`, so that repeated searches through one text stay linear.
size_t FindAtBoundary(std::string_view text, std::string_view what, size_t from,
                      size_t boundary = 0, bool ignoreCase = false) {
    size_t i = boundary;
    if (ignoreCase) {
        for (; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) {
            if (i >= from && MatchesAt(text, i, what, true)) return i;
        }
        return std::string_view::npos;
    }
    // Find byte matches fast, then walk the characters up to each one to see whether it
    // begins at a boundary.
    size_t candidate = from;
    for (;;) {
        candidate = text.find(what, candidate);
        if (candidate == std::string_view::npos || candidate >= text.size()) {
            return std::string_view::npos;
        }
        while (i < candidate) i += IsLeadByte(text[i]) ? 2 : 1;
        if (i == candidate) return candidate;
        ++candidate;  // inside a double-byte character
    }
}

}  // namespace

int FindText(std::string_view text, std::string_view what, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    if (text.empty() || static_cast<size_t>(start) > text.size()) return -1;
    if (text.size() > static_cast<size_t>(INT_MAX)) return -1;
    const size_t at = FindAtBoundary(text, what, static_cast<size_t>(start - 1), 0, ignoreCase);
    return at == std::string_view::npos ? -1 : static_cast<int>(at + 1);
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t pieceStart = 0;
    size_t boundary = 0;
    for (;;) {
        const size_t at = FindAtBoundary(text, separator, pieceStart, boundary);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(pieceStart, at - pieceStart));
        pieceStart = at + separator.size();
        boundary = at;
    }
    if (pieceStart < text.size()) parts.emplace_back(text.substr(pieceStart));
    return parts;
}

std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker) {
    // Positions are 1-based and kept in 64 bits so that the arithmetic of a missing start marker
    // (position -1 plus the marker's length) can be followed exactly.
    const int64_t s = FindText(text, startMarker, 1);
    const int64_t a = s + static_cast<int64_t>(startMarker.size());
    if (a < 1 || a > static_cast<int64_t>(text.size())) return {};
    const int64_t e = FindText(text, endMarker, static_cast<int>(a));
    if (e - a <= 0) return {};
    return std::string(text.substr(static_cast<size_t>(a - 1), static_cast<size_t>(e - a)));
}

std::string BytesToText(std::string_view bytes) {
    const size_t zero = bytes.find('\0');
    return std::string(zero == std::string_view::npos ? bytes : bytes.substr(0, zero));
}

std::string RemoveCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

int LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= int64_t{INT_MAX} + 1) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string ReplaceText(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty()) return std::string(text);
    std::string out;
    size_t from = 0;
    size_t boundary = 0;
    for (;;) {
        const size_t at = FindAtBoundary(text, what, from, boundary);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
        boundary = at;
    }
    out.append(text.substr(from));
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && MatchesAt(a, 0, b, true);
}

std::string LowerAsciiLetters(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsLeadByte(out[i])) {
            ++i;  // the second byte of the character
        } else {
            out[i] = FoldAscii(out[i]);
        }
    }
    return out;
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace yz
