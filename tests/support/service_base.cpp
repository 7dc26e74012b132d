#include "tests/support/service_base.h"

#include <cstdlib>

namespace yz::test {
namespace {

constexpr const char* kBaseVariable = "YANZHOU_SERVICE_BASE";

}  // namespace

void UseServiceBase(const std::string& base) { setenv(kBaseVariable, base.c_str(), 1); }

ServiceBaseOverride::ServiceBaseOverride(const std::string& base) {
    if (const char* previous = std::getenv(kBaseVariable)) m_previous = previous;
    UseServiceBase(base);
}

ServiceBaseOverride::~ServiceBaseOverride() {
    if (m_previous) {
        UseServiceBase(*m_previous);
    } else {
        unsetenv(kBaseVariable);
    }
}

}  // namespace yz::test
