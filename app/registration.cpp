/*
 * Checks a registration form locally, posts it to the service and maps the answer to an outcome
 * and a message. SubmitRegistration sends nothing when RefuseRegistration finds a reason.
 * Otherwise it posts RegistrationBody and hands the reply to InterpretRegistrationAnswer, and
 * RegistrationMessage then picks the text to show.
 */
#include "app/registration.h"

#include "core/config.h"
#include "net/encoding.h"
#include "net/form_body.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {

std::optional<RegistrationOutcome> RefuseRegistration(const RegistrationForm& form) {
    // Emptiness is checked first, so a form with every box empty reports Incomplete, never
    // PasswordsDiffer.
    if (form.account.empty() || form.password.empty() || form.confirmation.empty()) {
        return RegistrationOutcome::Incomplete;
    }
    if (form.password != form.confirmation) return RegistrationOutcome::PasswordsDiffer;
    return std::nullopt;
}

std::string RegistrationBody(const RegistrationForm& form) {
    const std::string account = GbkToUtf8(form.account);
    return ComposeForm(
        {{"zh1", account}, {"mm1", form.password}, {"cfmm1", form.confirmation}, {"xcfmm1", "1"}});
}

std::string RegistrationAddress() { return ServiceBase() + "/zc.php"; }

RegistrationResult InterpretRegistrationAnswer(std::string answer) {
    RegistrationResult result;
    // An empty reply keeps the default NoAnswer outcome with empty text, for which
    // RegistrationMessage returns nothing to show.
    if (answer.empty()) return result;
    // A refusal ("该帐号已存在") must not read as a new account: the login boxes would be
    // filled with a password the account does not have.
    result.outcome =
        FindText(answer, "1") > 0 ? RegistrationOutcome::Registered : RegistrationOutcome::Refused;
    result.answer = std::move(answer);
    return result;
}

RegistrationResult SubmitRegistration(const RegistrationForm& form) {
    if (const auto refusal = RefuseRegistration(form)) return {*refusal, {}};
    return InterpretRegistrationAnswer(
        WebRequestText(RegistrationAddress(), "POST", "", "", RegistrationBody(form)));
}

std::string RegistrationMessage(const RegistrationResult& result) {
    switch (result.outcome) {
        case RegistrationOutcome::Incomplete:
            return "填写不完整";
        case RegistrationOutcome::PasswordsDiffer:
            return "二次密码不重复！";
        case RegistrationOutcome::Registered:
            return "帐号注册成功！";
        case RegistrationOutcome::Refused:
            // The service's reason is GBK; it is converted here so this message is UTF-8 like the
            // fixed ones.
            return "帐号注册失败：" + GbkToUtf8(RemoveCrLf(result.answer));
        case RegistrationOutcome::NoAnswer:
            break;
    }
    return {};
}

}  // namespace yz
