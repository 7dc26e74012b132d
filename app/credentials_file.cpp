/*
 * Joins the configured documents folder with the credentials file name, creating the folder first;
 * a failure to create it is ignored.
 */
#include "app/credentials_file.h"

#include <filesystem>

#include "app/credentials.h"
#include "core/config.h"

namespace yz {

std::string CredentialsFilePath() {
    const std::filesystem::path folder = CurrentConfig().documentsDir;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / kCredentialsFileName).string();
}

}  // namespace yz
