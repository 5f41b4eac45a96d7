// An independent reference for the tests: the almost-palindrome property
// computed on the bits of the number, with no digit strings involved.
#pragma once

#include <bit>
#include <cstdint>

inline bool czyPrawiePalindromBitowo(long long v) {
    // 0 and negative numbers have the empty digit string, a palindrome.
    if (v <= 0) {
        return true;
    }
    auto x = static_cast<std::uint32_t>(v);
    x >>= std::countr_zero(x);
    std::uint32_t odwrocona = 0;
    for (auto y = x; y != 0; y >>= 1U) {
        odwrocona = (odwrocona << 1U) | (y & 1U);
    }
    return odwrocona == x;
}
