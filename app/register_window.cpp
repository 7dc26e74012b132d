/*
 * Builds the registration dialog over the login window: three boxes, the read-only terms and a
 * button that runs Register. Register sends the GBK form through SubmitRegistration and shows the
 * message for the outcome. On Registered it also copies the account and password into the login
 * window's boxes and accepts, which ends the exec in ShowRegisterWindow.
 */
#include "app/register_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "app/login_window.h"
#include "app/registration.h"
#include "app/terms_of_use.h"
#include "core/desktop.h"
#include "ui/handler_guard.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {

void ShowRegisterWindow(LoginWindow& login) {
    RegisterWindow window(login);
    // The dialog lives on the stack. exec is modal and returns after accept or a close, and the
    // dialog is destroyed when this function returns.
    window.exec();
}

RegisterWindow::RegisterWindow(LoginWindow& login) : QDialog(&login), m_login(login) {
    setObjectName("RegisterWindow");
    setWindowTitle(QString::fromUtf8("帐号注册"));
    setGeometry(50, 50, 279, 392);
    PlaceLabel(this, "标签1", {9, 8, 80, 24}, "帐号：");
    m_account = Place<QLineEdit>(this, "编辑框1", {8, 36, 250, 28});
    PlaceLabel(this, "标签2", {10, 66, 80, 24}, "密码：");
    m_password = Place<QLineEdit>(this, "编辑框2", {9, 94, 249, 28});
    PlaceLabel(this, "标签3", {9, 127, 80, 24}, "确认密码：");
    m_confirmation = Place<QLineEdit>(this, "编辑框3", {8, 155, 250, 28});
    PlaceLabel(this, "标签4", {10, 191, 240, 24}, "点击“注册”，即表示您同意下面 使用条款。");
    auto* terms = Place<QPlainTextEdit>(this, "编辑框4", {10, 222, 254, 80});
    terms->setReadOnly(true);
    terms->setPlainText(QString::fromStdString(TermsOfUse()));
    auto* button = Place<QPushButton>(this, "按钮1", {177, 312, 80, 32});
    button->setText(QString::fromUtf8("注册"));
    connect(button, &QPushButton::clicked, this, [this] { Register(); });
}

void RegisterWindow::Register() {
    // The post lets window events run; a second click meanwhile would register the same account
    // again and report that second answer as another success.
    HandlerGuard guard(this, m_registering);
    if (!guard.Entered()) return;
    const RegistrationForm form{QStringToGbk(m_account->text()), QStringToGbk(m_password->text()),
                                QStringToGbk(m_confirmation->text())};
    const RegistrationResult result = SubmitRegistration(form);
    // The dialog may have been destroyed while the post let events run, and then none of its
    // members may be touched.
    if (!guard.Alive()) return;
    const bool registered = result.outcome == RegistrationOutcome::Registered;
    if (registered) {
        // The boxes' texts are copied as typed, not the GBK bytes that were sent.
        m_login.AccountEdit()->setText(m_account->text());
        m_login.PasswordEdit()->setText(m_password->text());
    }
    const std::string message = RegistrationMessage(result);
    if (!message.empty()) ShowInfo(message);
    if (registered) accept();
}

}  // namespace yz
