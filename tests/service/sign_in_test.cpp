// Sign-in answers, key replacement and registration as the client reads them.
#include <gmock/gmock.h>

#include "net/encoding.h"
#include "net/text.h"
#include "tests/service/service_fixture.h"

namespace yz::test {
namespace {

using SignInTest = ServiceTest;

struct SignInCase {
    const char* label;
    std::string name;      // on the wire: UTF-8
    std::string password;  // on the wire: GBK
    std::string userNo;    // empty: refused
};

TEST_F(SignInTest, AnswersTokensOnlyForTheRightBytes) {
    const std::vector<SignInCase> cases{
        {"ascii account", "demo", "demo123", "1001"},
        {"chinese account, GBK password", "砚舟用户", Gbk("砚舟密码"), "1002"},
        {"chinese password sent as UTF-8", "砚舟用户", "砚舟密码", ""},
        {"chinese account sent as GBK", Gbk("砚舟用户"), Gbk("砚舟密码"), ""},
        {"wrong password", "demo", "demo124", ""},
        {"unknown account", "nobody", "demo123", ""},
        {"empty fields", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string answer =
            RemoveCrLf(Post("/csx.php", "zh=" + c.name + "&mm=" + c.password));
        if (c.userNo.empty()) {
            EXPECT_LT(answer.size(), 4u) << answer;
            continue;
        }
        // The client splits at "x": exactly two tokens, the second made of a-z (no x) and 0-9.
        const auto tokens = SplitText(answer, "x");
        ASSERT_EQ(tokens.size(), 2u) << answer;
        EXPECT_EQ(tokens[0], c.userNo);
        EXPECT_THAT(tokens[1], testing::MatchesRegex("[a-wyz0-9]+"));
    }
}

TEST_F(SignInTest, ANewSignInReplacesTheKey) {
    const auto first = SignIn("demo", "demo123");
    const auto second = SignIn("demo", "demo123");
    ASSERT_FALSE(first.second.empty());
    ASSERT_FALSE(second.second.empty());
    EXPECT_NE(first.second, second.second);
    EXPECT_TRUE(FolderRows(Get("/sc/index.php?zh=" + first.second + "&ml=0")).empty());
    EXPECT_FALSE(FolderRows(Get("/sc/index.php?zh=" + second.second + "&ml=0")).empty());

    // The hook stands for a sign-in on another machine.
    const std::string elsewhere = Get("/_test/signin-elsewhere?name=demo");
    EXPECT_EQ(elsewhere.rfind("1001x", 0), 0u) << elsewhere;
    EXPECT_TRUE(FolderRows(Get("/sc/index.php?zh=" + second.second)).empty());
}

TEST_F(SignInTest, ARegisteredAccountCanSignIn) {
    const std::string body =
        "zh1=新用户&mm1=" + Gbk("密码1") + "&cfmm1=" + Gbk("密码1") + "&xcfmm1=1";
    EXPECT_FALSE(Post("/zc.php", body).empty());
    const auto tokens = SignIn("新用户", Gbk("密码1"));
    EXPECT_FALSE(tokens.second.empty());
    EXPECT_GT(LeadingInteger(tokens.first), 1003);

    // Registering the same name again is refused, with a non-empty text all the same, and the
    // first password stays valid.
    EXPECT_FALSE(Post("/zc.php", "zh1=新用户&mm1=x&cfmm1=x&xcfmm1=1").empty());
    EXPECT_TRUE(SignIn("新用户", "x").second.empty());
    EXPECT_FALSE(SignIn("新用户", Gbk("密码1")).second.empty());
}

}  // namespace
}  // namespace yz::test
