#pragma once
// A documents folder of the test's own (the remembered credentials live there), so that what
// one test stores cannot change what the next one finds. Restores the previous folder after.
#include <QTemporaryDir>
#include <string>

namespace yz::test {

class FreshDocuments {
  public:
    FreshDocuments();
    ~FreshDocuments();
    FreshDocuments(const FreshDocuments&) = delete;
    FreshDocuments& operator=(const FreshDocuments&) = delete;

    std::string Path() const;

  private:
    QTemporaryDir m_dir;
    std::string m_previous;
};

}  // namespace yz::test
