#include "tests/support/service_base.h"

#include "core/config.h"

namespace yz::test {

void UseServiceBase(const std::string& base) {
    Config config = CurrentConfig();
    config.serviceBase = base;
    SetConfig(std::move(config));
}

ServiceBaseOverride::ServiceBaseOverride(const std::string& base)
    : m_previous(CurrentConfig().serviceBase) {
    UseServiceBase(base);
}

ServiceBaseOverride::~ServiceBaseOverride() { UseServiceBase(*m_previous); }

}  // namespace yz::test
