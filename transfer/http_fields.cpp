/*
 * Parses the parts of an HTTP answer that a download needs and turns them into file names. Private
 * helpers trim, check digits, percent-decode, split parameters at unquoted semicolons, unquote and
 * cut a name down to its last part. The public readers are built on these helpers. None of them
 * keeps state, so they may be called in any order and from any thread.
 */
#include "transfer/http_fields.h"

#include <charconv>
#include <vector>

#include "net/text.h"

namespace yz {
namespace {

// Only blanks and tabs are cut at the front, but CR and LF are also cut at the back, so the "\r\n"
// of a raw header line drops off.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal number of at least one digit, the whole text, within int64_t.
std::optional<int64_t> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // This digit check rejects a sign, which from_chars would take for a negative value, so "-5"
    // and "+5" give nothing.
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports out of range beyond 63 bits, so "9223372036854775808" gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// -1 marks a byte that is not a hex digit, so callers test for >= 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is copied as it is: "a%2Fb" gives "a/b", while
        // "%zz" and a final "%4" stay literal.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits "a; b=\"x;y\"; c" at the semicolons outside quotes.
std::vector<std::string_view> Parameters(std::string_view value) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        // Inside quotes a backslash skips the next byte, so an escaped quote does not end the
        // quoted text.
        if (quoted && value[i] == '\\') {
            ++i;
        } else if (value[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && value[i] == ';') {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    // A trailing ";" leaves an empty last part, which callers skip because it has no "=".
    parts.push_back(value.substr(std::min(start, value.size())));
    return parts;
}

std::string Unquote(std::string_view text) {
    // Text that does not start with a quote is returned unchanged. A lone quote is also returned
    // unchanged.
    if (text.size() < 2 || text.front() != '"') return std::string(text);
    text = text.substr(1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Reading stops at the first unescaped quote, so anything after it is dropped. Without a
        // closing quote, the text runs to the end.
        if (text[i] == '"') break;
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

std::optional<std::string> LastPart(std::string_view name) {
    // The name is cut at the last "/" or backslash, so "..\\x.txt" gives "x.txt" and "a/b/" gives
    // nothing.
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    name = Trim(name);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace

std::optional<ContentRange> ParseContentRange(std::string_view value) {
    value = Trim(value);
    constexpr std::string_view kUnit = "bytes";
    // The unit "bytes" matches in any case and must be followed by a blank or tab, so "bytes"
    // alone or "bytes0-1/2" is refused.
    if (value.size() <= kUnit.size() || !EqualIgnoringCase(value.substr(0, kUnit.size()), kUnit) ||
        (value[kUnit.size()] != ' ' && value[kUnit.size()] != '\t')) {
        return std::nullopt;
    }
    value = Trim(value.substr(kUnit.size()));
    const size_t slash = value.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view span = value.substr(0, slash);
    const std::string_view totalText = value.substr(slash + 1);
    ContentRange range;
    // A total of "*" leaves total at -1.
    if (totalText != "*") {
        const auto total = Number(totalText);
        if (!total) return std::nullopt;
        range.total = *total;
    }
    if (span == "*") {
        if (range.total < 0) return std::nullopt;  // "*/*" says nothing
        return range;
    }
    const size_t dash = span.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // Number does not trim, so "0 - 99" is refused.
    const auto first = Number(span.substr(0, dash));
    const auto last = Number(span.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    // The last byte is counted from zero: "bytes 0-99/1000" gives 0, 99 and 1000, but "bytes
    // 0-1000/1000" is refused.
    if (range.total >= 0 && *last >= range.total) return std::nullopt;
    range.first = *first;
    range.last = *last;
    return range;
}

std::optional<std::string> FileNameFromContentDisposition(std::string_view value) {
    std::optional<std::string> plain;
    std::optional<std::string> extended;
    // A later parameter of the same kind overwrites an earlier one. An unusable filename* resets
    // extended, so plain is used then.
    for (const std::string_view parameter : Parameters(value)) {
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = Trim(parameter.substr(0, equals));
        const std::string_view data = Trim(parameter.substr(equals + 1));
        if (EqualIgnoringCase(name, "filename*")) {
            // charset'language'percent-encoded bytes; the bytes are kept as they are.
            const size_t first = data.find('\'');
            // Two apostrophes are needed. Charset and language are ignored: "UTF-8''a%20b.txt"
            // gives "a b.txt".
            const size_t second =
                first == std::string_view::npos ? first : data.find('\'', first + 1);
            if (second != std::string_view::npos) {
                extended = LastPart(PercentDecode(data.substr(second + 1)));
            }
        } else if (EqualIgnoringCase(name, "filename")) {
            plain = LastPart(Unquote(data));
        }
    }
    return extended ? extended : plain;
}

std::string FileNameFromAddress(std::string_view address) {
    // Without "://" the whole text counts as the path. With it, a "?" or "#" before any "/" after
    // the host, or no "/" at all, means there is no path.
    const size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
        const size_t slash = address.find_first_of("/?#");
        if (slash == std::string_view::npos || address[slash] != '/') return {};
        address.remove_prefix(slash);
    }
    address = address.substr(0, address.find_first_of("?#"));
    const size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string SafeFileName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        // "a/b" becomes "a_b"; a name of only separators, such as "/", becomes "_", not
        // "download".
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    if (out.empty() || out == "." || out == "..") return "download";
    return out;
}

std::string NumberedFileName(std::string_view name, int k) {
    const size_t dot = name.rfind('.');
    const std::string number = "(" + std::to_string(k) + ")";
    // A dot at position 0 counts as no extension, so ".bashrc" gives ".bashrc(2)". Only the last
    // dot counts: "a.tar.gz" gives "a.tar(2).gz".
    if (dot == std::string_view::npos || dot == 0) return std::string(name) + number;
    return std::string(name.substr(0, dot)) + number + std::string(name.substr(dot));
}

std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name) {
    const size_t colon = line.find(':');
    // The name before the first colon is compared untrimmed, so "Name :" does not match "Name".
    if (colon == std::string_view::npos || !EqualIgnoringCase(line.substr(0, colon), name)) {
        return std::nullopt;
    }
    return Trim(line.substr(colon + 1));
}

}  // namespace yz
