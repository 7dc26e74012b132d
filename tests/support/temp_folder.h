#pragma once
// A fresh folder under the system's temp folder for one fixture, removed with everything in it
// when the fixture ends.
#include <string>

namespace yz::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace yz::test
