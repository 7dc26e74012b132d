#include "net/url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yz {
namespace {

struct AddressCase {
    std::string address;
    std::string host;
    std::string hostWithPort;
    int port;
    std::string path;
};

TEST(AddressSplitting, Table) {
    const std::vector<AddressCase> cases = {
        {"http://example.com/a/b.php?x=1", "example.com", "example.com", 80, "/a/b.php?x=1"},
        {"http://EXAMPLE.com:8080", "example.com", "example.com:8080", 8080, "/"},
        {"http://Host:81/", "host", "host:81", 81, "/"},
        {"example.com/x", "example.com", "example.com", 80, "/x"},  // no scheme
        {"http://h:abc/p", "h", "h:abc", 0, "/p"},                  // no number
        {"http://h/p?u=http://x/y", "h", "h", 80, "/p?u=http://x/y"},
        // A host that also occurs inside "http://" is still found where the host begins.
        {"http://t/index.php", "t", "t", 80, "/index.php"},
        {"http://p:90/q", "p", "p:90", 90, "/q"},
        {"http://127.0.0.1:5000/a b?c=\xD6\xD0", "127.0.0.1", "127.0.0.1:5000", 5000,
         "/a b?c=\xD6\xD0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(UrlHost(c.address), c.host);
        EXPECT_EQ(UrlHost(c.address, true), c.hostWithPort);
        EXPECT_EQ(UrlPort(c.address), c.port);
        EXPECT_EQ(UrlPath(c.address), c.path);
    }
}

}  // namespace
}  // namespace yz
