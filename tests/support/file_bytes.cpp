/*
 * File helpers for tests: deterministic random bytes, and whole-file binary writes, reads and
 * existence checks.
 */
#include "tests/support/file_bytes.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

namespace yz::test {

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    // mt19937 is deterministic, so the same seed and size always give the same bytes; each byte is
    // the low 8 bits of one draw.
    for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False if the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    struct stat status {};
    // True for any path stat succeeds on, directories included.
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace yz::test
