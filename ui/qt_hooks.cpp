/*
 * Connects the Qt-free core's hooks to Qt. InstallDesktopHooks registers an event pump, the
 * window-thread dispatchers, a message-box presenter, a browser opener, a program ender and the
 * cookie bridge. Message boxes are shown through Run on the window thread. Browser opening is
 * queued through Post. The pump processes events only when it is called on the window thread.
 */
#include "ui/qt_hooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "core/desktop.h"
#include "core/program_end.h"
#include "core/window_thread.h"
#include "net/encoding.h"
#include "net/event_pump.h"
#include "ui/cookie_bridge.h"
#include "ui/window_dispatch.h"

namespace yz {
namespace {

void PumpWindowEvents() {
    if (window_dispatch::OnWindowThread()) QCoreApplication::processEvents();
}

bool PresentMessage(MessageKind kind, const std::string& text, const std::string& title) {
    // This default stands if the box never shows: true for Info and false for Question.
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
    // The url is captured by value because Post may run the work later, on the window thread.
    Post([url] { QDesktopServices::openUrl(url); });
}

void LeaveEventLoops() {
    // exit() leaves nested loops too (modal dialogs), so main's exec() returns at once.
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

}  // namespace

void InstallDesktopHooks() {
    SetEventPump(PumpWindowEvents);
    window_dispatch::Install();
    SetMessagePresenter(PresentMessage);
    SetBrowserOpener(OpenAddress);
    SetBaseProgramEnder(LeaveEventLoops);
    InstallCookieBridge();
}

}  // namespace yz
