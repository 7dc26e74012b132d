// The command-line contract the fixtures and the demo script rely on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "net/web_request.h"
#include "tests/support/local_service.h"

namespace yz::test {
namespace {

TEST(ServiceProcess, AnswersOnItsPortAndStopsCleanlyOnSigterm) {
    LocalService service({"--version-file-text", "16|http://127.0.0.1/new"});
    ASSERT_TRUE(service.Running());
    EXPECT_EQ(ReadPage(service.Base() + "/ge.txt"), "16|http://127.0.0.1/new");

    // Stopped and reaped here; the fixture's own stop then finds nothing left to do.
    ASSERT_EQ(kill(service.Pid(), SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(service.Pid(), &status, 0), service.Pid());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace yz::test
