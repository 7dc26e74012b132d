#pragma once
// The one place where GBK byte strings meet QString. Header-only so that the Qt-free part of
// this module does not link Qt; only window code includes it.
#include <QString>
#include <string>
#include <string_view>

#include "net/encoding.h"

namespace yz {

inline QString GbkToQString(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

inline std::string QStringToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

}  // namespace yz
