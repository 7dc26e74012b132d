#pragma once
// The watchdog: every tick of 时钟3 starts SessionCheck on a new worker thread; when the
// account has been signed in elsewhere it stops the timer, tells the user and ends the program.
#include <QObject>
#include <atomic>
#include <functional>

class QTimer;

namespace yz {

struct Context;

class SessionWatchdog : public QObject {
    Q_OBJECT
  public:
    // `timer` is MainWindow's 时钟3 (30000 ms; tests shorten it); it is started here when it is
    // not running yet. `endProgram` destroys MainWindow through its normal path (closing request
    // included); it is called at most once, on the window thread, and never after the watchdog
    // is gone. Checks still under way then only finish their page read.
    SessionWatchdog(Context& state, QTimer* timer, std::function<void()> endProgram,
                    QObject* parent = nullptr);
    ~SessionWatchdog() override;

    // Stops watching for good: the timer stops and a check still under way ends nothing. For a
    // MainWindow that is closing by another path.
    void Disarm();

  private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace yz
