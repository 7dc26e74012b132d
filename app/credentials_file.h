#pragma once
// Where the remembered credentials live: "配置.ini" in the user's documents folder.
#include <string>

namespace yz {

// The path (UTF-8); the documents folder is created when it is missing so the file can be
// written.
std::string CredentialsFilePath();

}  // namespace yz
