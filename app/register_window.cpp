#include "app/register_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "app/login_window.h"
#include "app/registration.h"
#include "app/terms_of_use.h"
#include "net/desktop.h"
#include "net/qt_gbk.h"

namespace yz {
namespace {

template <typename Control>
Control* Place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(x, y, w, h);
    return control;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                   int h) {
    auto* label = Place<QLabel>(parent, name, x, y, w, h);
    label->setText(QString::fromUtf8(text));
    return label;
}

}  // namespace

void ShowRegisterWindow(LoginWindow& login) {
    RegisterWindow window(login);
    window.exec();
}

RegisterWindow::RegisterWindow(LoginWindow& login) : QDialog(&login), m_login(login) {
    setObjectName("RegisterWindow");
    setWindowTitle(QString::fromUtf8("帐号注册"));
    setGeometry(50, 50, 279, 392);
    PlaceLabel(this, "标签1", "帐号：", 9, 8, 80, 24);
    m_account = Place<QLineEdit>(this, "编辑框1", 8, 36, 250, 28);
    PlaceLabel(this, "标签2", "密码：", 10, 66, 80, 24);
    m_password = Place<QLineEdit>(this, "编辑框2", 9, 94, 249, 28);
    PlaceLabel(this, "标签3", "确认密码：", 9, 127, 80, 24);
    m_confirmation = Place<QLineEdit>(this, "编辑框3", 8, 155, 250, 28);
    PlaceLabel(this, "标签4", "点击“注册”，即表示您同意下面 使用条款。", 10, 191, 240, 24);
    auto* terms = Place<QPlainTextEdit>(this, "编辑框4", 10, 222, 254, 80);
    terms->setReadOnly(true);
    terms->setPlainText(QString::fromStdString(TermsOfUse()));
    auto* button = Place<QPushButton>(this, "按钮1", 177, 312, 80, 32);
    button->setText(QString::fromUtf8("注册"));
    connect(button, &QPushButton::clicked, this, [this] { Register(); });
}

void RegisterWindow::Register() {
    // The post lets window events run; a second click meanwhile would register the same account
    // again and report that second answer as another success.
    if (m_registering) return;
    m_registering = true;
    const RegistrationForm form{QStringToGbk(m_account->text()), QStringToGbk(m_password->text()),
                                QStringToGbk(m_confirmation->text())};
    QPointer<RegisterWindow> self(this);
    const RegistrationResult result = SubmitRegistration(form);
    if (!self) return;
    m_registering = false;
    const bool registered = result.outcome == RegistrationOutcome::Registered;
    if (registered) {
        m_login.AccountEdit()->setText(m_account->text());
        m_login.PasswordEdit()->setText(m_password->text());
    }
    const std::string message = RegistrationMessage(result);
    if (!message.empty()) ShowInfo(message);
    if (registered) accept();
}

}  // namespace yz
