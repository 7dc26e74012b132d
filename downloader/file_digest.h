#pragma once
// The MD5 of a file, read in blocks (never the whole file in memory), and the comparison with
// the digest a page gives.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace yz {

// 32 lowercase hexadecimal digits; empty when the file cannot be read or `stop` becomes true
// on the way.
std::optional<std::string> FileMd5(const std::string& path,
                                   const std::atomic<bool>* stop = nullptr);

// Whether a computed digest is the one a page gives, in either letter case.
bool SameMd5(std::string_view computed, std::string_view given);

// Bytes read for digests by this process so far (for the benchmarks); each reader counts.
int64_t BytesReadForDigests();
void CountBytesReadForDigest(int64_t bytes);

// Ends an MD5 context: its digest as 32 lowercase hexadecimal digits.
std::optional<std::string> FinalDigestText(EVP_MD_CTX* context);

}  // namespace yz
