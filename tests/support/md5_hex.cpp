#include "tests/support/md5_hex.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace yz::test {

std::string Md5Hex(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

}  // namespace yz::test
