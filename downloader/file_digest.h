#pragma once
// The MD5 of a file, read in blocks (never the whole file in memory).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace yz {

// 32 lowercase hexadecimal digits; empty when the file cannot be read or `stop` becomes true
// on the way.
std::optional<std::string> FileMd5(const std::string& path,
                                   const std::atomic<bool>* stop = nullptr);

// Bytes read for digests by this process so far (for the benchmarks); each reader counts.
int64_t BytesReadForDigests();
void CountBytesReadForDigest(int64_t bytes);

}  // namespace yz
