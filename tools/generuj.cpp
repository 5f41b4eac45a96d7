// generuj: writes a reproducible data file of whitespace-separated numbers.
//
//   generuj SEED COUNT
//
// One number a line, from the mix in losowanie.h.

#include "losowanie.h"
#include "statusy.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace {

bool czytaj(std::string_view a, std::uint32_t& w) {
    const auto* koniec = a.data() + a.size();
    const auto [p, ec] = std::from_chars(a.data(), koniec, w);
    return ec == std::errc{} && p == koniec;
}

// A failed write that left errno unset is still an I/O error.
int bladZapisu() {
    const int kod = errno != 0 ? errno : EIO;
    (void)std::fprintf(stderr, "generuj: write error: %s\n",
                       std::generic_category().message(kod).c_str());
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
