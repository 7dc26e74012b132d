#pragma once
// Sign-in without windows: the form the window hands over, the request to "/csx.php" and the
// rules for its answer. Texts are GBK.
#include <string>
#include <string_view>

namespace yz {

inline constexpr const char* kSignInFailedMessage = "登录失败，帐号密码错误！";
inline constexpr const char* kSignedInLogLine = "成功登录软件！";
inline constexpr const char* kWelcomePrefix = "欢迎您回来：";

struct SignInForm {
    std::string account;    // GBK, as typed into 编辑框1
    std::string password;   // GBK, as typed into 编辑框2
    bool remember = false;  // 选择框1
};

// "zh=" + the account as UTF-8 + "&mm=" + the password as typed (GBK); nothing URL-encoded.
std::string SignInBody(const SignInForm& form);
std::string SignInAddress();

struct SignInAnswer {
    bool accepted = false;
    std::string userNo;
    std::string accountKey;
};

// Line breaks removed; fewer than 4 bytes fail. The rest is split at "x": the first two tokens
// are the user number and the account key; further tokens are ignored. An answer without two
// non-empty tokens is refused too (accepting it would leave the session without a key).
SignInAnswer InterpretSignInAnswer(std::string_view answer);

// The whole request: remembers (or forgets) the credentials in the INI file first, whatever
// the answer turns out to be, then posts and interprets the answer.
SignInAnswer SignIn(const SignInForm& form, const std::string& iniPath);

}  // namespace yz
