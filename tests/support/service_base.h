#pragma once
// Where the client looks for the service: the configuration, read at every request, so a
// test can point it at the local service or, for a while, at a capture server.
#include <optional>
#include <string>

namespace yz::test {

void UseServiceBase(const std::string& base);

// Points the client at `base` for a scope, then back to what was set before.
class ServiceBaseOverride {
  public:
    explicit ServiceBaseOverride(const std::string& base);
    ~ServiceBaseOverride();
    ServiceBaseOverride(const ServiceBaseOverride&) = delete;
    ServiceBaseOverride& operator=(const ServiceBaseOverride&) = delete;

  private:
    std::optional<std::string> m_previous;
};

}  // namespace yz::test
