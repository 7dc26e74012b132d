#pragma once
// The local service's test hooks ("/_test/...") and its request log: one line per request the
// client sent, "METHOD TARGET BODYLEN\tBODY", with TARGET and BODY escaped as LogEscaped does.
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/local_service.h"

namespace yz::test {

// The answer of a test hook, e.g. "/_test/reset", as text.
std::string ServiceHook(const LocalService& service, const std::string& pathAndQuery);

std::vector<std::string> ServiceRequests(const LocalService& service);
void ClearServiceRequests(const LocalService& service);
// Reads and empties the log with one request, so that no request falls between the two.
std::vector<std::string> TakeServiceRequests(const LocalService& service);

// Index of the first line starting with `prefix`, or -1.
int FirstRequest(const std::vector<std::string>& log, const std::string& prefix);
// The lines whose target starts with `pathPrefix`.
std::vector<std::string> RequestsTo(const std::vector<std::string>& log,
                                    const std::string& pathPrefix);

// Bytes as the log shows them. This is the service's own escaping: the service suite checks it
// against literal log text, the window suites only need to name the bytes they expect.
std::string LogEscaped(std::string_view bytes);

}  // namespace yz::test
