// The QQ poll's answer: four fields or nothing.
#include "app/qq_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/session_state.h"
#include "net/encoding.h"

namespace yz {
namespace {

// expected is nullopt when the answer must be rejected as a whole.
struct AnswerCase {
    const char* what;
    std::string answer;
    std::optional<QqAnswer> expected;
};

TEST(QqAnswer, FourFieldsOrNothing) {
    const std::string name = Gbk("砚舟用户");
    const std::string password = Gbk("砚舟密码");
    // Parsing removes line breaks first ("10\r\n01" becomes "1001"). It then needs four non-empty
    // fields and ignores any after the fourth. The last case is 16 bytes long: "k9|demo|1001"
    // (12), a zero byte, then "|pw" (3). Cut at the zero it leaves three fields, so it is
    // rejected.
    const AnswerCase cases[] = {
        {"full answer", "k9|demo|1001|demo123", QqAnswer{"k9", "demo", "1001", "demo123"}},
        {"GBK name and password", "k9|" + name + "|1002|" + password,
         QqAnswer{"k9", name, "1002", password}},
        {"trailing separator keeps four fields", "k9|demo|1001|demo123|",
         QqAnswer{"k9", "demo", "1001", "demo123"}},
        {"fields beyond the fourth ignored", "k9|demo|1001|demo123|extra|more",
         QqAnswer{"k9", "demo", "1001", "demo123"}},
        {"line breaks removed", "k9|demo|10\r\n01|demo123\r\n",
         QqAnswer{"k9", "demo", "1001", "demo123"}},
        {"empty", "", std::nullopt},
        {"only line breaks", "\r\n\r\n", std::nullopt},
        {"three fields", "k9|demo|1001", std::nullopt},
        {"empty fourth field", "k9|demo|1001|", std::nullopt},
        {"separator inside a GBK character is no separator",
         // 0x7C ("|") as the second byte of a double-byte character.
         "k9|demo|1001\x81\x7C"
         "x",
         std::nullopt},
        {"failed read (zero bytes)", std::string(255, '\0'), std::nullopt},
        {"zero byte cuts the answer", std::string("k9|demo|1001\0|pw", 16), std::nullopt},
    };
    // std::optional equality also checks that a rejected answer gives no value.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseQqAnswer(c.answer), c.expected) << c.what;
    }
}

// Applying an answer copies all four fields into the session and sets the sign-in source to 12.
TEST(QqAnswer, AppliedAnswerFillsTheSessionAndMarksQqSignIn) {
    SessionState session;
    ApplyQqAnswer(session, QqAnswer{"k9", "demo", "1001", "demo123"});
    EXPECT_EQ(session.AccountKey(), "k9");
    EXPECT_EQ(session.AccountName(), "demo");
    EXPECT_EQ(session.UserNo(), "1001");
    EXPECT_EQ(session.AccountPassword(), "demo123");
    EXPECT_EQ(session.SignInSource(), 12);
}

}  // namespace
}  // namespace yz
