#pragma once
// What the app window tests share: a service started for the test with the client pointed at
// it, and recorders in place of message boxes, the default browser and the end of the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/program_end_recorder.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_wait.h"
#include "tests/support/fresh_documents.h"
#include "tests/support/local_service.h"
#include "tests/support/service_log.h"

namespace yz::test {

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override { StartService({}); }
    // (Re)starts the service with extra flags and points the client at it.
    void StartService(std::vector<std::string> args);

    FreshDocuments m_documents;  // each test remembers its own credentials
    std::unique_ptr<LocalService> m_service;
    DesktopRecorder m_desktop;
    ProgramEndRecorder m_ended;
};

}  // namespace yz::test
