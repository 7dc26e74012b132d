#include "app/qq_login_window.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "app/login_window.h"
#include "app/qq_answer.h"
#include "core/config.h"
#include "core/context.h"
#include "ui/handler_guard.h"
#include "ui/qt_gbk.h"

namespace yz {

void ShowQqLoginWindow(Context& state, LoginWindow& login) {
    ShowQqLoginWindow(state, login, kQqPollPeriodMs);
}

void ShowQqLoginWindow(Context& state, LoginWindow& login, int pollPeriodMs) {
    int result = QDialog::Rejected;
    {
        QqLoginWindow window(state, login, pollPeriodMs);
        result = window.exec();
    }
    // SignIn starts once the window is gone, so that its closing of the login window cannot
    // meet a QQ window still on screen.
    if (result == QDialog::Accepted) login.StartSignIn();
}

QqLoginWindow::QqLoginWindow(Context& state, LoginWindow& login, int pollPeriodMs)
    : QDialog(&login), m_state(state), m_login(login) {
    setObjectName("QqLoginWindow");
    setWindowTitle(QString());
    setGeometry(50, 50, 521, 456);
    // On the default profile, whose cookies are bridged to the process store: the page and the
    // poll are then one session for the service.
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName("超文本浏览框1");
    m_browser->setGeometry(0, 0, 536, 432);
    m_browser->setUrl(QUrl(QString::fromStdString(ServiceBase() + "/QQ/example/oauth/index.php")));
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName("时钟1");
    m_pollTimer->setInterval(pollPeriodMs);
    connect(m_pollTimer, &QTimer::timeout, this, [this] { QqPoll(); });
    m_pollTimer->start();
}

void QqLoginWindow::QqPoll() {
    // The page read lets window events run; a tick arriving meanwhile must not start a second
    // poll, and the window may be closed before the answer is in.
    const HandlerGuard guard(this, m_polling);
    if (!guard.Entered()) return;
    const auto answer = PollQqAnswer();
    if (!guard.Alive()) return;
    if (!answer || !isVisible()) return;
    ApplyQqAnswer(m_state.session, *answer);
    m_pollTimer->stop();
    m_login.AccountEdit()->setText(GbkToQString(answer->accountName));
    m_login.PasswordEdit()->setText(GbkToQString(answer->password));
    accept();
}

}  // namespace yz
