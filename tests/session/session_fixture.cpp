/*
 * Starts one LocalService per test suite and points HOME at a fresh temporary folder first, so
 * documents written during the run stay out of the real home. Each test then checks that the
 * service is up, resets it through its test hook and clears its request log. Hook and Requests
 * forward to the support helpers for that shared service.
 */
#include "tests/session/session_fixture.h"

#include <cstdlib>

#include "net/web_request.h"
#include "tests/support/service_base.h"

namespace yz::test {

// Shared by every test of the suite; created in SetUpTestSuite and destroyed in TearDownTestSuite.
std::unique_ptr<LocalService> SessionFixture::s_service;

void SessionFixture::SetUpTestSuite() {
    // Documents (and so the remembered credentials) in a folder of this run only.
    static std::string home;
    // `home` is static, so the folder is made and HOME set once per process, even when several
    // suites use this fixture. If mkdtemp fails, /tmp is used.
    if (home.empty()) {
        char pattern[] = "/tmp/yz-session-XXXXXX";
        const char* made = mkdtemp(pattern);
        home = made ? made : "/tmp";
        setenv("HOME", home.c_str(), 1);
    }
    s_service = std::make_unique<LocalService>();
    // Before anything reads the service base.
    UseServiceBase(s_service->Base());
    SetRequestTimeouts(5, 10);
}

void SessionFixture::TearDownTestSuite() { s_service.reset(); }

void SessionFixture::SetUp() {
    ASSERT_TRUE(s_service && s_service->Running()) << "the local service did not start";
    // The reset must answer "ok", or the test stops here. The log is cleared after the reset, so
    // Requests sees only what the test itself sends.
    ASSERT_EQ(Hook("/_test/reset"), "ok");
    ClearServiceRequests(*s_service);
}

std::string SessionFixture::Hook(const std::string& pathAndQuery) {
    return ServiceHook(*s_service, pathAndQuery);
}

std::vector<std::string> SessionFixture::Requests(const std::string& pathPrefix) {
    return RequestsTo(ServiceRequests(*s_service), pathPrefix);
}

void SessionFixture::Silence(Context& state) {
    // Only the welcome-caption callback is replaced, with one that does nothing.
    state.setWelcomeCaption = [](const std::string&) {};
}

}  // namespace yz::test
