#pragma once
// The user's documents, desktop and temp folders as the desktop environment names them.
#include "core/config.h"

namespace yz {

Config ConfigWithUserFolders(Config config);

}  // namespace yz
