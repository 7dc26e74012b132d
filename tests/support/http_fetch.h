#pragma once
// A plain HTTP GET for tests that look at what the client's routines hide: the status, the
// headers of the answer and a body cut short. Loopback only, no cookies, no redirects.
#include <string>
#include <vector>

namespace yz::test {

struct HttpAnswer {
    bool complete = false;  // the transfer ended as the headers announced
    long status = 0;
    std::string headers;  // the raw header block of the answer
    std::string body;

    // The value of the first header of that name (case-insensitive), or empty.
    std::string Header(const std::string& name) const;
};

// `headerLines`: extra request headers such as "Range: bytes=0-9".
HttpAnswer HttpFetch(const std::string& url, const std::vector<std::string>& headerLines = {});

}  // namespace yz::test
