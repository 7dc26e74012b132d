/*
 * Builds and sends the sign-in post and reads the reply. SignIn first writes the INI credentials
 * entry, encrypted when the form asks to remember and empty otherwise. It then posts SignInBody to
 * SignInAddress and parses the reply with InterpretSignInAnswer.
 */
#include "app/sign_in.h"

#include "app/credentials.h"
#include "app/ini_file.h"
#include "core/config.h"
#include "net/encoding.h"
#include "net/form_body.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {

std::string SignInBody(const SignInForm& form) {
    const std::string account = GbkToUtf8(form.account);
    return ComposeForm({{"zh", account}, {"mm", form.password}});
}

std::string SignInAddress() { return ServiceBase() + "/csx.php"; }

SignInAnswer InterpretSignInAnswer(std::string_view answer) {
    SignInAnswer result;
    const std::string text = RemoveCrLf(answer);
    if (text.size() < 4) return result;
    // For "12x34ab" the tokens are "12" and "34ab", giving userNo 12 and accountKey 34ab.
    const auto tokens = SplitText(text, "x");
    if (tokens.size() < 2 || tokens[0].empty() || tokens[1].empty()) return result;
    result.accepted = true;
    result.userNo = tokens[0];
    result.accountKey = tokens[1];
    return result;
}

SignInAnswer SignIn(const SignInForm& form, const std::string& iniPath) {
    const std::string stored =
        form.remember ? EncryptCredentials(JoinCredentials(form.account, form.password)) : "";
    WriteIniValue(iniPath, kCredentialsSection, kCredentialsKey, stored);
    return InterpretSignInAnswer(WebRequestText(SignInAddress(), "POST", "", "", SignInBody(form)));
}

}  // namespace yz
