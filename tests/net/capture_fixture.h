#pragma once
// A capture server per test, an empty process-wide cookie store and short timeouts, put back
// afterwards.
#include <gtest/gtest.h>

#include "net/cookie_store.h"
#include "net/web_request.h"
#include "tests/support/capture_server.h"

namespace yz::test {

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Listening());
        ProcessCookies().Clear();
        SetRequestTimeouts(5, 5);
    }
    void TearDown() override {
        ProcessCookies().Clear();
        SetRequestTimeouts(60, 60);
    }
    CaptureServer m_server;
};

}  // namespace yz::test
