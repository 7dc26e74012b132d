/*
 * Restarts the local service for a test and points the client's requests at its base address.
 */
#include "tests/app/app_fixture.h"

#include "tests/support/service_base.h"

namespace yz::test {

void AppTest::StartService(std::vector<std::string> args) {
    m_service = std::make_unique<LocalService>(std::move(args));
    ASSERT_TRUE(m_service->Running());
    UseServiceBase(m_service->Base());
}

}  // namespace yz::test
