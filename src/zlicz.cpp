#include "zlicz.h"

#include "palindrom.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>
#include <utility>

namespace {

constexpr bool czyBialy(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool czyCyfra(char c) {
    return c >= '0' && c <= '9';
}

// How many of the first bytes tell the data's encoding.
constexpr std::size_t dlZnacznika = 4;

// The data stream and the reader's place in the block last taken from it.
struct Czytnik {
    std::istream& we;
    std::size_t blok;
    // Room for the first bytes too, which are gathered into one block.
    std::size_t pojemnosc = std::max(blok, dlZnacznika);
    // Not zeroed: only what the stream delivers is ever read.
    std::unique_ptr<char[]> bufor{new char[pojemnosc]}; // NOLINT(cppcoreguidelines-owning-memory)
    const char* p = bufor.get();
    const char* koniec = p;
    long long linia = 1; // lines end at LF, CR LF or a lone CR
    int bladWe = 0;      // errno of a failed read, 0 while the stream is sound
};

// Reads at most `ile` bytes into `b`: what the stream has ready, or else
// what one read of the device delivers, so that a pipe never makes it wait
// for a full block. 0 at the end of the data or on a read error, which it
// records once.
std::size_t wczytaj(Czytnik& cz, char* b, std::size_t ile) {
    if (cz.bladWe != 0) {
        return 0;
    }
    const auto n0 = static_cast<std::streamsize>(ile);
    errno = 0;
    auto n = cz.we.readsome(b, n0);
    if (n == 0 && cz.we.good() && cz.we.peek() != std::istream::traits_type::eof()) {
        n = cz.we.readsome(b, n0);
    }
    if (cz.we.bad()) {
        // What the read delivered before it failed has been used; a failed
        // read that left errno unset still is an I/O error.
        cz.bladWe = errno != 0 ? errno : EIO;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

// Takes the next block, in place of the last. False at the end of the data
// or on a read error.
bool dobierz(Czytnik& cz) {
    auto* const b = cz.bufor.get();
    const auto n = wczytaj(cz, b, cz.blok);
    cz.p = b;
    cz.koniec = b + n;
    return n > 0;
}

// The data ran out, or failed, where more of it was needed: a read error
// counts only here, never for a read that was not needed.
void brakDanych(const Czytnik& cz, int nr, int ile, Porazka& p) {
    if (cz.bladWe != 0) {
        p.rodzaj = Rodzaj::odczyt;
        p.powod = zErrno(cz.bladWe);
    } else {
        p.rodzaj = Rodzaj::zaMalo;
        p.nr = nr - 1;
        p.ile = ile;
    }
}

// The first block, with at least the first four bytes in it (or all there
// are), however small the blocks: they tell text that an editor saved in
// another encoding. UTF-16 and UTF-32 are refused by name; UTF-8's
// byte-order mark is skipped, as Windows editors write one.
bool poczatek(Czytnik& cz, Porazka& p) {
    auto* const b = cz.bufor.get();
    std::size_t n = 0;
    for (std::size_t k = 1; n < dlZnacznika && k > 0; n += k) {
        k = wczytaj(cz, b + n, std::min(cz.blok, cz.pojemnosc - n));
    }
    cz.p = b;
    cz.koniec = b + n;
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, const char*> inne[] = {
        {"\xff\xfe\0\0"sv, "UTF-32LE"},
        {"\0\0\xfe\xff"sv, "UTF-32BE"},
        {"\xff\xfe"sv, "UTF-16LE"},
        {"\xfe\xff"sv, "UTF-16BE"},
    };
    const std::string_view pierwsze(b, n);
    for (const auto& [znacznik, nazwa] : inne) {
        if (pierwsze.starts_with(znacznik)) {
            p.rodzaj = Rodzaj::kodowanie;
            p.kodowanie = nazwa;
            return false;
        }
    }
    if (pierwsze.starts_with("\xef\xbb\xbf"sv)) {
        cz.p += 3;
    }
    return true;
}

// Moves to the next token; false when the data ends first.
bool pominBiale(Czytnik& cz) {
    // The common case: one line feed between two tokens.
    if (cz.koniec - cz.p >= 2 && cz.p[0] == '\n' && !czyBialy(cz.p[1])) {
        ++cz.linia;
        ++cz.p;
        return true;
    }
    // A CR just seen makes the LF after it part of the same line end, also
    // across a block's end; a run of white space never starts after one.
    bool poCR = false;
    for (;;) {
        auto linia = cz.linia;
        const char* p = cz.p;
        for (; p != cz.koniec && czyBialy(*p); ++p) {
            linia += *p == '\r' || (*p == '\n' && !poCR) ? 1 : 0;
            poCR = *p == '\r';
        }
        cz.linia = linia;
        cz.p = p;
        if (p != cz.koniec) {
            return true;
        }
        if (!dobierz(cz)) {
            return false;
        }
    }
}

// The first bytes of a token, kept across blocks for its message; one byte
// more than is shown tells whether it was cut.
struct Glowa {
    std::array<char, dlPokazu + 1> b{};
    std::size_t dl = 0;

    void dodaj(const char* od, const char* do_) {
        const auto n = std::min(static_cast<std::size_t>(do_ - od), b.size() - dl);
        std::copy_n(od, n, b.begin() + static_cast<std::ptrdiff_t>(dl));
        dl += n;
    }
};

// Reads the token under the reader as the `nr`-th number of `ile` into
// `liczba`, leaving the reader on the byte after it; or says in `p` why it
// is refused. One pass over the block, digit by digit: a token that ends
// inside it, the common case, is never copied; one that runs past its end
// keeps its head for a message while the next block is taken in place.
bool czytajToken(Czytnik& cz, int nr, int ile, int& liczba, Porazka& p) {
    const auto linia = cz.linia;
    const bool ujemna = *cz.p == '-';
    const std::uint64_t najwiecej = ujemna ? 2147483648U : 2147483647U;
    const char* od = cz.p; // where this block's part of the token begins
    const char* q = cz.p + (ujemna || *cz.p == '+' ? 1 : 0);
    std::uint64_t v = 0;
    bool cyfry = false;
    Glowa glowa;
    // Digits until anything else, across blocks. It stops at the first digit
    // past the range, which makes the token sure to be refused.
    for (;;) {
        const char* const cyfra0 = q;
        for (unsigned d = 0;
             q != cz.koniec && (d = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9 &&
             v <= najwiecej;
             ++q) {
            v = v * 10 + d;
        }
        cyfry = cyfry || q != cyfra0;
        if (q != cz.koniec || v > najwiecej) {
            break;
        }
        glowa.dodaj(od, q);
        const bool jest = dobierz(cz);
        od = q = cz.p;
        if (!jest) {
            // The token may have gone on: a failed read decides it.
            if (cz.bladWe != 0) {
                brakDanych(cz, nr, ile, p);
                return false;
            }
            break;
        }
    }
    // A byte that no integer holds. Past the range the token is refused
    // already, and what follows is read only as far as the message shows.
    const bool obce = v <= najwiecej && q != cz.koniec && !czyBialy(*q);
    if (cyfry && !obce && v <= najwiecej) {
        liczba =
            static_cast<int>(ujemna ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v));
        cz.p = q;
        return true;
    }

    // Refused: only what the message shows is read on, so that a data file
    // that never ends still gets its answer at once.
    cz.p = q + (obce ? 1 : 0);
    bool zleBajty = obce;
    for (;;) {
        const auto zostalo = glowa.b.size() - glowa.dl;
        for (;
             cz.p != cz.koniec && static_cast<std::size_t>(cz.p - od) < zostalo && !czyBialy(*cz.p);
             ++cz.p) {
            zleBajty = zleBajty || !czyCyfra(*cz.p);
        }
        if (cz.p != cz.koniec || static_cast<std::size_t>(cz.p - od) >= zostalo) {
            break;
        }
        glowa.dodaj(od, cz.p);
        // The verdict stands even if the device fails now.
        const bool jest = dobierz(cz);
        od = cz.p;
        if (!jest) {
            break;
        }
    }
    glowa.dodaj(od, cz.p);
    p.rodzaj = cyfry && !zleBajty ? Rodzaj::pozaZakresem : Rodzaj::nieLiczba;
    p.nr = nr;
    p.linia = linia;
    p.token.assign(glowa.b.data(), std::min(glowa.dl, dlPokazu));
    p.obciety = glowa.dl > dlPokazu;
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

Zliczenie zlicz(std::istream& we, int ile, std::size_t blok) {
    Zliczenie z;
    Czytnik cz{we, std::max<std::size_t>(blok, 1)};
    if (ile > 0 && !poczatek(cz, z.porazka)) {
        return z;
    }
    Liczniki l;
    for (int nr = 1; nr <= ile; ++nr) {
        int liczba = 0;
        if (!pominBiale(cz)) {
            brakDanych(cz, nr, ile, z.porazka);
            return z;
        }
        if (!czytajToken(cz, nr, ile, liczba, z.porazka)) {
            return z;
        }
        dolicz(l, liczba);
    }
    z.suma = l.pdpnkt2 + l.pdpnkt2prawie;
    return z;
}
