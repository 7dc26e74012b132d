/*
 * Keeps an MD5 context open on one file, so that a file that only grows is hashed incrementally.
 * Follow checks by stat that the path still names the same device and inode, with no fewer bytes
 * than were hashed; otherwise it reopens the file and starts over. Advance reads with pread from
 * the hashed offset up to a limit, in 1 MiB blocks. Finish advances to the current size and
 * finalizes a copy of the context.
 */
#include "downloader/growing_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "downloader/file_digest.h"

namespace yz {
namespace {

constexpr int64_t kReadBlock = int64_t{1} << 20;

}  // namespace

GrowingFileDigest::GrowingFileDigest() = default;
GrowingFileDigest::~GrowingFileDigest() = default;

void GrowingFileDigest::Reset() {
    m_context.reset();
    m_file = FileDescriptor();
    m_path.clear();
    m_hashed = 0;
}

bool GrowingFileDigest::Follow(const std::string& path, int64_t* size) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        Reset();
        return false;
    }
    // The same path may name another file now (replaced, or written anew): then what was
    // read belongs to the old one.
    if (m_file.Get() < 0 || path != m_path || named.st_dev != m_device || named.st_ino != m_inode ||
        named.st_size < m_hashed) {
        Reset();
        m_file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat opened {};
        if (m_file.Get() < 0 || ::fstat(m_file.Get(), &opened) != 0) {
            Reset();
            return false;
        }
        m_context = NewMd5Context();
        if (!m_context) {
            Reset();
            return false;
        }
        m_path = path;
        m_device = opened.st_dev;
        m_inode = opened.st_ino;
        // The descriptor's own stat replaces the path's, so the size reported belongs to the file
        // actually read.
        named = opened;
    }
    if (size) *size = static_cast<int64_t>(named.st_size);
    return true;
}

bool GrowingFileDigest::Advance(const std::string& path, int64_t upTo,
                                const std::atomic<bool>* stop) {
    if (!Follow(path, nullptr)) return false;
    // Asking for no more than is already hashed succeeds without reading.
    if (upTo <= m_hashed) return true;
    std::vector<unsigned char>& block = m_block;
    if (block.empty()) block.resize(kReadBlock);
    while (m_hashed < upTo) {
        // Returning here keeps the bytes hashed so far, so a later Advance resumes from m_hashed.
        if (stop && stop->load()) return false;
        const size_t want = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(block.size()), upTo - m_hashed));
        // pread at m_hashed leaves the descriptor offset alone, so each byte is read once, in
        // order.
        const ssize_t n = ::pread(m_file.Get(), block.data(), want, m_hashed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // an error, or the file ends before `upTo`
        CountBytesReadForDigest(n);
        if (EVP_DigestUpdate(m_context.get(), block.data(), static_cast<size_t>(n)) != 1) {
            Reset();
            return false;
        }
        m_hashed += n;
    }
    return true;
}

std::optional<std::string> GrowingFileDigest::Finish(const std::string& path,
                                                     const std::atomic<bool>* stop) {
    int64_t size = 0;
    if (!Follow(path, &size) || !Advance(path, size, stop)) return std::nullopt;
    // The digest of what was read so far, from a copy: the context goes on as it was.
    const Md5Context copy(EVP_MD_CTX_new());
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), m_context.get()) != 1) return std::nullopt;
    return FinalMd5Hex(copy.get());
}

}  // namespace yz
