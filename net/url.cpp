#include "net/url.h"

#include "net/text.h"

namespace yz {
namespace {

constexpr std::string_view kScheme = "http://";

// 1-based position where the host part begins: right after the first "http://", else 1.
int HostStart(std::string_view address) {
    const int scheme = FindText(address, kScheme, 1);
    return scheme == -1 ? 1 : scheme + static_cast<int>(kScheme.size());
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string UrlHost(std::string_view address, bool keepPort) {
    const int start = HostStart(address);
    if (static_cast<size_t>(start) > address.size()) return {};
    const int slash = FindText(address, "/", start);
    std::string_view host =
        slash == -1 ? address.substr(start - 1) : address.substr(start - 1, slash - start);
    if (!keepPort) {
        const int colon = FindText(host, ":", 1);
        if (colon != -1) host = host.substr(0, colon - 1);
    }
    return LowerAsciiLetters(host);
}

int UrlPort(std::string_view address) {
    const std::string host = UrlHost(address, true);
    const int colon = FindText(host, ":", 1);
    if (colon == -1) return 80;
    return LeadingInteger(std::string_view(host).substr(colon));
}

std::string UrlPath(std::string_view address) {
    // The host is looked for from where the host part begins, not from the start of the
    // address: a short host such as "t" would otherwise be found inside "http://".
    const int start = HostStart(address);
    const int host = FindText(address, UrlHost(address), start, true);
    if (host == -1) return "/";
    const int slash = FindText(address, "/", host);
    if (slash == -1) return "/";
    return std::string(address.substr(slash - 1));
}

std::string PercentEncodeBytes(std::string_view bytes, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c) || (keepSlash && c == '/')) {
            out += byte;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace yz
