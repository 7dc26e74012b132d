#pragma once
// RegisterWindow "帐号注册", shown modally over LoginWindow by its button 注册.
#include <QDialog>

class QLineEdit;
class QWidget;

namespace yz {

class LoginWindow;

// Shows the window modally and returns when it is closed; on success the account and password
// are in the login window's boxes.
void ShowRegisterWindow(LoginWindow& login);

class RegisterWindow : public QDialog {
    Q_OBJECT
  public:
    explicit RegisterWindow(LoginWindow& login);

  private:
    // 按钮1 "注册": checks, posts to the service, and on an answer fills the login window.
    void Register();

    LoginWindow& m_login;
    QLineEdit* m_account = nullptr;       // 编辑框1
    QLineEdit* m_password = nullptr;      // 编辑框2
    QLineEdit* m_confirmation = nullptr;  // 编辑框3
    bool m_registering = false;
};

}  // namespace yz
