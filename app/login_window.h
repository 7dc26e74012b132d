#pragma once
// LoginWindow "请先登录": shown modally before MainWindow; signs in, remembers the credentials,
// checks for a newer version.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace yz {

struct Context;

class LoginWindow : public QDialog {
    Q_OBJECT
  public:
    explicit LoginWindow(Context& state, QWidget* parent = nullptr);
    ~LoginWindow() override;

    QLineEdit* AccountEdit() const;   // 编辑框1
    QLineEdit* PasswordEdit() const;  // 编辑框2
    QCheckBox* RememberBox() const;   // 选择框1

    // Starts SignIn on a new worker thread (button 登录, and QQ sign-in). On an accepted
    // answer the window closes with accept().
    void StartSignIn();

    // Closing without a signed-in account ends the program (no message, no further request).
    void done(int result) override;

  private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace yz
