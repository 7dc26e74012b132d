#pragma once
// File rows and the page count of one page of the file listing.
#include <string>
#include <vector>

#include "core/list_entry.h"

namespace yz {

// The design-time file-row pattern as GBK (the second "&nbsp" has no semicolon on purpose).
std::string DefaultFileRowPattern();

// One entry per match: the display text as the page has it (markup kept) and the file id.
std::vector<ListEntry> ExtractFileRows(const std::string& page, const std::string& pattern);

// The number after "总共有" up to "页"; 0 when the page has none.
int PageCount(const std::string& page);

}  // namespace yz
