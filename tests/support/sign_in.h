#pragma once
// Signing a test's session in at the local service the way the client's sign-in does it, without
// its window: POST /csx.php and the answer "USERNOxKEY" into the session.
#include <string>

#include "core/session_state.h"

namespace yz::test {

// `base` is "http://127.0.0.1:PORT"; the name and the password go into the form as they are
// given. A fatal test failure, with the answer, when the answer is not two parts; wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop there.
void SignInSession(SessionState& session, const std::string& base, const std::string& name,
                   const std::string& password);

}  // namespace yz::test
