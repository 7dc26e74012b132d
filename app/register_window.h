#pragma once
// RegisterWindow "帐号注册", shown modally over LoginWindow by its button 注册.
class QWidget;

namespace yz {

class LoginWindow;

// Shows the window modally and returns when it is closed; on success the account and password
// are in the login window's boxes.
void ShowRegisterWindow(LoginWindow& login);

}  // namespace yz
