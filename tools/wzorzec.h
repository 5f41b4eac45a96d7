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
    // Trailing zero bits dropped, the rest reversed in five swaps, and the
    // reversal's own trailing zeros (the number's leading ones) shifted out.
    auto x = static_cast<std::uint32_t>(v);
    x >>= std::countr_zero(x);
    auto r = x;
    r = ((r >> 1U) & 0x55555555U) | ((r & 0x55555555U) << 1U);
    r = ((r >> 2U) & 0x33333333U) | ((r & 0x33333333U) << 2U);
    r = ((r >> 4U) & 0x0f0f0f0fU) | ((r & 0x0f0f0f0fU) << 4U);
    r = ((r >> 8U) & 0x00ff00ffU) | ((r & 0x00ff00ffU) << 8U);
    r = (r >> 16U) | (r << 16U);
    return (r >> static_cast<unsigned>(std::countl_zero(x))) == x;
}
