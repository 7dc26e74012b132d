#pragma once
// A small INI reader and writer (UTF-8 file, "[section]" and "key=value" lines). Writing keeps
// every other section, key and comment line as it was.
#include <string>

namespace yz {

// The value, or the empty text when the file, the section or the key is missing.
std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key);

// Sets the value (creating file, section or key as needed). The file is replaced through a
// temporary file so that a crash never leaves half of it. False when it could not be written.
bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace yz
