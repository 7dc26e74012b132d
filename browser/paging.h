#pragma once
// The paging rules of the file list; its addresses come from core/service_addresses.h.
#include <optional>
#include <string>
#include <vector>

#include "core/service_addresses.h"

namespace yz {

// "上一页" from page n: nothing below page 0.
std::optional<int> PreviousPageIndex(int n);
// "下一页" from page n: no upper bound, but never past the largest index a number can hold.
int NextPageIndex(int n);

// Most entries the page combo is given: a page that claims more pages than this must not
// freeze the window while the combo fills.
inline constexpr int kMaxPageChoices = 10000;
// "0", "1", ... up to count - 1 (none for a count of 0 or less; at most kMaxPageChoices).
std::vector<std::string> PageChoices(int count);

// The entry to select for a wanted index in a list of `count` entries: past the last entry
// gives the last, below 0 gives the first, an empty list gives -1 (nothing).
int ChoiceIndex(int wanted, int count);

}  // namespace yz
