#include "ui/qt_hooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include "core/desktop.h"
#include "core/program_end.h"
#include "core/window_thread.h"
#include "net/encoding.h"
#include "net/event_pump.h"
#include "ui/cookie_bridge.h"

namespace yz {
namespace {

bool OnWindowThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PumpWindowEvents() {
    if (OnWindowThread()) QCoreApplication::processEvents();
}

void PostToWindowThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the program is ending: nobody is left to write to
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void RunOnWindowThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (OnWindowThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

bool PresentMessage(MessageKind kind, const std::string& text, const std::string& title) {
    bool answer = kind == MessageKind::Info;
    Run([&] {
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
    Post([url] { QDesktopServices::openUrl(url); });
}

void LeaveEventLoops() {
    // exit() leaves nested loops too (modal dialogs), so main's exec() returns at once.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

}  // namespace

void InstallDesktopHooks() {
    SetEventPump(PumpWindowEvents);
    SetWindowThreadDispatchers({PostToWindowThread, RunOnWindowThread});
    SetMessagePresenter(PresentMessage);
    SetBrowserOpener(OpenAddress);
    SetBaseProgramEnder(LeaveEventLoops);
    InstallCookieBridge();
}

}  // namespace yz
