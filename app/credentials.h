#pragma once
// The remembered credentials: account and password joined by "切割" (GBK), encrypted with
// AES-256-GCM under a key derived from the credential key text, stored as base64 text so that
// no zero byte can cut the stored value.
#include <string>
#include <string_view>

namespace yz {

// Where the sign-in window keeps them: section and key of "配置.ini" in the documents folder.
inline constexpr const char* kCredentialsFileName = "配置.ini";
inline constexpr const char* kCredentialsSection = "帐号密码";
inline constexpr const char* kCredentialsKey = "存储";

// Base64 text of nonce, cipher text and tag; empty only if the cipher itself fails.
std::string EncryptCredentials(std::string_view plaintext);

// The plaintext, or the empty text for anything that does not decrypt and authenticate
// (empty, damaged, another key).
std::string DecryptCredentials(std::string_view stored);

// The GBK plaintext of an account and a password.
std::string JoinCredentials(std::string_view gbkAccount, std::string_view gbkPassword);

// What a decrypted value restores: `remember` when it is not empty; `fill` with both texts
// only when it splits at "切割" into exactly two parts.
struct RestoredCredentials {
    bool remember = false;
    bool fill = false;
    std::string account;   // GBK
    std::string password;  // GBK
};
RestoredCredentials RestoreCredentials(std::string_view plaintext);

}  // namespace yz
