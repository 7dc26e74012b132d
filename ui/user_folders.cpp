/*
 * Fills the config's home, documents, desktop and temp folders from Qt's writable standard
 * locations.
 */
#include "ui/user_folders.h"

#include <QStandardPaths>

namespace yz {
namespace {

void Take(QStandardPaths::StandardLocation location, std::string& folder) {
    const QString path = QStandardPaths::writableLocation(location);
    // An empty path means Qt names no such folder, so the value already in the config stays.
    if (!path.isEmpty()) folder = path.toStdString();
}

}  // namespace

Config ConfigWithUserFolders(Config config) {
    Take(QStandardPaths::HomeLocation, config.homeDir);
    Take(QStandardPaths::DocumentsLocation, config.documentsDir);
    Take(QStandardPaths::DesktopLocation, config.desktopDir);
    Take(QStandardPaths::TempLocation, config.tempDir);
    return config;
}

}  // namespace yz
