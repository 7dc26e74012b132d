#include "transfer/ftp_address.h"

#include <charconv>

#include "net/text.h"
#include "net/url.h"

namespace yz {

std::optional<FtpTarget> ParseFtpAddress(std::string_view address) {
    constexpr std::string_view kScheme = "ftp://";
    if (FindText(address, kScheme, 1, true) != 1) return std::nullopt;
    address.remove_prefix(kScheme.size());
    const size_t slash = address.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view authority = address.substr(0, slash);
    const std::string_view path = address.substr(slash);

    FtpTarget target;
    std::string_view portText;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        target.host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        target.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (target.host.empty()) return std::nullopt;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port <= 0 ||
            port > 65535) {
            return std::nullopt;
        }
        target.port = port;
    }
    const size_t last = path.rfind('/');
    target.folder = std::string(path.substr(0, last + 1));
    target.name = std::string(path.substr(last + 1));
    if (target.name.empty()) return std::nullopt;
    return target;
}

std::string FtpUrl(const FtpTarget& target) {
    const bool literalV6 = target.host.find(':') != std::string::npos;
    const std::string host = literalV6 ? "[" + target.host + "]" : target.host;
    return "ftp://" + host + ":" + std::to_string(target.port) +
           PercentEncodeBytes(target.folder, true) + PercentEncodeBytes(target.name, false);
}

bool SendsAsBinary(int transferType, std::string_view name, std::string_view binaryTypes) {
    if (transferType == 2) return false;
    if (transferType != 3) return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    return binaryTypes.find(name.substr(dot)) != std::string_view::npos;
}

}  // namespace yz
