#pragma once
// One row of a folder or file list as scraped: the text shown (GBK) and the id kept as the
// entry's value.
#include <string>

namespace yz {

struct ListEntry {
    std::string text;
    int id = 0;
    bool operator==(const ListEntry&) const = default;
};

}  // namespace yz
