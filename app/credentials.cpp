/*
 * Seals and opens the remembered sign-in text with OpenSSL's AES-256-GCM, carried as base64.
 * Encryption draws a fresh random nonce and packs nonce, cipher text and tag into one buffer.
 * Decryption takes that layout apart and returns empty when any step fails, the tag check
 * included. The key is the SHA-256 digest of a fixed text, the same on every run. Joining and
 * restoring build and split the plaintext around the GBK separator.
 */
#include "app/credentials.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <memory>
#include <vector>

#include "net/encoding.h"
#include "net/text.h"

namespace yz {
namespace {

constexpr std::string_view kKeyText = "580746093x";
// Twelve bytes is GCM's default IV length, so the init calls take the nonce as IV without setting
// a length.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

std::array<unsigned char, SHA256_DIGEST_LENGTH> Key() {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> key{};
    SHA256(reinterpret_cast<const unsigned char*>(kKeyText.data()), kKeyText.size(), key.data());
    return key;
}

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    // Room for four characters per started three-byte group, plus the NUL that EVP_EncodeBlock
    // writes. For example, 38 bytes make 13 groups, so 52 characters in a 53-byte buffer, cut back
    // to 52.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool FromBase64(std::string_view text, std::vector<unsigned char>* bytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes->assign(3 * text.size() / 4 + 1, 0);
    const int n =
        EVP_DecodeBlock(bytes->data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (n < 0) return false;
    size_t size = static_cast<size_t>(n);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;
    bytes->resize(size);
    return true;
}

}  // namespace

std::string EncryptCredentials(std::string_view plaintext) {
    const auto key = Key();
    std::vector<unsigned char> out(kNonceSize + plaintext.size() + kTagSize);
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1) return {};
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    // In GCM, Final adds no bytes, so the tag goes right after the cipher text, which is as long
    // as the plaintext. A failure at any step returns empty rather than a partial value.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &length,
                          reinterpret_cast<const unsigned char*>(plaintext.data()),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            out.data() + kNonceSize + plaintext.size()) != 1) {
        return {};
    }
    return ToBase64(out);
}

std::string DecryptCredentials(std::string_view stored) {
    std::vector<unsigned char> bytes;
    // Anything shorter than nonce plus tag cannot hold a sealed value. Exactly 28 bytes decrypt to
    // the empty text, which callers cannot tell from a failure.
    if (!FromBase64(stored, &bytes) || bytes.size() < kNonceSize + kTagSize) return {};
    const size_t textSize = bytes.size() - kNonceSize - kTagSize;
    const auto key = Key();
    std::string plaintext(textSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    // The expected tag is set before Final, and Final fails when that tag does not authenticate
    // the cipher text under this key and nonce.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plaintext.data()), &length,
                          bytes.data() + kNonceSize, static_cast<int>(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            bytes.data() + kNonceSize + textSize) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plaintext.data()) + length,
                            &length) != 1) {
        return {};
    }
    return plaintext;
}

std::string JoinCredentials(std::string_view gbkAccount, std::string_view gbkPassword) {
    return std::string(gbkAccount) + Gbk("切割") + std::string(gbkPassword);
}

RestoredCredentials RestoreCredentials(std::string_view plaintext) {
    RestoredCredentials restored;
    // Empty means nothing was stored or nothing decrypted, so neither remember nor fill is set.
    if (plaintext.empty()) return restored;
    restored.remember = true;
    const auto parts = SplitText(plaintext, Gbk("切割"));
    if (parts.size() == 2) {
        restored.fill = true;
        restored.account = parts[0];
        restored.password = parts[1];
    }
    return restored;
}

}  // namespace yz
