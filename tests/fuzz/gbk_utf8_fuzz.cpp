// GBK <-> UTF-8 on any bytes: what comes out is well-formed in its encoding and converts back
// and forth again unchanged.
#include <cstdint>
#include <string>

#include "net/encoding.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (s.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As a GBK page.
    const std::string utf8 = GbkToUtf8(bytes);
    FUZZ_CHECK(IsUtf8(utf8));
    FUZZ_CHECK(bytes.empty() == utf8.empty());
    const std::string gbk = Utf8ToGbk(utf8);
    FUZZ_CHECK(GbkToUtf8(gbk) == utf8);

    // As UTF-8 text from a "/get/" page or typed by the user.
    const std::string asGbk = Utf8ToGbk(bytes);
    FUZZ_CHECK(bytes.empty() == asGbk.empty());
    const std::string back = GbkToUtf8(asGbk);
    FUZZ_CHECK(IsUtf8(back));
    FUZZ_CHECK(Utf8ToGbk(back) == asGbk);
    if (IsUtf8(bytes) && back.find('?') == std::string::npos) FUZZ_CHECK(back == bytes);
    return 0;
}
