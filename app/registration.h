#pragma once
// Registering a new account at "/zc.php": the checks before the post, the form body and the
// reading of the answer.
#include <optional>
#include <string>
#include <string_view>

namespace yz {

// What the user typed, in GBK.
struct RegistrationForm {
    std::string account;
    std::string password;
    std::string confirmation;
};

enum class RegistrationOutcome {
    Incomplete,       // a box is empty; nothing sent
    PasswordsDiffer,  // the two passwords are not the same bytes; nothing sent
    NoAnswer,         // sent, but the answer is empty (service unreachable)
    Refused,          // the service answered with its reason (account taken, ...)
    Registered,       // the service answered "1"
};

struct RegistrationResult {
    RegistrationOutcome outcome = RegistrationOutcome::NoAnswer;
    std::string answer;  // the service's answer as it came (GBK)
};

// Why the form may not be sent (Incomplete, then PasswordsDiffer), or nothing when it may.
std::optional<RegistrationOutcome> RefuseRegistration(const RegistrationForm& form);

// "zh1=" + account in UTF-8 + "&mm1=" + password + "&cfmm1=" + confirmation + "&xcfmm1=1";
// the passwords stay GBK, nothing is URL-encoded.
std::string RegistrationBody(const RegistrationForm& form);

// ServiceBase() + "/zc.php".
std::string RegistrationAddress();

// Empty: NoAnswer. Containing "1", the mark the service's scripts give for a change made:
// Registered. Any other text is the service's reason for refusing the account.
RegistrationResult InterpretRegistrationAnswer(std::string answer);

// Checks, posts and reads the answer.
RegistrationResult SubmitRegistration(const RegistrationForm& form);

// The message box text for a result (UTF-8); empty when nothing is shown.
std::string RegistrationMessage(const RegistrationResult& result);

}  // namespace yz
