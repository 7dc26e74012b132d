#include "tests/support/service_log.h"

#include "net/text.h"
#include "net/web_request.h"
#include "service/wire.h"

namespace yz::test {
namespace {

std::vector<std::string> LogLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : SplitText(text, "\n")) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::string ServiceHook(const LocalService& service, const std::string& pathAndQuery) {
    return BytesToText(ReadPage(service.Base() + pathAndQuery));
}

std::vector<std::string> ServiceRequests(const LocalService& service) {
    return LogLines(ServiceHook(service, "/_test/requests"));
}

void ClearServiceRequests(const LocalService& service) {
    ServiceHook(service, "/_test/requests?clear=1");
}

std::vector<std::string> TakeServiceRequests(const LocalService& service) {
    return LogLines(ServiceHook(service, "/_test/requests?clear=1"));
}

int FirstRequest(const std::vector<std::string>& log, const std::string& prefix) {
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> RequestsTo(const std::vector<std::string>& log,
                                    const std::string& pathPrefix) {
    std::vector<std::string> out;
    for (const auto& line : log) {
        const auto space = line.find(' ');
        if (space != std::string::npos &&
            line.compare(space + 1, pathPrefix.size(), pathPrefix) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

std::string LogEscaped(std::string_view bytes) { return service::EscapeBytes(bytes); }

}  // namespace yz::test
