#include "tests/support/service_file.h"

#include <cstdio>

#include "net/request_headers.h"
#include "tests/support/http_fetch.h"

namespace yz::test {
namespace {

bool AllOf(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

std::optional<MadeFile> MakeServiceFile(const LocalService& service, const std::string& name,
                                        int64_t size) {
    const HttpAnswer answer =
        HttpFetch(service.Base() + "/_test/make-file?name=" + EscapeForWire(name) +
                  "&size=" + std::to_string(size));
    const std::string& body = answer.body;
    const size_t blank = body.find(' ');
    if (answer.status == 200 && blank != std::string::npos) {
        MadeFile made{body.substr(0, blank), body.substr(blank + 1)};
        if (AllOf(made.id, "0123456789") && made.md5.size() == 32 &&
            AllOf(made.md5, "0123456789abcdef")) {
            return made;
        }
    }
    std::fprintf(stderr, "make-file %s answered %ld: %s\n", name.c_str(), answer.status,
                 body.c_str());
    return std::nullopt;
}

}  // namespace yz::test
