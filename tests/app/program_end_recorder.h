#pragma once
// Counts ends of the program instead of ending it (core/program_end.h), for the suites that link
// the app library. Header only, so that the session suite can use it as well.
#include <atomic>

#include "core/program_end.h"

namespace yz::test {

class ProgramEndRecorder {
  public:
    ProgramEndRecorder() {
        SetProgramEnder([this] { Record(); });
    }
    // Not the default ender: an end asked for late must not leave the test's event loops.
    ~ProgramEndRecorder() {
        SetProgramEnder([] {});
    }
    ProgramEndRecorder(const ProgramEndRecorder&) = delete;
    ProgramEndRecorder& operator=(const ProgramEndRecorder&) = delete;

    void Record() { ++m_ends; }
    int Count() const { return m_ends.load(); }

  private:
    std::atomic<int> m_ends{0};
};

}  // namespace yz::test
