#pragma once
// QqLoginWindow: the service's QQ sign-in page in an embedded browser, polled every 3 s.
#include <QDialog>

class QTimer;
class QWebEngineView;

namespace yz {

struct Context;
class LoginWindow;

// Shows the window modally over the login window and returns when it is gone (closed by the
// user, or after a completed QQ authorisation that started SignIn).
void ShowQqLoginWindow(Context& state, LoginWindow& login);
// The same with another poll period (tests shorten it).
void ShowQqLoginWindow(Context& state, LoginWindow& login, int pollPeriodMs);

class QqLoginWindow : public QDialog {
    Q_OBJECT
  public:
    QqLoginWindow(Context& state, LoginWindow& login, int pollPeriodMs);

    QWebEngineView* Browser() const { return m_browser; }  // 超文本浏览框1
    QTimer* PollTimer() const { return m_pollTimer; }      // 时钟1

  private:
    // One tick of 时钟1: on an answer with all four fields the session and the login window's
    // boxes are filled and the window is accepted; the caller then starts SignIn.
    void QqPoll();

    Context& m_state;
    LoginWindow& m_login;
    QWebEngineView* m_browser = nullptr;
    QTimer* m_pollTimer = nullptr;
    bool m_polling = false;
};

}  // namespace yz
