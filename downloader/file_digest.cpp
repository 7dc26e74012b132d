#include "downloader/file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace yz {
namespace {

constexpr size_t kReadBlock = size_t{1} << 20;

std::atomic<int64_t> g_bytesRead{0};

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> FileMd5(const std::string& path, const std::atomic<bool>* stop) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return std::nullopt;
    // Read once from start to end: tell the kernel so it reads ahead and drops what was read.
    ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
    std::vector<unsigned char> block(kReadBlock);
    for (;;) {
        if (stop && stop->load()) return std::nullopt;
        const ssize_t n = ::read(file.Get(), block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        g_bytesRead.fetch_add(n);
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(n)) != 1) {
            return std::nullopt;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

bool SameMd5(std::string_view computed, std::string_view given) {
    if (computed.empty() || computed.size() != given.size()) return false;
    for (size_t i = 0; i < computed.size(); ++i) {
        if (LowerAscii(computed[i]) != LowerAscii(given[i])) return false;
    }
    return true;
}

int64_t BytesReadForDigests() { return g_bytesRead.load(); }

}  // namespace yz
