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
        // Only one-byte letters are lower-cased: "\x81\x41" and "\xD6\x5A" are characters whose
        // second byte has the value of "A" and "Z"; folding it would make other characters.
        {"http://\x81\x41.COM/x", "\x81\x41.com", "\x81\x41.com", 80, "/x"},
        {"http://AB\xD6\x5A:81/p", "ab\xD6\x5A", "ab\xD6\x5A:81", 81, "/p"},
        {"\xB0\x41\xB0\x61/Q", "\xB0\x41\xB0\x61", "\xB0\x41\xB0\x61", 80, "/Q"},
        {"http://X\xFE\x4DY:9/", "x\xFE\x4Dy", "x\xFE\x4Dy:9", 9, "/"},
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
