#pragma once
// Seeded pseudo-random words over a small alphabet, for comparing a routine with a plain
// reference on many inputs: small alphabets make overlaps, repeats and boundaries common.
#include <cstdint>
#include <string>

namespace yz::test {

class RandomWords {
  public:
    RandomWords(std::string alphabet, uint32_t seed)
        : m_alphabet(std::move(alphabet)), m_state(seed) {}

    // A number below `bound`.
    uint32_t Next(uint32_t bound) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % bound;
    }

    // A word of 0 to `maxLength` letters of the alphabet.
    std::string Word(uint32_t maxLength) {
        std::string w;
        for (uint32_t n = Next(maxLength + 1); n > 0; --n) {
            w += m_alphabet[Next(static_cast<uint32_t>(m_alphabet.size()))];
        }
        return w;
    }

  private:
    std::string m_alphabet;
    uint32_t m_state;
};

}  // namespace yz::test
