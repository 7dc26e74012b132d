#include "net/encoding.h"

#include <errno.h>
#include <iconv.h>

#include <cstdint>

namespace yz {
namespace {

// glibc's CP936 is the Windows code page the service's pages are written in: it also maps the
// euro sign at 0x80. GB18030 would accept four-byte sequences that the client never sends.
constexpr const char* kGbkName = "CP936";
constexpr const char* kUtf8Name = "UTF-8";

class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (Valid()) iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

  private:
    iconv_t m_cd;
};

// Length of the well-formed UTF-8 character at the start of `s` (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
size_t Utf8CharLength(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t c = b(0);
    size_t len = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < len; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return len;
}

// Converts with one "?" for every byte that does not start a valid character, and for a
// character the target cannot represent (skipped whole when the source is UTF-8). A truncated
// character at the very end becomes one "?".
std::string Convert(std::string_view input, const char* to, const char* from) {
    IconvHandle cd(to, from);
    if (!cd.Valid()) return {};
    const bool fromUtf8 = std::string_view(from) == kUtf8Name;

    std::string out;
    out.reserve(input.size() * 3 / 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.Get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        if (errno == EINVAL) {  // incomplete character at the end of the input
            out += '?';
            break;
        }
        // EILSEQ (or anything unexpected): replace and step on, never loop in place.
        size_t skip = 1;
        if (fromUtf8) {
            const size_t len = Utf8CharLength(std::string_view(in, inLeft));
            if (len > 0) skip = len;
        }
        out += '?';
        in += skip;
        inLeft -= skip;
        iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, kUtf8Name, kGbkName); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, kGbkName, kUtf8Name); }

}  // namespace yz
