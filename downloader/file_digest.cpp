#include "downloader/file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/file_descriptor.h"
#include "net/md5.h"

namespace yz {
namespace {

constexpr size_t kReadBlock = size_t{1} << 20;

std::atomic<int64_t> g_bytesRead{0};

}  // namespace

std::optional<std::string> FileMd5(const std::string& path, const std::atomic<bool>* stop) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return std::nullopt;
    // Read once from start to end: tell the kernel so it reads ahead and drops what was read.
    ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    const Md5Context context = NewMd5Context();
    if (!context) return std::nullopt;
    std::vector<unsigned char> block(kReadBlock);
    for (;;) {
        if (stop && stop->load()) return std::nullopt;
        const ssize_t n = ::read(file.Get(), block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        CountBytesReadForDigest(n);
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(n)) != 1) {
            return std::nullopt;
        }
    }
    return FinalMd5Hex(context.get());
}

int64_t BytesReadForDigests() { return g_bytesRead.load(); }

void CountBytesReadForDigest(int64_t bytes) { g_bytesRead.fetch_add(bytes); }

}  // namespace yz
