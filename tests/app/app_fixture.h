#pragma once
// What the window tests share: recorders in place of message boxes, the default browser and the
// end of the program; the local service with its request log; waiting while events run.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/desktop.h"
#include "tests/support/local_service.h"

namespace yz::test {

struct ShownMessage {
    MessageKind kind;
    std::string text;
};

// Records instead of showing. Questions are answered with `answerYes`.
class DesktopRecorder {
  public:
    DesktopRecorder();
    ~DesktopRecorder();

    std::vector<ShownMessage> Messages() const;
    std::vector<std::string> OpenedAddresses() const;
    int ProgramEnds() const { return m_programEnds.load(); }
    void AnswerQuestionsWith(bool yes) { m_answerYes = yes; }

  private:
    mutable std::mutex m_mutex;
    std::vector<ShownMessage> m_messages;
    std::vector<std::string> m_opened;
    std::atomic<int> m_programEnds{0};
    std::atomic<bool> m_answerYes{false};
};

// Runs window events until `done` holds or the deadline (a guard against hanging, not a speed
// goal) has passed; returns whether it holds.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs = 20000);

// Runs window events for a while (for "nothing more happens" checks).
void RunEventsFor(int ms);

// The service's request log, one "METHOD TARGET BODYLEN\tBODY" line per request.
std::vector<std::string> ServiceRequests(const LocalService& service);
void ClearServiceRequests(const LocalService& service);

// Index of the first line starting with `prefix`, or -1.
int FirstRequest(const std::vector<std::string>& log, const std::string& prefix);

// A service started for the test with YANZHOU_SERVICE_BASE pointing at it, and a recorder.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override { StartService({}); }
    void StartService(std::vector<std::string> args);

    std::unique_ptr<LocalService> m_service;
    DesktopRecorder m_desktop;
};

}  // namespace yz::test
