#pragma once
// What the fuzz targets share: several texts cut out of one input, the kit's character
// boundaries written out plainly as a reference, and a check that stops the run with a message
// when a property does not hold (a crash is then what libFuzzer keeps, and what the replay under
// ctest reports).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace yz::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "property does not hold: %s (%s:%d)\n", what, file, line);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::yz::fuzz::Fail(#condition, __FILE__, __LINE__))

// Reads an input front to back: a short text is a length byte and up to that many bytes, the
// long text is whatever is left. An input that runs out gives shorter or empty texts.
class InputReader {
  public:
    InputReader(const uint8_t* data, size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size) {}

    uint8_t Byte() {
        if (m_rest.empty()) return 0;
        const auto byte = static_cast<uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    std::string_view Short(size_t maxLength) {
        size_t length = Byte() % (maxLength + 1);
        if (length > m_rest.size()) length = m_rest.size();
        const std::string_view part = m_rest.substr(0, length);
        m_rest.remove_prefix(length);
        return part;
    }

    std::string_view Rest() const { return m_rest; }

  private:
    std::string_view m_rest;
};

// For every byte of the text, whether a character begins there: a byte of 128 or more starts a
// two-byte character, so the byte after it never begins one.
inline std::vector<bool> Boundaries(std::string_view text) {
    std::vector<bool> starts(text.size(), false);
    for (size_t i = 0; i < text.size(); i += static_cast<uint8_t>(text[i]) >= 128 ? 2 : 1) {
        starts[i] = true;
    }
    return starts;
}

inline char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The kit's search, the slow and obvious way: every boundary at or after the start, compared
// byte by byte; with ignoreCase only the text's one-byte characters are folded.
inline int ReferenceFind(std::string_view text, std::string_view what, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    if (text.empty() || static_cast<size_t>(start) > text.size()) return -1;
    const std::vector<bool> starts = Boundaries(text);
    for (size_t i = static_cast<size_t>(start - 1); i < text.size(); ++i) {
        if (!starts[i] || text.size() - i < what.size()) continue;
        bool same = true;
        for (size_t k = 0; k < what.size() && same; ++k) {
            const size_t at = i + k;
            const bool oneByte = starts[at] && static_cast<uint8_t>(text[at]) < 128;
            same = ignoreCase && oneByte ? FoldAscii(text[at]) == FoldAscii(what[k])
                                         : text[at] == what[k];
        }
        if (same) return static_cast<int>(i + 1);
    }
    return -1;
}

// A control byte as browsers see one in a cookie: everything below a blank but the tab, and DEL.
inline bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace yz::fuzz
