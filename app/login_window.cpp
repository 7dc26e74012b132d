/*
 * Builds the sign-in dialog and runs its two jobs on worker threads started through the context's
 * background set. When the dialog opens, the saved credentials are read from the INI file,
 * decrypted and put into the boxes, and then the update file is fetched and interpreted. On each
 * sign-in press, the boxes are read on the window thread, SignIn runs on the worker, and an
 * accepted answer goes into the session before the dialog is accepted. Workers reach the window
 * only through a QPointer inside Run, so their window work does nothing once the window is gone.
 */
#include "app/login_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/credentials.h"
#include "app/credentials_file.h"
#include "app/ini_file.h"
#include "app/qq_login_window.h"
#include "app/register_window.h"
#include "app/sign_in.h"
#include "app/update_check.h"
#include "core/config.h"
#include "core/context.h"
#include "core/desktop.h"
#include "core/program_end.h"
#include "core/window_thread.h"
#include "net/text.h"
#include "net/web_request.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {
// Holds the context reference and the three input boxes that the workers read and fill; the boxes
// stay null until the constructor places them.
struct LoginWindow::Impl {
    explicit Impl(Context& s) : state(s) {}
    Context& state;
    QLineEdit* account = nullptr;
    QLineEdit* password = nullptr;
    QCheckBox* remember = nullptr;
};

namespace {

// Runs on a worker, so the INI read and the update page read never block the window thread.
// ProgramEndRequested is checked after each slow step so that nothing is shown or logged once the
// program is ending.
void RestoreAndCheckUpdate(QPointer<LoginWindow> window, Context& state,
                           const std::string& iniPath) {
    const RestoredCredentials restored = RestoreCredentials(
        DecryptCredentials(ReadIniValue(iniPath, kCredentialsSection, kCredentialsKey)));
    // Closed without an account: the program is ending and nothing more may happen.
    if (ProgramEndRequested()) return;
    if (restored.remember) {
        // Waits: the boxes hold the restored account before the update check goes on.
        Run([&] {
            // The window may have been closed and deleted while the INI file was read; the
            // QPointer is then null and the boxes are left alone.
            if (!window) return;
            window->RememberBox()->setChecked(true);
            // remember without fill ticks the box but leaves both fields empty.
            if (!restored.fill) return;
            window->AccountEdit()->setText(GbkToQString(restored.account));
            window->PasswordEdit()->setText(GbkToQString(restored.password));
        });
    }

    if (ProgramEndRequested()) return;
    const UpdateCheck update = InterpretUpdateFile(BytesToText(ReadPage(UpdateFileAddress())));
    if (ProgramEndRequested()) return;
    switch (update.kind) {
        case UpdateCheck::Kind::UpToDate:
            state.log.Append(kUpToDateLogLine);
            break;
        case UpdateCheck::Kind::NewVersion:
            // Only a yes opens the new version's address; a no logs nothing.
            if (AskYesNo(kNewVersionQuestion)) OpenInDefaultBrowser(update.address);
            break;
        case UpdateCheck::Kind::Unknown:
            state.log.Append(kUpdateUnknownLogLine);
            break;
    }
}

// Reads the form on the window thread, sends it from the worker, then accepts on the window
// thread. open stays false when the window is already gone at the first Run, so no request is
// sent.
void SignInOnWorker(QPointer<LoginWindow> window, Context& state, const std::string& iniPath) {
    SignInForm form;
    bool open = false;
    Run([&] {
        if (!window) return;
        open = true;
        form.account = QStringToGbk(window->AccountEdit()->text());
        form.password = QStringToGbk(window->PasswordEdit()->text());
        form.remember = window->RememberBox()->isChecked();
    });
    if (!open) return;

    const SignInAnswer answer = SignIn(form, iniPath);
    // The window was closed without an account while the answer was on its way.
    if (ProgramEndRequested()) return;
    // A refused answer shows a message and leaves the dialog open for another try.
    if (!answer.accepted) {
        ShowInfo(kSignInFailedMessage);
        return;
    }
    std::string accountName;
    bool accepted = false;
    Run([&] {
        // A second sign-in that was already under way when the first closed the window
        // changes nothing.
        if (!window || window->result() == QDialog::Accepted || ProgramEndRequested()) return;
        // The name is read again from the box at acceptance, not taken from form, so it is
        // whatever the box holds at this moment.
        accountName = QStringToGbk(window->AccountEdit()->text());
        state.session.SetUserNo(answer.userNo);
        state.session.SetAccountKey(answer.accountKey);
        state.session.SetAccountName(accountName);
        accepted = true;
        // accept() reaches done(), whose empty-key check now finds the key set just above and so
        // does not end the program; setting the key after accept would end it.
        window->accept();
    });
    if (!accepted) return;
    // setWelcomeCaption may be unset, hence the check; it is called from the worker after the
    // window thread has accepted.
    if (state.setWelcomeCaption) state.setWelcomeCaption(kWelcomePrefix + GbkToUtf8(accountName));
    state.log.Append(kSignedInLogLine);
}

}  // namespace

