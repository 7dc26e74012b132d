#include "tests/session/session_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "app/program_end.h"
#include "net/desktop.h"
#include "net/service_config.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz::test {

std::unique_ptr<LocalService> SessionFixture::s_service;

void Recorder::Add(const std::string& item) {
    std::lock_guard lock(m_mutex);
    m_items.push_back(item);
}

std::vector<std::string> Recorder::Items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
}

size_t Recorder::Count() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

void SessionFixture::SetUpTestSuite() {
    // Documents (and so the remembered credentials) in a folder of this run only.
    static std::string home;
    if (home.empty()) {
        char pattern[] = "/tmp/yz-session-XXXXXX";
        const char* made = mkdtemp(pattern);
        home = made ? made : "/tmp";
        setenv("HOME", home.c_str(), 1);
    }
    s_service = std::make_unique<LocalService>();
    // Before anything reads the service base.
    setenv("YANZHOU_SERVICE_BASE", s_service->Base().c_str(), 1);
    SetRequestTimeouts(5, 10);
}

void SessionFixture::TearDownTestSuite() { s_service.reset(); }

void SessionFixture::SetUp() {
    ASSERT_TRUE(s_service && s_service->Running()) << "the local service did not start";
    ASSERT_EQ(Hook("/_test/reset"), "ok");
    Hook("/_test/requests?clear=1");
    SetMessagePresenter([this](MessageKind kind, const std::string& text, const std::string&) {
        if (m_onMessage) {
            m_onMessage(text);
        } else {
            m_messages.Add(text);
        }
        // Questions (a newer version) are answered No.
        return kind == MessageKind::Info;
    });
    SetBrowserOpener([this](const std::string& address) { m_opened.Add(address); });
    SetProgramEnder([this] { m_ended.Add("end"); });
}

void SessionFixture::TearDown() {
    // Windows of a test are gone by now; nothing may reach this fixture's recorders any more.
    SetMessagePresenter([](MessageKind kind, const std::string&, const std::string&) {
        return kind == MessageKind::Info;
    });
    SetBrowserOpener([](const std::string&) {});
    SetProgramEnder([] {});
}

bool SessionFixture::WaitFor(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void SessionFixture::Spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

std::string SessionFixture::Hook(const std::string& pathAndQuery) {
    return BytesToText(ReadPage(s_service->Base() + pathAndQuery));
}

std::vector<std::string> SessionFixture::Requests(const std::string& pathPrefix) {
    std::vector<std::string> out;
    for (const auto& line : SplitText(Hook("/_test/requests"), "\n")) {
        const auto space = line.find(' ');
        if (space != std::string::npos &&
            line.compare(space + 1, pathPrefix.size(), pathPrefix) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

std::string SessionFixture::LogEscaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == '%' || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void SessionFixture::Silence(AppState& state) {
    state.appendLog = [](const std::string&) {};
    state.setWelcomeCaption = [](const std::string&) {};
}

}  // namespace yz::test
