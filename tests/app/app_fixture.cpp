#include "tests/app/app_fixture.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <sstream>

#include "app/program_end.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz::test {

DesktopRecorder::DesktopRecorder() {
    SetMessagePresenter([this](MessageKind kind, const std::string& text, const std::string&) {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({kind, text});
        return kind == MessageKind::Info || m_answerYes.load();
    });
    SetBrowserOpener([this](const std::string& address) {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(address);
    });
    SetProgramEnder([this] { ++m_programEnds; });
}

DesktopRecorder::~DesktopRecorder() {
    SetMessagePresenter({});
    SetBrowserOpener({});
    SetProgramEnder([] {});
}

std::vector<ShownMessage> DesktopRecorder::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> DesktopRecorder::OpenedAddresses() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
}

bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void RunEventsFor(int ms) {
    WaitUntil([] { return false; }, ms);
}

std::vector<std::string> ServiceRequests(const LocalService& service) {
    std::vector<std::string> lines;
    std::istringstream in(BytesToText(ReadPage(service.Base() + "/_test/requests")));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void ClearServiceRequests(const LocalService& service) {
    ReadPage(service.Base() + "/_test/requests?clear=1");
}

int FirstRequest(const std::vector<std::string>& log, const std::string& prefix) {
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    }
    return -1;
}

void AppTest::StartService(std::vector<std::string> args) {
    m_service = std::make_unique<LocalService>(std::move(args));
    ASSERT_TRUE(m_service->Running());
    setenv("YANZHOU_SERVICE_BASE", m_service->Base().c_str(), 1);
}

}  // namespace yz::test
