/*
 * Parses the update file into an UpdateCheck and builds its address. A first field equal to
 * kClientVersion means up to date even without an address.
 */
#include "app/update_check.h"

#include "core/config.h"
#include "net/text.h"

namespace yz {

UpdateCheck InterpretUpdateFile(std::string_view text) {
    UpdateCheck check;
    const auto fields = SplitText(text, "|");
    if (fields.empty()) return check;
    if (fields[0] == kClientVersion) {
        check.kind = UpdateCheck::Kind::UpToDate;
    } else if (fields.size() >= 2 && !fields[1].empty()) {
        check.kind = UpdateCheck::Kind::NewVersion;
        check.address = fields[1];
    }
    return check;
}

std::string UpdateFileAddress() { return ServiceBase() + "/ge.txt"; }

}  // namespace yz
