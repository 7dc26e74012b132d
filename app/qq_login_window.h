#pragma once
// QqLoginWindow: the service's QQ sign-in page in an embedded browser, polled every 3 s.
namespace yz {

struct AppState;
class LoginWindow;

// Shows the window modally over the login window and returns when it is gone (closed by the
// user, or after a completed QQ authorisation that started SignIn).
void ShowQqLoginWindow(AppState& state, LoginWindow& login);

}  // namespace yz
