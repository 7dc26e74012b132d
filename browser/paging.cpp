/*
 * Stateless index arithmetic for the page controls; out-of-range input is clamped, never an error.
 */
#include "browser/paging.h"

#include <algorithm>
#include <climits>

namespace yz {

std::optional<int> PreviousPageIndex(int n) {
    if (n <= 0) return std::nullopt;
    return n - 1;
}

// Without the INT_MAX check, n + 1 would overflow.
int NextPageIndex(int n) { return n == INT_MAX ? INT_MAX : n + 1; }

std::vector<std::string> PageChoices(int count) {
    std::vector<std::string> choices;
    // A count of -3 gives no choices; 20000 gives 10000, "0" to "9999".
    const int n = std::clamp(count, 0, kMaxPageChoices);
    choices.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) choices.push_back(std::to_string(k));
    return choices;
}

int ChoiceIndex(int wanted, int count) {
    if (count <= 0) return -1;
    return std::clamp(wanted, 0, count - 1);
}

}  // namespace yz
