// The command-line contract the fixtures and the demo script rely on.
#include <gtest/gtest.h>

#include "net/web_request.h"
#include "tests/support/local_service.h"

namespace yz::test {
namespace {

TEST(ServiceProcess, AnswersOnItsPortAndStopsCleanlyOnSigterm) {
    LocalService service({"--version-file-text", "16|http://127.0.0.1/new"});
    ASSERT_TRUE(service.Running());
    EXPECT_EQ(ReadPage(service.Base() + "/ge.txt"), "16|http://127.0.0.1/new");

    EXPECT_TRUE(service.Stop());
}

TEST(ServiceProcess, StopsEvenWhenTheStopComesRightAfterItSaysItListens) {
    // The stop may arrive before the server has entered its accept loop; it must still end.
    for (int round = 0; round < 20; ++round) {
        LocalService service;
        ASSERT_TRUE(service.Running());
        EXPECT_TRUE(service.Stop()) << "round " << round;
    }
}

}  // namespace
}  // namespace yz::test
