#include "app/credentials_file.h"

#include <QDir>
#include <QStandardPaths>

#include "app/credentials.h"

namespace yz {

std::string CredentialsFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::fromUtf8(kCredentialsFileName)).toStdString();
}

}  // namespace yz
