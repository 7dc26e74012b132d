/*
 * Computes MD5 digests through OpenSSL's EVP interface: NewMd5Context gives an initialized
 * context, the caller feeds it, FinalMd5Hex finishes it into lowercase hex, and SameMd5 compares
 * the result with a given digest.
 */
#include "net/md5.h"

#include <openssl/evp.h>

#include "net/text.h"

namespace yz {

void Md5ContextFree::operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }

Md5Context NewMd5Context() {
    Md5Context context(EVP_MD_CTX_new());
    // A context that was allocated but failed MD5 setup is released too, so both failures reach
    // the caller as the same empty handle.
    if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) context.reset();
    return context;
}

std::optional<std::string> FinalMd5Hex(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so each digest byte gives two digits, e.g. 0x3f gives "3f".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

bool SameMd5(std::string_view computed, std::string_view given) {
    return !computed.empty() && EqualIgnoringCase(computed, given);
}

}  // namespace yz
