/*
 * Turns the QQ poll script's answer into a QqAnswer and copies it into the session. PollQqAnswer
 * reads the page and parses it; ApplyQqAnswer stores the four fields and the QQ sign-in source.
 */
#include "app/qq_answer.h"

#include "core/config.h"
#include "core/session_state.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {

std::optional<QqAnswer> ParseQqAnswer(std::string_view answer) {
    const std::string text = RemoveCrLf(BytesToText(answer));
    if (text.empty()) return std::nullopt;
    const auto fields = SplitText(text, "|");
    if (fields.size() < 4) return std::nullopt;
    // Fields map in order to key, name, number and password, so "K|N|7|P" gives accountKey K,
    // accountName N, userNo 7 and password P.
    return QqAnswer{fields[0], fields[1], fields[2], fields[3]};
}

std::string QqPollAddress() { return ServiceBase() + "/qdlxx.php"; }

std::optional<QqAnswer> PollQqAnswer() { return ParseQqAnswer(ReadPage(QqPollAddress())); }

void ApplyQqAnswer(SessionState& session, const QqAnswer& answer) {
    session.SetAccountName(answer.accountName);
    session.SetAccountKey(answer.accountKey);
    session.SetUserNo(answer.userNo);
    session.SetAccountPassword(answer.password);
    session.SetSignInSource(kQqSignInSource);
}

}  // namespace yz
