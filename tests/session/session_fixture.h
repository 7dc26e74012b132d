#pragma once
// One local service per test suite, reset before every test; recorders in place of the message
// boxes, the default browser and the end of the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "tests/app/program_end_recorder.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_wait.h"
#include "tests/support/fresh_documents.h"
#include "tests/support/local_service.h"
#include "tests/support/service_log.h"

namespace yz::test {

class SessionFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A test hook of the service ("/_test/...").
    static std::string Hook(const std::string& pathAndQuery);
    // The logged requests whose target starts with `pathPrefix`.
    static std::vector<std::string> Requests(const std::string& pathPrefix);

    // The log and the caption of a test state go nowhere.
    static void Silence(Context& state);

    FreshDocuments m_documents;  // each test remembers its own credentials
    DesktopRecorder m_desktop;   // questions (a newer version) are answered No
    ProgramEndRecorder m_ended;

    static std::unique_ptr<LocalService> s_service;
};

}  // namespace yz::test
