// The readers of an HTTP answer's fields. The input is a header line as a server may send it
// ("Name: value", or just a value); every reader takes both the whole line and the value that
// HeaderValue gives for the line's own name.
// - HeaderValue matches a name exactly when it equals the line's part before the first ":" with
//   one-byte letters folded, and then gives the part after it, trimmed.
// - A parsed range is "*" with a known total, or first <= last with last < total when the total
//   is known; written back as "bytes a-b/t" it parses to the same.
// - A proposed file name is never empty, ".", ".." and has no folder separator or zero byte; the
//   name an address ends in has no "/", "?" or "#".
// - SafeFileName is never empty, keeps the length of any name it does not replace, and gives the
//   same again on its own result; NumberedFileName puts the number before the extension.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "transfer/http_fields.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (FoldAscii(a[k]) != FoldAscii(b[k])) return false;
    }
    return true;
}

std::string_view ReferenceTrim(std::string_view text) {
    const size_t from = text.find_first_not_of(" \t");
    if (from == std::string_view::npos) return {};
    text.remove_prefix(from);
    return text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
}

std::string Flipped(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    }
    return out;
}

bool SafeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string Printed(const ContentRange& range) {
    std::string text = "bytes ";
    text += range.first < 0 ? "*"
                            : std::to_string(range.first) + "-" + std::to_string(range.last);
    text += "/" + (range.total < 0 ? std::string("*") : std::to_string(range.total));
    return text;
}

void CheckRange(std::string_view value) {
    const auto range = ParseContentRange(value);
    if (!range) return;
    if (range->first < 0) {
        FUZZ_CHECK(range->first == -1 && range->last == -1 && range->total >= 0);
    } else {
        FUZZ_CHECK(range->first <= range->last && range->total >= -1);
        FUZZ_CHECK(range->total == -1 || range->last < range->total);
    }
    const auto again = ParseContentRange(Printed(*range));
    FUZZ_CHECK(again && again->first == range->first && again->last == range->last &&
               again->total == range->total);
}

void CheckNames(std::string_view value, int k) {
    if (const auto proposed = FileNameFromContentDisposition(value)) {
        FUZZ_CHECK(SafeName(*proposed));
    }
    const std::string fromAddress = FileNameFromAddress(value);
    FUZZ_CHECK(fromAddress.find_first_of("/?#") == std::string::npos);

    for (const std::string_view name : {value, std::string_view(fromAddress)}) {
        const std::string safe = SafeFileName(name);
        FUZZ_CHECK(SafeName(safe));
        FUZZ_CHECK(safe == "download" || safe.size() == name.size());
        FUZZ_CHECK(SafeFileName(safe) == safe);

        const std::string numbered = NumberedFileName(safe, k);
        FUZZ_CHECK(SafeName(numbered));
        const std::string number = "(" + std::to_string(k) + ")";
        const size_t dot = safe.rfind('.');
        if (dot == std::string::npos || dot == 0) {
            FUZZ_CHECK(numbered == safe + number);
        } else {
            FUZZ_CHECK(numbered == safe.substr(0, dot) + number + safe.substr(dot));
            FUZZ_CHECK(numbered.substr(numbered.rfind('.')) == safe.substr(dot));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const int k = static_cast<int>(size % 1000) + 1;

    std::string_view value = line;
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view own = line.substr(0, colon);
        const auto found = HeaderValue(line, own);
        FUZZ_CHECK(found && *found == ReferenceTrim(line.substr(colon + 1)));
        FUZZ_CHECK(HeaderValue(line, Flipped(own)) == found);
        // Any other byte in the name, or one more or one less, is another name.
        if (!own.empty()) {
            std::string other(own);
            other.back() = static_cast<char>(other.back() == 'x' || other.back() == 'X' ? '_' : 'x');
            FUZZ_CHECK(!HeaderValue(line, other));
            FUZZ_CHECK(!HeaderValue(line, own.substr(1)));
        }
        FUZZ_CHECK(!HeaderValue(line, std::string(own) + "s"));
        value = *found;
    }
    for (const char* name : {"Content-Range", "Content-Length", "Content-Disposition"}) {
        const bool same = colon != std::string_view::npos && SameNoCase(line.substr(0, colon), name);
        FUZZ_CHECK(HeaderValue(line, name).has_value() == same);
    }
    FUZZ_CHECK(!HeaderValue(line, std::string(line) + ":"));

    for (const std::string_view text : {line, value}) {
        CheckRange(text);
        CheckNames(text, k);
    }
    return 0;
}
