#include "palindrom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iostream>
#include <string_view>

namespace {

// The eight binary digits of every byte value, most significant first.
constexpr std::array<std::array<char, 8>, 256> tablicaCyfr() {
    std::array<std::array<char, 8>, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b) {
        for (std::size_t j = 0; j < 8; ++j) {
            t[b][j] = static_cast<char>('0' + ((b >> (7 - j)) & 1U));
        }
    }
    return t;
}

constexpr auto cyfryBajtu = tablicaCyfr();

bool czySymetryczny(std::string_view a) {
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2), a.rbegin());
}

} // namespace

std::string naBin(int a) {
    if (a <= 0) {
        return {};
    }
    const auto pom = static_cast<std::uint32_t>(a);
    // All 32 digits are laid out a byte at a time and the string is made
    // once from the significant ones: no digit loop, no reversal, no regrowth.
    std::array<char, 32> cyfry{};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto bajt = (pom >> (24 - 8 * k)) & 0xffU;
        std::copy_n(cyfryBajtu[bajt].begin(), 8,
                    cyfry.begin() + static_cast<std::ptrdiff_t>(8 * k));
    }
    const auto dl = static_cast<std::size_t>(std::bit_width(pom));
    return {cyfry.end() - static_cast<std::ptrdiff_t>(dl), cyfry.end()};
}

// The strings are taken by value, as callers hand over fresh temporaries that
// move in without a copy.
// cppcheck-suppress passedByValue
bool czyPalindrom(std::string a) { // NOLINT(performance-unnecessary-value-param)
    return czySymetryczny(a);
}

bool czyPrawiePalindrom(std::string a) { // NOLINT(performance-unnecessary-value-param)
    // Mirroring the trailing zeros gives 0..0 b 0..0, where b is `a` without
    // them; that reads the same both ways exactly when b does, so b is tested
    // in place rather than building the padded copy.
    const auto pomoc = a.find_last_not_of('0');
    const auto dl = pomoc == std::string::npos ? 0 : pomoc + 1;
    return czySymetryczny(std::string_view(a).substr(0, dl));
}

void wyswietlASCII() {
    for (int i = 0; i < 256; ++i) {
        // Codes 128 to 255 go out as the raw bytes of that value.
        const auto ascii = static_cast<char>(i);
        std::cout << i << ".\t" << ascii << std::endl;
    }
}
