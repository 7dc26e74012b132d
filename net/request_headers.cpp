/*
 * Builds request header text and wire-ready targets without touching the network.
 * CompleteRequestHeaders copies the caller's text, dropping a caller Content-Length for a POST
 * with a body, and then appends defaults for the headers it cannot find. Lookups go through
 * HeaderLines and the case-insensitive FindText.
 */
#include "net/request_headers.h"

#include "net/text.h"

namespace yz {
namespace {

constexpr std::string_view kDefaultAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

bool Contains(std::string_view text, std::string_view what) {
    // Searches the whole text, not only line starts, and the blank in needles such as "Accept: "
    // is part of what must match.
    return FindText(text, what, 1, true) != -1;
}

// The address as it stands, except for the bytes that would end the header line early or start
// a new one: an address built from user text must not add headers of its own.
std::string RefererValue(std::string_view address) {
    std::string value;
    for (const char c : address) {
        if (c == '\r' || c == '\n' || c == '\0') {
            // e.g. "a\r\nX: 1" becomes "a%0D%0AX: 1", so the Referer stays a single header line.
            value += c == '\r' ? "%0D" : c == '\n' ? "%0A" : "%00";
        } else {
            value += c;
        }
    }
    return value;
}

}  // namespace

std::vector<std::string> HeaderLines(std::string_view headers) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < headers.size()) {
        size_t end = headers.find('\n', from);
        if (end == std::string_view::npos) end = headers.size();
        std::string_view line = headers.substr(from, end - from);
        // Moves past the LF before trimming, so a last line without a newline ends the loop at
        // headers.size().
        from = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

bool HasHeader(std::string_view headers, std::string_view name) {
    const std::string prefix = std::string(name) + ":";
    for (const std::string& line : HeaderLines(headers)) {
        // Position 1 means the name starts the line, so "X-Content-Length:" does not count as
        // Content-Length.
        if (FindText(line, prefix, 1, true) == 1) return true;
    }
    return false;
}

std::string CompleteRequestHeaders(std::string_view headers, std::string_view address,
                                   bool postWithBody, size_t bodyLength) {
    std::string text;
    if (postWithBody && HasHeader(headers, "Content-Length")) {
        // Two lengths would make the request ambiguous; the body's real length is the one sent.
        for (const std::string& line : HeaderLines(headers)) {
            // Every kept line gets a fresh CRLF, which also turns bare LF line ends into CRLF.
            if (FindText(line, "Content-Length:", 1, true) != 1) text += line + "\r\n";
        }
    } else {
        text = headers;
        // Terminates the caller's last line so that the headers appended next start on their own
        // line.
        if (!text.empty() && text.back() != '\n') text += "\r\n";  // an unterminated last line
    }
    if (!Contains(text, "Accept: ")) text += kDefaultAccept;
    if (!Contains(text, "Referer: ")) text += "Referer: " + RefererValue(address) + "\r\n";
    if (!Contains(text, "Accept-Language: ")) text += "Accept-Language: zh-cn\r\n";
    if (postWithBody) {
        if (!Contains(text, "Content-Type: ")) {
            text += "Content-Type: application/x-www-form-urlencoded\r\n";
        }
        // Added for every POST with a body; a caller's own Content-Length was filtered out above.
        text += "Content-Length: " + std::to_string(bodyLength) + "\r\n";
    }
    return text;
}

std::string EscapeForWire(std::string_view target) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(target.size());
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        // e.g. a space becomes "%20" and a tab "%09". The unsigned cast keeps bytes of 0x80 and
        // above out of this branch.
        if (byte < 0x21 || byte == 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace yz
