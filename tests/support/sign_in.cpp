#include "tests/support/sign_in.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/text.h"
#include "net/web_request.h"

namespace yz::test {

void SignInSession(SessionState& session, const std::string& base, const std::string& name,
                   const std::string& password) {
    const std::string answer =
        WebRequestText(base + "/csx.php", "POST", "", "", "zh=" + name + "&mm=" + password);
    const std::vector<std::string> tokens = SplitText(RemoveCrLf(answer), "x");
    ASSERT_EQ(tokens.size(), 2u) << answer;
    session.SetUserNo(tokens[0]);
    session.SetAccountKey(tokens[1]);
}

}  // namespace yz::test
