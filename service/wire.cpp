/*
 * Parses client input as the raw bytes it arrives as. RawFields splits a query or form body into
 * name-value pairs without decoding, and QueryOf cuts the query out of a target. Smaller helpers
 * undo the client's escaping of blanks, read leading ids, escape bytes, and tell UTF-8 apart from
 * GBK.
 */
#include "service/wire.h"

#include <cstdio>

#include "net/encoding.h"

namespace yz::service {

// "a=1&b&c=x=y" gives (a,1), (b,"") and (c,"x=y"); a trailing "&" adds nothing, while "&&" adds a
// pair with an empty name.
RawFields::RawFields(std::string_view text) {
    while (!text.empty()) {
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            m_pairs.emplace_back(std::string(pair), "");
        } else {
            m_pairs.emplace_back(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
}

// Searches in arrival order, so a repeated name returns its first value.
std::string RawFields::Get(std::string_view name) const {
    for (const auto& [n, v] : m_pairs) {
        if (n == name) return v;
    }
    return {};
}

bool RawFields::Has(std::string_view name) const {
    for (const auto& p : m_pairs) {
        if (p.first == name) return true;
    }
    return false;
}

std::string_view QueryOf(std::string_view target) {
    const auto q = target.find('?');
    return q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
}

std::string UnescapeWireBlanks(std::string_view text) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a complete %XX whose byte is 0x20 or below is decoded: "%20" becomes a blank, while
        // "%41" and a cut-off "%2" stay as they are.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            const int byte = hex(text[i + 1]) * 16 + hex(text[i + 2]);
            if (byte <= 0x20) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

int LeadingNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping keeps the int cast in range: "99999999999" gives 2147483647, and "-" alone
        // gives 0.
        if (value > 2147483647LL) value = 2147483647LL;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string EscapeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        // "a%b" becomes "a%25b" and byte 0xC4 becomes "%C4"; the four-byte buffer holds the three
        // characters and the terminator.
        if (c < 0x20 || c == '%' || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The sequence length comes from the lead byte: 0x80 to 0xC1 and 0xF5 upwards cannot lead,
        // and each following byte must match 10xxxxxx.
        size_t len = c < 0x80                 ? 1
                     : c >= 0xC2 && c <= 0xDF ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
        if (len == 0 || i + len > bytes.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += len;
    }
    return true;
}

std::string AsUtf8(const std::string& raw) { return IsUtf8(raw) ? raw : GbkToUtf8(raw); }

}  // namespace yz::service
