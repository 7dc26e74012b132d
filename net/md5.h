#pragma once
// The MD5 digest as the client compares it: an OpenSSL context owned by RAII, and the final value
// as 32 lowercase hexadecimal digits. Used by the upload client (while sending) and the
// downloader (while and after downloading).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace yz {

struct Md5ContextFree {
    void operator()(EVP_MD_CTX* context) const;
};
using Md5Context = std::unique_ptr<EVP_MD_CTX, Md5ContextFree>;

// A context ready for updates; empty when OpenSSL cannot make one.
Md5Context NewMd5Context();

// The digest of what went into `context`, in lowercase hex; nothing when OpenSSL fails. The
// context is finished by it.
std::optional<std::string> FinalMd5Hex(EVP_MD_CTX* context);

// Whether a computed digest is the one a page gives, in either letter case; an empty digest
// matches nothing.
bool SameMd5(std::string_view computed, std::string_view given);

}  // namespace yz
