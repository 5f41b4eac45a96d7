// The project's one source of reproducible numbers: the data generator's mix
// (generuj), which the tests and the micro-benchmarks draw from as well. A mix
// of small numbers, large 31-bit numbers, numbers built to be
// almost-palindromes of every length, and numbers of any size. std::mt19937 is
// used directly, as its sequence is fixed by the standard for every library,
// unlike the distributions.
#pragma once

#include <cstdint>
#include <random>

inline std::uint32_t losuj(std::mt19937& los) {
    return static_cast<std::uint32_t>(los());
}

// A binary palindrome of `dl` digits (1 to 31) shifted left by `zera` bits.
inline std::uint32_t prawiePalindrom(std::mt19937& los, unsigned dl, unsigned zera) {
    std::uint32_t pom = 0;
    for (unsigned i = 0; i < (dl + 1) / 2; ++i) {
        // The outermost digits are 1, so the number has exactly `dl` digits.
        const std::uint32_t bit = i == 0 ? 1U : losuj(los) & 1U;
        pom |= bit << i;
        pom |= bit << (dl - 1 - i);
    }
    return pom << zera;
}

// The next number of the mix: 1 to 2^31 - 1.
inline std::uint32_t nastepna(std::mt19937& los) {
    switch (losuj(los) % 4) {
    case 0:
        return 1 + losuj(los) % 1023;
    case 1:
        return (1U << 30U) | (losuj(los) & ((1U << 30U) - 1));
    case 2: {
        const unsigned dl = 1 + losuj(los) % 31;
        return prawiePalindrom(los, dl, losuj(los) % (32 - dl));
    }
    default:
        return 1 + losuj(los) % 0x7fffffffU;
    }
}

// The next number of the mix as the tests want it: every seventh negative
// and every 23rd zero besides, whose digit strings are empty.
inline long long nastepnaZeZnakiem(std::mt19937& los, std::size_t i) {
    const auto v = static_cast<long long>(nastepna(los));
    if (i % 23 == 11) {
        return 0;
    }
    return i % 7 == 3 ? -v : v;
}
