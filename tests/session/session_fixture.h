#pragma once
// One local service per test suite, reset before every test; recorders in place of the message
// boxes, the default browser and the end of the program; a way to wait for what other threads
// and the service do while window events keep running.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "tests/support/local_service.h"

namespace yz::test {

// What the recorders saw; any thread may add.
class Recorder {
  public:
    void Add(const std::string& item);
    std::vector<std::string> Items() const;
    size_t Count() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_items;
};

class SessionFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs window events until `done` holds or the deadline passes; returns `done()`.
    static bool WaitFor(const std::function<bool()>& done, int deadlineMs = 30000);
    // Runs window events for a while.
    static void Spin(int ms);

    // A test hook of the service ("/_test/..."), read with the process cookies.
    static std::string Hook(const std::string& pathAndQuery);
    // The logged requests whose target starts with `pathPrefix`, as the service logged them
    // ("METHOD TARGET LEN\tBODY", bytes from 0x7f as %XX).
    static std::vector<std::string> Requests(const std::string& pathPrefix);

    // Bytes as the service's request log writes them (below 0x20, "%" and from 0x7f as %XX).
    static std::string LogEscaped(const std::string& bytes);
    // The log and the caption of a test state go nowhere.
    static void Silence(AppState& state);

    Recorder m_messages;  // message box texts
    Recorder m_opened;    // addresses opened in the default browser
    Recorder m_ended;     // one item per end of the program
    // Called instead of recording when set: lets a test hold a message box open.
    std::function<void(const std::string&)> m_onMessage;

    static std::unique_ptr<LocalService> s_service;
};

}  // namespace yz::test
