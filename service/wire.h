#pragma once
// How the service reads what the client sends. The client never URL-encodes: form bodies and
// the query values it builds arrive as raw bytes (UTF-8 or GBK) and are taken exactly so, split
// at "&" and at the first "=" of each pair.
#include <string>
#include <string_view>
#include <vector>

#include "net/text.h"  // HtmlEscape, which the client's upload check uses too

namespace yz::service {

class RawFields {
  public:
    explicit RawFields(std::string_view text);

    // The value of the first pair with this name; empty when there is none.
    std::string Get(std::string_view name) const;
    bool Has(std::string_view name) const;

  private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

// The raw query of a request target: everything after the first "?".
std::string_view QueryOf(std::string_view target);

// "%XX" for a blank or a control byte back to the byte: the client's request routine escapes
// those on the wire and nothing else.
std::string UnescapeWireBlanks(std::string_view text);

// Leading decimal number (optional "-"), 0 when there is none: "12abc" is 12, as the client
// reads ids.
int LeadingNumber(std::string_view text);

// Bytes below 0x20, "%" and bytes from 0x7f as "%XX"; everything else as it is.
std::string EscapeBytes(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(std::string_view bytes);

// Text the client sent as UTF-8 (a QQ session, a browser) or GBK (an ordinary session), as
// UTF-8.
std::string AsUtf8(const std::string& raw);

}  // namespace yz::service
