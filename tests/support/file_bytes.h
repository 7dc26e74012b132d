#pragma once
// Files made and read back byte for byte, and reproducible bytes to fill them with.
#include <cstddef>
#include <string>

namespace yz::test {

// The same seed gives the same bytes on every run and machine; a shorter run is a prefix of a
// longer one with the same seed.
std::string RandomBytes(size_t size, unsigned seed);
// Replaces the file's content; false when it could not be written.
bool WriteFile(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace yz::test
