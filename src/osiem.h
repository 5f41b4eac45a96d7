// Eight decimal digits at once, in one 64-bit word: SWAR ("SIMD within a
// register") digit parsing, the technique known from simdjson and fast_float.
// The reader (zlicz.cpp) takes the common token, up to ten digits that end
// inside the block, through these; tests/osiem_test.cpp checks them against
// a plain loop for every byte value at every place in the word.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

inline constexpr std::uint64_t poOsiem = 0x0101010101010101U; // one in each byte

// Eight bytes from `p`, the first one lowest, whatever the machine's byte
// order: one load, and on a big-endian machine a swap written out in shifts
// and masks, which compilers make one instruction at -O2 (C++20 has no
// std::byteswap).
inline std::uint64_t osiem(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) {
        w = ((w & 0x00000000000000ffU) << 56U) | ((w & 0x000000000000ff00U) << 40U) |
            ((w & 0x0000000000ff0000U) << 24U) | ((w & 0x00000000ff000000U) << 8U) |
            ((w & 0x000000ff00000000U) >> 8U) | ((w & 0x0000ff0000000000U) >> 24U) |
            ((w & 0x00ff000000000000U) >> 40U) | ((w & 0xff00000000000000U) >> 56U);
    }
    return w;
}

// How many of the bytes of `w`, from the lowest, are digits before the first
// that is not. A digit is 0x30 to 0x39: its high half is 3, and stays 3 when
// 6 is added. A carry from that addition only runs upwards, from a byte that
// is not a digit, so it never touches a byte before the first such byte.
inline unsigned cyfrNaPoczatku(std::uint64_t w) {
    const auto gora = 0xf0 * poOsiem;
    const auto obce =
        ((w & gora) ^ (0x30 * poOsiem)) | (((w + 6 * poOsiem) & gora) ^ (0x30 * poOsiem));
    return obce == 0 ? 8 : static_cast<unsigned>(std::countr_zero(obce)) / 8;
}

// The value of the first `n` (at most 8) digits of `w`, taken in three
// steps of pairs: digits into two-digit, four-digit and eight-digit values.
// Shifted up to stand last, the digits have zero bytes, leading zeros, before
// them.
inline std::uint64_t wartoscCyfr(std::uint64_t w, unsigned n) {
    if (n == 0) {
        return 0;
    }
    w = (w << (8 * (8 - n))) & (0x0f * poOsiem);
    w = (w * (10 * 256 + 1)) >> 8U & 0x00ff00ff00ff00ffU;
    w = (w * (100 * 65536 + 1)) >> 16U & 0x0000ffff0000ffffU;
    return (w * (10000ULL * (1ULL << 32) + 1)) >> 32U;
}
