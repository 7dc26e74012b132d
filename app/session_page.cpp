#include "app/session_page.h"

#include "core/config.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {

bool SignedInElsewhere(std::string_view page) {
    const std::string text = BytesToText(page);
    // A page that still carries the link belongs to a valid key, whatever the key reads.
    if (FindText(text, kSessionLinkMarker) > 0) return false;
    return TextBetween(text, kSessionLinkMarker, kSessionLinkEnd) == kSignedInElsewhereCut;
}

std::string SessionPageAddress(const std::string& accountKey) {
    return ServiceBase() + "/sc/index1.php?zh=" + accountKey;
}

bool CheckSession(const std::string& accountKey) {
    if (accountKey.empty()) return false;
    return SignedInElsewhere(ReadPage(SessionPageAddress(accountKey)));
}

}  // namespace yz
