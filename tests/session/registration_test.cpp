// Registration without windows: the checks in their order, the body, the reading of the answer.
#include "app/registration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/terms_of_use.h"
#include "net/encoding.h"

namespace yz {
namespace {

// One row of the table: the form's three boxes are account, password and confirmation, in that
// order. `refusal` is empty when RefuseRegistration lets the form go.
struct FormCase {
    const char* what;
    RegistrationForm form;
    std::optional<RegistrationOutcome> refusal;
    const char* message;  // what the user sees for the refusal, empty when the form may go
};

// The row "empty box and different passwords" gives Incomplete, so the empty-box check runs before
// the comparison. The comparison is byte for byte: a change of case or a trailing blank makes the
// passwords differ, while a lone blank counts as filled.
TEST(Registration, EmptyBoxesAreReportedBeforeDifferentPasswords) {
    const FormCase cases[] = {
        {"all filled and equal", {"alice", "Secret1", "Secret1"}, std::nullopt, ""},
        {"account empty",
         {"", "Secret1", "Secret1"},
         RegistrationOutcome::Incomplete,
         "填写不完整"},
        {"password empty", {"alice", "", "Secret1"}, RegistrationOutcome::Incomplete, "填写不完整"},
        {"confirmation empty",
         {"alice", "Secret1", ""},
         RegistrationOutcome::Incomplete,
         "填写不完整"},
        {"empty box and different passwords",
         {"", "a", "b"},
         RegistrationOutcome::Incomplete,
         "填写不完整"},
        {"confirmation differs in case only",
         {"alice", "Secret1", "secret1"},
         RegistrationOutcome::PasswordsDiffer,
         "二次密码不重复！"},
        {"confirmation with a trailing blank",
         {"alice", "Secret1", "Secret1 "},
         RegistrationOutcome::PasswordsDiffer,
         "二次密码不重复！"},
        {"blank passwords are not empty", {"alice", " ", " "}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto refusal = RefuseRegistration(c.form);
        EXPECT_EQ(refusal, c.refusal) << c.what;
        if (refusal) {
            // Only the outcome is filled in, so a refusal's message must depend on the outcome
            // alone.
            EXPECT_EQ(RegistrationMessage({*refusal, {}}), c.message) << c.what;
        }
    }
}

// The account is given as GBK but must reach the body as the UTF-8 literal. The passwords pass
// through unescaped, so the appended "&x=1" shows up as an extra field after each of them. The
// body always ends with the fixed field xcfmm1=1.
TEST(Registration, AccountGoesAsUtf8AndPasswordsAsTypedWithoutEscaping) {
    const RegistrationForm form{Gbk("砚舟新用户"), Gbk("密码") + "&x=1", Gbk("密码") + "&x=1"};
    EXPECT_EQ(RegistrationBody(form),
              "zh1=砚舟新用户&mm1=" + Gbk("密码") + "&x=1&cfmm1=" + Gbk("密码") + "&x=1&xcfmm1=1");
}

// One answer read back from the service, with the outcome and the message the user would see.
struct AnswerCase {
    const char* what;
    std::string answer;
    RegistrationOutcome outcome;
    std::string message;
};

// A trailing CR LF is dropped before the answer is compared with "1". An empty answer gives
// NoAnswer and an empty message. Any other text is Refused: its message is a fixed prefix followed
// by the answer converted from GBK, without the line break.
TEST(Registration, OnlyTheServiceMarkOfADoneChangeReadsAsRegistered) {
    const AnswerCase cases[] = {
        {"done", "1", RegistrationOutcome::Registered, "帐号注册成功！"},
        {"done with a line break", "1\r\n", RegistrationOutcome::Registered, "帐号注册成功！"},
        {"unreachable or empty", "", RegistrationOutcome::NoAnswer, ""},
        {"account taken", Gbk("该帐号已存在"), RegistrationOutcome::Refused,
         "帐号注册失败：该帐号已存在"},
        {"passwords refused", Gbk("两次密码不一致") + "\r\n", RegistrationOutcome::Refused,
         "帐号注册失败：两次密码不一致"},
    };
    for (const auto& c : cases) {
        const RegistrationResult result = InterpretRegistrationAnswer(c.answer);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(RegistrationMessage(result), c.message) << c.what;
    }
}

// The test treats a '?' in the converted text as a character that had no GBK form.
TEST(Registration, TermsOfUseFillTheBoxWithAboutThreeAndAHalfThousandBytes) {
    const std::string gbk = Gbk(TermsOfUse());
    EXPECT_GT(gbk.size(), 3300u);
    EXPECT_LT(gbk.size(), 3900u);
    EXPECT_EQ(gbk.find('?'), std::string::npos) << "every character has a GBK form";
}

}  // namespace
}  // namespace yz
