#pragma once
// The MD5 of a file that is being written from several places at once, following the part
// from byte 0 that is known to be complete: each step reads only the bytes added since the
// previous one, so by the time the writing ends only the tail is left to read.
//
// A file that is not the one followed so far (replaced under the same path, or shorter than
// what was already read) starts the digest again from byte 0. Not thread-safe: one thread at a
// time drives it.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_descriptor.h"
#include "net/md5.h"

namespace yz {

class GrowingFileDigest {
  public:
    GrowingFileDigest();
    ~GrowingFileDigest();
    GrowingFileDigest(const GrowingFileDigest&) = delete;
    GrowingFileDigest& operator=(const GrowingFileDigest&) = delete;

    // Reads the file at `path` up to byte `upTo` (exclusive) into the digest. False when the
    // file cannot be read or `stop` becomes true; the bytes read so far stay counted.
    bool Advance(const std::string& path, int64_t upTo, const std::atomic<bool>* stop = nullptr);

    // Reads to the end of the file at `path`; its MD5 as 32 lowercase hexadecimal digits, or
    // nothing when it cannot be read or `stop` comes. The state stays: the same file, grown or
    // not, can be finished again.
    std::optional<std::string> Finish(const std::string& path,
                                      const std::atomic<bool>* stop = nullptr);

    // Forgets everything read: the next step starts at byte 0.
    void Reset();

    // Bytes of the file in the digest.
    int64_t Hashed() const { return m_hashed; }

  private:
    // Opens `path` unless it is the file already open; with `size`, the file's length.
    bool Follow(const std::string& path, int64_t* size);

    Md5Context m_context;
    FileDescriptor m_file;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int64_t m_hashed = 0;
    std::vector<unsigned char> m_block;  // one read's bytes, kept between steps
};

}  // namespace yz