LoginWindow::LoginWindow(Context& state, QWidget* parent)
    : QDialog(parent), m_impl(new Impl(state)) {
    setWindowTitle(QStringLiteral("请先登录"));
    setGeometry(50, 50, 302, 344);
    setFixedSize(302, 344);

    Place<QLabel>(this, "标签1", {24, 16, 80, 24}, QStringLiteral("帐号："));
    m_impl->account = Place<QLineEdit>(this, "编辑框1", {24, 48, 240, 32});
    Place<QLabel>(this, "标签2", {24, 88, 80, 24}, QStringLiteral("密码："));
    m_impl->password = Place<QLineEdit>(this, "编辑框2", {24, 120, 240, 32});
    m_impl->password->setEchoMode(QLineEdit::Password);
    m_impl->password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    auto* signIn = Place<QPushButton>(this, "按钮1", {24, 160, 64, 32}, QStringLiteral("登录"));
    auto* reg = Place<QPushButton>(this, "按钮2", {96, 160, 64, 32}, QStringLiteral("注册"));
    auto* recover =
        Place<QPushButton>(this, "按钮3", {168, 160, 96, 32}, QStringLiteral("找回密码"));
    auto* qq = Place<QPushButton>(this, "按钮4", {24, 200, 240, 32}, QStringLiteral("QQ登录"));
    m_impl->remember = Place<QCheckBox>(this, "选择框1", {24, 245, 192, 24},
                                        QStringLiteral("记住帐号密码（公共场所慎选）"));
    Place<QLabel>(this, "标签3", {28, 280, 248, 24},
                  QStringLiteral("上传并分享文件，可获得丰厚的现金回报哦~"));
    // Enter in a box must not press a button by itself.
    for (auto* button : {signIn, reg, recover, qq}) button->setAutoDefault(false);

    connect(signIn, &QPushButton::clicked, this, [this] { StartSignIn(); });
    connect(reg, &QPushButton::clicked, this, [this] { ShowRegisterWindow(*this); });
    connect(recover, &QPushButton::clicked, this,
            [] { OpenInDefaultBrowser(ServiceBase() + "/zhaohui.php"); });
    connect(qq, &QPushButton::clicked, this, [this] { ShowQqLoginWindow(m_impl->state, *this); });

    // The page's answer is dropped; the call returns before the worker starts.
    ReadPage(ServiceBase() + "/guanli.php?pid=1");
    QPointer<LoginWindow> self(this);
    Context& appState = m_impl->state;
    // appState is captured by reference, so the Context has to outlive the worker as well as this
    // window; the INI path is copied in.
    appState.background.Start([self, &appState, ini = CredentialsFilePath()] {
        RestoreAndCheckUpdate(self, appState, ini);
    });
}

// The workers are not waited for: MainWindow goes on loading as soon as this window is gone,
// even while the update check or a second sign-in still waits for its answer.
LoginWindow::~LoginWindow() { delete m_impl; }

QLineEdit* LoginWindow::AccountEdit() const { return m_impl->account; }
QLineEdit* LoginWindow::PasswordEdit() const { return m_impl->password; }
QCheckBox* LoginWindow::RememberBox() const { return m_impl->remember; }

// Each press starts a new worker, so two quick presses run two sign-ins; the check inside
// SignInOnWorker keeps the second from touching an accepted window.
void LoginWindow::StartSignIn() {
    QPointer<LoginWindow> self(this);
    Context& appState = m_impl->state;
    appState.background.Start(
        [self, &appState, ini = CredentialsFilePath()] { SignInOnWorker(self, appState, ini); });
}

// The end is asked for before QDialog::done closes the dialog, so the workers' ProgramEndRequested
// checks already see it. A close after a successful sign-in keeps the program running because the
// key is set.
void LoginWindow::done(int result) {
    if (m_impl->state.session.AccountKey().empty()) EndProgram();
    QDialog::done(result);
}

}  // namespace yz
