// The short answers: sign-in ("/csx.php"), the QQ poll ("/qdlxx.php") and the update file
// ("/ge.txt"). Whatever comes back, an accepted answer hands on exactly the fields its text
// holds in its order, and a refused one is refused for one of the stated reasons.
#include <cstdint>
#include <string>

#include "app/qq_answer.h"
#include "app/sign_in.h"
#include "app/update_check.h"
#include "net/text.h"
#include "tests/fuzz/fuzz_support.h"

using namespace yz;
using namespace yz::fuzz;

namespace {

// `text` is the fields joined by `separator`, possibly followed by the separator and more.
bool StartsWithFields(std::string_view text, const std::vector<std::string>& fields,
                      char separator) {
    std::string joined;
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) joined += separator;
        joined += fields[k];
    }
    return text.starts_with(joined) &&
           (text.size() == joined.size() || text[joined.size()] == separator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);

    const SignInAnswer signIn = InterpretSignInAnswer(answer);
    const std::string flat = RemoveCrLf(answer);
    if (signIn.accepted) {
        FUZZ_CHECK(!signIn.userNo.empty() && !signIn.accountKey.empty());
        FUZZ_CHECK(StartsWithFields(flat, {signIn.userNo, signIn.accountKey}, 'x'));
    } else {
        const auto tokens = SplitText(flat, "x");
        FUZZ_CHECK(flat.size() < 4 || tokens.size() < 2 || tokens[0].empty() || tokens[1].empty());
    }

    const auto qq = ParseQqAnswer(answer);
    const std::string qqText = RemoveCrLf(BytesToText(answer));
    if (qq) {
        FUZZ_CHECK(StartsWithFields(
            qqText, {qq->accountKey, qq->accountName, qq->userNo, qq->password}, '|'));
    } else {
        FUZZ_CHECK(SplitText(qqText, "|").size() < 4);
    }

    const UpdateCheck update = InterpretUpdateFile(answer);
    const auto fields = SplitText(answer, "|");
    const bool current = !fields.empty() && fields[0] == kClientVersion;
    FUZZ_CHECK((update.kind == UpdateCheck::Kind::UpToDate) == current);
    if (update.kind == UpdateCheck::Kind::NewVersion) {
        FUZZ_CHECK(!update.address.empty());
        FUZZ_CHECK(StartsWithFields(answer, {fields[0], update.address}, '|'));
    } else {
        FUZZ_CHECK(update.address.empty());
    }
    return 0;
}
