#pragma once
// The answer of the service's QQ poll "/qdlxx.php": empty until a QQ authorisation has been
// completed for the cookies sent, then "key|name|number|password" (GBK).
#include <optional>
#include <string>
#include <string_view>

namespace yz {

class SessionState;

inline constexpr int kQqSignInSource = 12;
inline constexpr int kQqPollPeriodMs = 3000;

struct QqAnswer {
    std::string accountKey;   // field 1
    std::string accountName;  // field 2
    std::string userNo;       // field 3
    std::string password;     // field 4
    bool operator==(const QqAnswer&) const = default;
};

// The answer's fields once CR LF pairs are gone, or nothing while it is empty or has fewer than
// four fields (an empty fourth field leaves only three, as the split drops a trailing empty
// piece). Fields beyond the fourth are ignored.
std::optional<QqAnswer> ParseQqAnswer(std::string_view answer);

// ServiceBase() + "/qdlxx.php".
std::string QqPollAddress();

// One poll: reads the script with the process cookies and parses what comes back.
std::optional<QqAnswer> PollQqAnswer();

// Stores the answer in the session and marks it as a QQ sign-in.
void ApplyQqAnswer(SessionState& session, const QqAnswer& answer);

}  // namespace yz
