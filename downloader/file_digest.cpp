/*
 * Computes a one-shot file MD5 through a fresh GrowingFileDigest, and keeps a process-wide atomic
 * count of bytes read for digests.
 */
#include "downloader/file_digest.h"

#include "downloader/growing_digest.h"

namespace yz {
namespace {

std::atomic<int64_t> g_bytesRead{0};

}  // namespace

std::optional<std::string> FileMd5(const std::string& path, const std::atomic<bool>* stop) {
    GrowingFileDigest digest;
    return digest.Finish(path, stop);
}

int64_t BytesReadForDigests() { return g_bytesRead.load(); }

void CountBytesReadForDigest(int64_t bytes) { g_bytesRead.fetch_add(bytes); }

}  // namespace yz
