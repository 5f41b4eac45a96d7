#include "zlicz.h"

#include "palindrom.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>

namespace {

using Znaki = std::istream::traits_type;

constexpr bool czyBialy(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool czyCyfra(char c) {
    return c >= '0' && c <= '9';
}

// How many of the first bytes can tell the data's encoding.
constexpr std::size_t dlZnacznika = 4;

// The data stream, between refills of its buffer. The first bytes, taken
// apart to tell the encoding, are handed out again before the buffer's.
struct Czytnik {
    std::istream& we;
    std::array<char, dlZnacznika> pierwsze{};
    std::size_t zPierwszych = 0;   // the next of them to hand out
    std::size_t ilePierwszych = 0; // how many there are to hand out
    int bladWe = 0;                // errno of a failed read, 0 while the stream is sound
    bool koniec = false;           // the data has ended, or failed
};

// The end of the data, or a read error, where a byte was wanted.
constexpr int brak = -1;

// A byte taken the slow way, and how many more the buffer is known to hold.
struct Dalej {
    int bajt = brak;
    std::size_t zostalo = 0;
};

// The next byte once the buffer's known bytes are spent: the first bytes
// again, else a refill. The stream refills its buffer through its own
// function, which turns a failed read into badbit (libstdc++'s file buffer
// throws from a refill called directly), so this code catches nothing. The
// device is read only here, and only when a byte is wanted: one read, which
// on a pipe returns what is there. A read error is recorded once.
Dalej wezDalej(Czytnik& cz, std::streambuf& bufor) {
    if (cz.zPierwszych < cz.ilePierwszych) {
        return {static_cast<unsigned char>(cz.pierwsze[cz.zPierwszych++]), 0};
    }
    if (cz.koniec) {
        return {};
    }
    errno = 0;
    if (Znaki::eq_int_type(cz.we.peek(), Znaki::eof())) {
        if (cz.we.bad()) {
            // A failed read that left errno unset still is an I/O error.
            cz.bladWe = errno != 0 ? errno : EIO;
        }
        cz.koniec = true;
        return {};
    }
    // The buffer holds a byte now, so this counts what is there and never
    // asks the device how much more it has.
    const auto n = static_cast<std::size_t>(std::max<std::streamsize>(bufor.in_avail(), 1));
    return {bufor.sbumpc(), n - 1};
}

// What the reader keeps at hand between bytes: the stream's buffer, how many
// bytes it is known to hold (those are taken without a look at the device),
// and the line it is on. Locals of zlicz, passed on by reference only to
// what is inlined into it, so that they stay in registers: wez, pominBiale
// and czytajToken are always inlined, as the compiler's size limits would
// otherwise turn one of them into a call whenever a cold path grows.
struct Miejsce {
    std::streambuf& bufor;
    std::size_t zostalo = 0;
    long long linia = 1; // lines end at LF, CR LF or a lone CR
};

// Takes the next byte, or brak: every byte of the data comes through here.
[[gnu::always_inline]] inline int wez(Czytnik& cz, Miejsce& m) {
    if (m.zostalo != 0) [[likely]] {
        --m.zostalo;
        return m.bufor.sbumpc();
    }
    const auto d = wezDalej(cz, m.bufor);
    m.zostalo = d.zostalo;
    return d.bajt;
}

// The data ran out, or failed, where more of it was needed: a read error
// counts only here, never for a read that was not needed.
void brakDanych(const Czytnik& cz, int nr, int ile, Skutek& p) {
    if (cz.bladWe != 0) {
        p = porazka(Rodzaj::odczyt, zErrno(cz.bladWe));
    } else {
        p = zaMaloLiczb(nr - 1, ile);
    }
}

// Whether the first `n` bytes may still grow into a mark of some encoding.
bool mozeZnacznik(const std::array<char, dlZnacznika>& b, std::size_t n) {
    const std::string_view mam(b.data(), n);
    const auto dluzszy = [&](std::string_view z) { return z.size() > n && z.starts_with(mam); };
    return dluzszy(znacznikUtf8) ||
           std::any_of(std::begin(inneKodowania), std::end(inneKodowania),
                       [&](const Znacznik& z) { return dluzszy(z.bajty); });
}

// The first bytes tell text that an editor saved in another encoding. They
// are taken one at a time, while they may still be a mark, however few the
// device hands out at once; UTF-16 and UTF-32 are refused by name, UTF-8's
// mark is skipped, and the rest are read again as data.
bool poczatek(Czytnik& cz, Skutek& p) {
    std::size_t n = 0;
    Miejsce m{*cz.we.rdbuf()};
    for (int b = 0; n < dlZnacznika && mozeZnacznik(cz.pierwsze, n) && (b = wez(cz, m)) != brak;
         ++n) {
        cz.pierwsze[n] = static_cast<char>(b);
    }
    const std::string_view mam(cz.pierwsze.data(), n);
    for (const auto& [bajty, kodowanie] : inneKodowania) {
        if (mam.starts_with(bajty)) {
            p = wKodowaniu(kodowanie);
            return false;
        }
    }
    // They go first; the buffer's count is taken again once they are out.
    cz.zPierwszych = mam.starts_with(znacznikUtf8) ? znacznikUtf8.size() : 0;
    cz.ilePierwszych = n;
    return true;
}

// Moves past white space from `c` on, counting its lines, to the first byte
// of a token, left in `c`; false when the data ends first.
[[gnu::always_inline]] inline bool pominBiale(Czytnik& cz, Miejsce& m, int& c) {
    while (czyBialy(static_cast<char>(c))) {
        if (c == '\n') {
            ++m.linia;
        } else if (c == '\r') {
            // A line end of its own, or with the LF after it.
            ++m.linia;
            if ((c = wez(cz, m)) == brak) {
                return false;
            }
            if (c != '\n') {
                continue;
            }
        }
        if ((c = wez(cz, m)) == brak) {
            return false;
        }
    }
    return true;
}

// A token refused after its sign `znak` (or none) and `cyfry` digits worth
// `v`, `c` being the byte that refused it: the digit past the range, one that
// no integer holds, white space or brak. Its head, for the message, is made
// again from the sign, the count of digits and their value, which tell its
// leading zeros; then only as much as the message shows is read on, so that
// a data file that never ends still gets its answer at once.
void odrzuc(Czytnik& cz, Miejsce m, int nr, int c, char znak, std::size_t cyfry, std::uint64_t v,
            bool pozaZakresem, Skutek& p) {
    // Its line: no line end is read within a token.
    const auto linia = m.linia;
    std::string glowa(znak != '\0' ? 1 : 0, znak);
    const auto wartosc = std::to_string(v);
    glowa.append(std::min(cyfry - (v == 0 ? 0 : wartosc.size()), dlPokazu + 1), '0');
    if (v != 0) {
        glowa.append(wartosc);
    }
    std::size_t dl = (znak != '\0' ? 1 : 0) + cyfry; // bytes of the token read so far
    // Whether the token may go on: not when the data or the token ended.
    const bool dalej = c != brak && (pozaZakresem || !czyBialy(static_cast<char>(c)));
    bool zleBajty = false;
    if (dalej && !pozaZakresem) {
        glowa += static_cast<char>(c);
        ++dl;
        zleBajty = true;
    }
    // The verdict stands even if the device fails now.
    while (dalej && dl <= dlPokazu && (c = wez(cz, m)) != brak && !czyBialy(static_cast<char>(c))) {
        glowa += static_cast<char>(c);
        ++dl;
        zleBajty = zleBajty || !czyCyfra(static_cast<char>(c));
    }
    glowa.resize(std::min(glowa.size(), dlPokazu));
    p = zlyToken(cyfry > 0 && !zleBajty ? Rodzaj::pozaZakresem : Rodzaj::nieLiczba, nr, linia,
                 std::move(glowa), dl > dlPokazu);
}

// Reads the token whose first byte is `c` as the `nr`-th number into `liczba`,
// leaving in `c` the white space after it, or brak at the end of the data;
// or says in `p` why it is refused. Its digits are taken one by one and
// never copied.
[[gnu::always_inline]] inline bool czytajToken(Czytnik& cz, Miejsce& m, int& c, int nr, int& liczba,
                                               Skutek& p) {
    const char znak = c == '-' || c == '+' ? static_cast<char>(c) : '\0';
    const std::uint64_t najwiecej = znak == '-' ? 2147483648U : 2147483647U;
    if (znak != '\0') {
        c = wez(cz, m);
    }
    std::uint64_t v = 0;
    std::size_t cyfry = 0;
    // Digits until anything else, brak included; it stops at the first
    // digit past the range, which makes the token sure to be refused.
    for (unsigned d = 0; (d = static_cast<unsigned>(c) - unsigned{'0'}) <= 9;) {
        v = v * 10 + d;
        ++cyfry;
        if (v > najwiecej) {
            break;
        }
        c = wez(cz, m);
    }
    if (c == brak && cz.bladWe != 0) {
        // The token may have gone on: a failed read decides it.
        p = porazka(Rodzaj::odczyt, zErrno(cz.bladWe));
        return false;
    }
    const bool pozaZakresem = v > najwiecej;
    if (cyfry > 0 && !pozaZakresem && (c == brak || czyBialy(static_cast<char>(c)))) {
        liczba = static_cast<int>(znak == '-' ? -static_cast<std::int64_t>(v)
                                              : static_cast<std::int64_t>(v));
        return true;
    }
    odrzuc(cz, m, nr, c, znak, cyfry, v, pozaZakresem, p);
    return false;
}

// The tallies of the numbers read so far.
struct Liczniki {
    int pdpnkt2 = 0;       // palindromes
    int pdpnkt2prawie = 0; // almost-palindromes that are no palindromes
};

// The road of one number: its binary digit string is tested as a palindrome,
// and as an almost-palindrome that is not one, each test on a string of its
// own. A palindrome from naBin has no leading zero, so it is an
// almost-palindrome too, and the two tallies never count the same number.
void dolicz(Liczniki& l, int liczba) {
    if (czyPalindrom(naBin(liczba))) {
        ++l.pdpnkt2;
    }
    if (czyPrawiePalindrom(naBin(liczba)) && !czyPalindrom(naBin(liczba))) {
        ++l.pdpnkt2prawie;
    }
}

} // namespace

Zliczenie zlicz(std::istream& we, int ile) {
    Zliczenie z;
    if (we.rdbuf() == nullptr) {
        z.skutek = porazka(Rodzaj::odczyt, zErrno(EBADF));
        return z;
    }
    Czytnik cz{we};
    if (ile > 0 && !poczatek(cz, z.skutek)) {
        return z;
    }
    Liczniki l;
    Miejsce m{*we.rdbuf()};
    // White space before the data, which ends no line.
    int c = ' ';
    for (int nr = 1; nr <= ile; ++nr) {
        int liczba = 0;
        if (c == brak || !pominBiale(cz, m, c)) {
            brakDanych(cz, nr, ile, z.skutek);
            return z;
        }
        if (!czytajToken(cz, m, c, nr, liczba, z.skutek)) {
            return z;
        }
        dolicz(l, liczba);
    }
    z.suma = l.pdpnkt2 + l.pdpnkt2prawie;
    return z;
}
