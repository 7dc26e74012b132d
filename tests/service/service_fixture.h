#pragma once
// One running yanzhou-service per test suite, reset to its seed before every test, reached
// with the client's own request routines and cut with the client's own scraping rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/local_service.h"

namespace yz::test {

// A folder row or file row as the client lists it: GBK text and id.
struct Entry {
    std::string text;
    int id = 0;
    bool operator==(const Entry&) const = default;
};
void PrintTo(const Entry& e, std::ostream* os);

// The client's folder-row cut: pattern, inner part, "&ml=" id, name after the last ">".
std::vector<Entry> FolderRows(const std::string& page);
// The client's file-row cut: display text after "5px;\">", id after "?pid=".
std::vector<Entry> FileRows(const std::string& page);
// The client's page count: the number between "总共有" and "页".
int PageCount(const std::string& page);

class ServiceTest : public testing::Test {
  public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

  protected:
    void SetUp() override;

    static std::string Url(const std::string& path);
    // ReadPage of a path under the service.
    static std::string Get(const std::string& path);
    // WebRequestText POST of a raw body.
    static std::string Post(const std::string& path, const std::string& body);
    // Signs in (name as UTF-8, password as the client sends it); the tokens, or empty ones.
    static std::pair<std::string, std::string> SignIn(const std::string& name,
                                                      const std::string& password);

    static std::unique_ptr<LocalService> s_service;
};

}  // namespace yz::test
