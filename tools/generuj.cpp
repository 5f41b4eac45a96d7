// generuj: writes a reproducible data file of whitespace-separated numbers.
//
//   generuj SEED COUNT
//
// One number a line: a mix of small numbers, large 31-bit numbers, numbers
// built to be almost-palindromes, and numbers of any size. std::mt19937 is
// used directly, as its sequence is fixed by the standard for every library,
// unlike the distributions.

#include "komunikaty.h"
#include "statusy.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

bool czytaj(std::string_view a, std::uint32_t& w) {
    const auto* koniec = a.data() + a.size();
    const auto [p, ec] = std::from_chars(a.data(), koniec, w);
    return ec == std::errc{} && p == koniec;
}

std::uint32_t losuj(std::mt19937& los) {
    return static_cast<std::uint32_t>(los());
}

// A binary palindrome of `dl` digits (1 to 31) shifted left by `zera` bits.
std::uint32_t prawiePalindrom(std::mt19937& los, unsigned dl, unsigned zera) {
    std::uint32_t pom = 0;
    for (unsigned i = 0; i < (dl + 1) / 2; ++i) {
        // The outermost digits are 1, so the number has exactly `dl` digits.
        const std::uint32_t bit = i == 0 ? 1U : losuj(los) & 1U;
        pom |= bit << i;
        pom |= bit << (dl - 1 - i);
    }
    return pom << zera;
}

std::uint32_t nastepna(std::mt19937& los) {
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

int bladZapisu() {
    (void)std::fprintf(stderr, "generuj: write error: %s\n", powodBledu(errno).c_str());
    return EX_IOERR;
}

} // namespace

int main(int argc, char** argv) {
    std::uint32_t ziarno = 0;
    std::uint32_t ile = 0;
    if (argc != 3 || !czytaj(argv[1], ziarno) || !czytaj(argv[2], ile)) {
        (void)std::fputs("usage: generuj SEED COUNT\n", stderr);
        return EX_USAGE;
    }
#ifdef SIGPIPE
    // A reader that goes away is a failed write, reported like any other.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
    std::mt19937 los(ziarno);
    errno = 0;
    for (std::uint32_t i = 0; i < ile; ++i) {
        if (std::printf("%u\n", static_cast<unsigned>(nastepna(los))) < 0) {
            return bladZapisu();
        }
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : bladZapisu();
}
