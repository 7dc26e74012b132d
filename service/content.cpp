/*
 * Describes a file's bytes in one of three kinds and reads them back at any offset. A disk path is
 * read with pread, a shared in-memory string is copied from, and a seed is one short line repeated
 * up to a recorded size. ContentReader opens the disk file once in its constructor, and ReadAt
 * clamps every request to the recorded size. Md5Of walks a reader from offset 0 in 256 KiB blocks.
 * WriteGeneratedFile fills a file on disk with pseudo-random words from a seed.
 */
#include "service/content.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/md5.h"

namespace yz::service {
namespace {

// One block size serves both the hashing reads and the generated writes, so each loop moves at
// most 256 KiB per step.
constexpr size_t kBlock = 256 * 1024;

// Closes the descriptor on every return from WriteGeneratedFile, including the early failure
// returns inside its loops.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

Content Content::OnDisk(std::string path, int64_t size) {
    Content c;
    c.m_kind = Kind::Disk;
    c.m_path = std::move(path);
    c.m_size = size;
    return c;
}

Content Content::InMemory(std::string bytes) {
    Content c;
    c.m_kind = Kind::Memory;
    c.m_size = static_cast<int64_t>(bytes.size());
    // The bytes sit behind a shared pointer to const, so copies of a Content share one buffer
    // instead of duplicating it.
    c.m_bytes = std::make_shared<const std::string>(std::move(bytes));
    return c;
}

// The size need not match the line length: the line repeats until the size is reached. For fileId
// 7 the line "yanzhou seed file 7\n" is 20 bytes, so offset 45 starts at its sixth byte (45 % 20 =
// 5).
Content Content::Seed(int fileId, int64_t size) {
    Content c;
    c.m_kind = Kind::Seed;
    c.m_size = size;
    c.m_seedLine = "yanzhou seed file " + std::to_string(fileId) + "\n";
    return c;
}

// Only the Disk kind can fail here. If open fails, m_ok stays false and every ReadAt answers 0.
ContentReader::ContentReader(Content content) : m_content(std::move(content)) {
    if (m_content.m_kind == Content::Kind::Disk) {
        m_fd = open(m_content.m_path.c_str(), O_RDONLY | O_CLOEXEC);
        m_ok = m_fd >= 0;
    } else {
        m_ok = true;
    }
}

ContentReader::~ContentReader() {
    if (m_fd >= 0) close(m_fd);
}

size_t ContentReader::ReadAt(int64_t offset, char* out, size_t n) {
    // Returning 0 for a bad offset or for the end lets callers treat 0 as "no more bytes",
    // whatever the cause.
    if (!m_ok || offset < 0 || offset >= m_content.m_size) return 0;
    // Keeps reads inside the recorded size. With size 100, offset 90 and n of 256 KiB, only 10
    // bytes are served.
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_content.m_size - offset));
    switch (m_content.m_kind) {
        case Content::Kind::Memory:
            if (!m_content.m_bytes) return 0;
            std::memcpy(out, m_content.m_bytes->data() + offset, n);
            return n;
        case Content::Kind::Seed: {
            const std::string& line = m_content.m_seedLine;
            size_t at = static_cast<size_t>(offset % static_cast<int64_t>(line.size()));
            for (size_t i = 0; i < n; ++i) {
                out[i] = line[at];
                if (++at == line.size()) at = 0;
            }
            return n;
        }
        case Content::Kind::Disk: {
            // pread may return fewer bytes than asked, and an error becomes 0. Md5Of loops on the
            // count that was returned.
            const ssize_t got = pread(m_fd, out, n, offset);
            return got > 0 ? static_cast<size_t>(got) : 0;
        }
    }
    return 0;
}

// Answers an empty string on any failure: an unopenable file, no digest context, or a file shorter
// than its recorded size.
std::string Md5Of(const Content& content) {
    ContentReader reader(content);
    if (!reader.Ok()) return {};
    const Md5Context context = NewMd5Context();
    if (!context) return {};
    std::vector<char> block(kBlock);
    int64_t offset = 0;
    while (offset < content.Size()) {
        const size_t got = reader.ReadAt(offset, block.data(), block.size());
        if (got == 0) return {};  // shorter than recorded: the digest would be wrong
        EVP_DigestUpdate(context.get(), block.data(), got);
        offset += static_cast<int64_t>(got);
    }
    return FinalMd5Hex(context.get()).value_or(std::string());
}

// The same seed and size always produce the same bytes. The file is truncated first, so a failure
// part-way leaves a partial file behind.
bool WriteGeneratedFile(const std::string& path, int64_t size, uint64_t seed) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    FdCloser closer{fd};
    std::vector<uint64_t> block(kBlock / sizeof(uint64_t));
    // The added 1 means seed 0 does not start xorshift at zero, a state that would stay zero
    // forever.
    uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
    int64_t written = 0;
    while (written < size) {
        for (auto& word : block) {
            // xorshift64*: fast, and incompressible enough that no layer can shortcut it.
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            word = state * 0x2545F4914F6CDD1DULL;
        }
        // The final block is cut to the bytes still owed. For 300 KiB, the first block writes 256
        // KiB and the second 44 KiB.
        const size_t n = static_cast<size_t>(std::min<int64_t>(kBlock, size - written));
        const char* data = reinterpret_cast<const char*>(block.data());
        size_t done = 0;
        while (done < n) {
            // write may accept fewer bytes than given, so the loop retries the rest. An error or a
            // zero-byte write aborts with false.
            const ssize_t w = write(fd, data + done, n - done);
            if (w <= 0) return false;
            done += static_cast<size_t>(w);
        }
        written += static_cast<int64_t>(n);
    }
    return true;
}

}  // namespace yz::service
