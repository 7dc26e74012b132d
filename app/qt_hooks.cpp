/*
 * Supplies the Qt side of the desktop hooks: event pumping, running work on the window thread,
 * message boxes and opening addresses in the default browser. InstallDesktopHooks registers each
 * of them, then installs the cookie bridge.
 */
#include "app/qt_hooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include "app/cookie_bridge.h"
#include "net/desktop.h"
#include "net/encoding.h"
#include "net/window_thread.h"

namespace yz {
namespace {

bool OnWindowThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PumpWindowEvents() {
    // Only the window thread's events are pumped; called from a worker, this does nothing.
    if (OnWindowThread()) QCoreApplication::processEvents();
}

void DispatchToWindowThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the program is ending: nobody is left to write to
    if (QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // The worker blocks until the window thread has run the work, which keeps the by-reference
    // capture of `work` valid. The thread check above matters: a blocking queued call made from
    // the window thread itself would deadlock.
    QMetaObject::invokeMethod(
        app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

bool PresentMessage(MessageKind kind, const std::string& text, const std::string& title) {
    // Kept when the box reports nothing: true for Info, false otherwise, so only a question
    // answered Yes returns true.
    bool answer = kind == MessageKind::Info;
    RunOnWindowThread([&] {
        const bool question = kind == MessageKind::Question;
        QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information,
                        QString::fromStdString(title), QString::fromStdString(text),
                        question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
        const int result = box.exec();
        if (question) answer = result == QMessageBox::Yes;
    });
    return answer;
}

void OpenAddress(const std::string& address) {
    // Addresses are GBK like every text of the client; plain ASCII ones pass unchanged.
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(GbkToUtf8(address)));
    RunOnWindowThread([&url] { QDesktopServices::openUrl(url); });
}

}  // namespace

void InstallDesktopHooks() {
    SetEventPump(PumpWindowEvents);
    SetWindowThreadDispatcher(DispatchToWindowThread);
    SetMessagePresenter(PresentMessage);
    SetBrowserOpener(OpenAddress);
    InstallCookieBridge();
}

}  // namespace yz
