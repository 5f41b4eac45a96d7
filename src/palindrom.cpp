#include "palindrom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The eight binary digits of every byte value, most significant first, as
// eight characters, so that each byte of a number costs one copy.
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
    std::array<char, 32> cyfry; // not zeroed: every byte is written below
    for (std::size_t k = 0; k < 4; ++k) {
        std::memcpy(cyfry.data() + 8 * k, cyfryBajtu[(pom >> (24 - 8 * k)) & 0xffU].data(), 8);
    }
    const auto dl = static_cast<std::size_t>(std::bit_width(pom));
    return {cyfry.data() + cyfry.size() - dl, dl};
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
