#include "zlicz.h"

#include "komunikaty.h"
#include "osiem.h"
#include "palindrom.h"
#include "tlumaczenie.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// How much of a bad token a message shows.
constexpr std::size_t dlPokazu = 32;

constexpr bool czyBialy(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool czyCyfra(char c) {
    return c >= '0' && c <= '9';
}

// Quotes `a` for a message, escaping every byte that is not printable ASCII
// so that a data file can never put control bytes on the terminal.
std::string cytat(std::string_view a, bool obciety) {
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string pom = "\"";
    for (const char ch : a) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            pom += '\\';
            pom += ch;
        } else if (b >= 0x20 && b < 0x7f) {
            pom += ch;
        } else {
            pom += "\\x";
            pom += hex[b >> 4U];
            pom += hex[b & 0xfU];
        }
    }
    pom += '"';
    if (obciety) {
        pom += "...";
    }
    return pom;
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

// Takes the next block. False at the end of the data or on a read error.
bool dobierz(Czytnik& cz) {
    auto* const b = cz.bufor.get();
    const auto n = wczytaj(cz, b, cz.blok);
    cz.p = b;
    cz.koniec = b + n;
    return n > 0;
}

// The first block, with at least the first four bytes in it (or all there
// are), however small the blocks: they tell text that an editor saved in
// another encoding. UTF-16 and UTF-32 are refused by name; UTF-8's
// byte-order mark is skipped, as Windows editors write one.
Porazka poczatek(Czytnik& cz, std::string& blad) {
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
            blad = sformatuj(tlumacz("the data is %s text; save it as plain text (ANSI or UTF-8)"),
                             nazwa);
            return Porazka::zleDane;
        }
    }
    if (pierwsze.starts_with("\xef\xbb\xbf"sv)) {
        cz.p += 3;
    }
    return Porazka::brak;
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

// The largest magnitude an int takes with that sign.
constexpr std::uint64_t granica(bool ujemna) {
    return ujemna ? 2147483648U : 2147483647U;
}

// The int of that magnitude and sign, which granica admits.
constexpr int zeZnakiem(std::uint64_t wartosc, bool ujemna) {
    const auto v = static_cast<std::int64_t>(wartosc);
    return static_cast<int>(ujemna ? -v : v);
}

// The common case, with no refill and no record kept: a token of at most
// ten digits, after an optional sign, that ends inside the block. False,
// having consumed nothing, for anything else.
bool wBloku(Czytnik& cz, int& liczba) {
    const char* p = cz.p;
    const bool ujemna = *p == '-';
    p += ujemna || *p == '+' ? 1 : 0;
    const char* const cyfra0 = p;
    const char* const dokad = cz.koniec - p > 10 ? p + 10 : cz.koniec;
    std::uint64_t v = 0;
    // Up to eight digits at once where the block has eight bytes left.
    if (cz.koniec - p >= 8) {
        const auto w = osiem(p);
        const auto n = cyfrNaPoczatku(w);
        v = wartoscCyfr(w, n);
        p += n;
    }
    for (; p != dokad && czyCyfra(*p); ++p) {
        v = v * 10 + static_cast<unsigned>(*p - '0');
    }
    if (p == cyfra0 || p == cz.koniec || !czyBialy(*p) || v > granica(ujemna)) {
        return false;
    }
    liczba = zeZnakiem(v, ujemna);
    cz.p = p;
    return true;
}

std::string bladOdczytu(int kod) {
    return sformatuj(tlumacz("read error: %s"), powodBledu(kod).c_str());
}

// Keeps what this block held of a token in its head and takes the next
// block, where `od` then marks the token's going on. False when none comes.
bool nastepnyBlok(Czytnik& cz, Glowa& glowa, const char*& od) {
    glowa.dodaj(od, cz.p);
    const bool jest = dobierz(cz);
    od = cz.p;
    return jest;
}

// Reads the token under the reader as the `nr`-th number: any token, one
// that goes on past the block or one that is refused. Kept out of line, so
// that the common path stays small.
[[gnu::noinline]] Porazka czytajToken(Czytnik& cz, int nr, int& liczba, std::string& blad) {
    const auto linia = cz.linia;
    const bool ujemna = *cz.p == '-';
    const auto najwiecej = granica(ujemna);
    std::uint64_t wartosc = 0;
    bool cyfry = false;
    bool obce = false;
    Glowa glowa;
    const char* od = cz.p; // where this block's part of the token begins
    if (*cz.p == '+' || *cz.p == '-') {
        ++cz.p;
    }

    // Digits until white space, across blocks. It stops at the first digit
    // past the range, or the first byte that no integer holds: either makes
    // the token sure to be refused.
    for (;;) {
        const char* const cyfra0 = cz.p;
        for (; cz.p != cz.koniec && czyCyfra(*cz.p) && wartosc <= najwiecej; ++cz.p) {
            wartosc = wartosc * 10 + static_cast<unsigned>(*cz.p - '0');
        }
        cyfry = cyfry || cz.p != cyfra0;
        if (wartosc > najwiecej) {
            break;
        }
        if (cz.p != cz.koniec) {
            obce = !czyBialy(*cz.p);
            cz.p += obce ? 1 : 0;
            break;
        }
        if (!nastepnyBlok(cz, glowa, od)) {
            break;
        }
    }
    if (cz.bladWe != 0) {
        blad = bladOdczytu(cz.bladWe);
        return Porazka::bladOdczytu;
    }
    if (cyfry && !obce && wartosc <= najwiecej) {
        liczba = zeZnakiem(wartosc, ujemna);
        return Porazka::brak;
    }

    // Refused: only what the message shows is read on, so that a data file
    // that never ends still gets its answer at once.
    for (;;) {
        const auto zostalo = glowa.b.size() - glowa.dl;
        for (;
             cz.p != cz.koniec && static_cast<std::size_t>(cz.p - od) < zostalo && !czyBialy(*cz.p);
             ++cz.p) {
            obce = obce || !czyCyfra(*cz.p);
        }
        if (cz.p != cz.koniec || static_cast<std::size_t>(cz.p - od) >= zostalo) {
            break;
        }
        // The verdict stands even if the device fails now.
        if (!nastepnyBlok(cz, glowa, od)) {
            break;
        }
    }
    glowa.dodaj(od, cz.p);
    const bool liczbowy = cyfry && !obce;
    const auto pokaz =
        cytat(std::string_view(glowa.b.data(), std::min(glowa.dl, dlPokazu)), glowa.dl > dlPokazu);
    blad = sformatuj(liczbowy ? tlumacz("number %d (line %lld): out of range: %s")
                              : tlumacz("number %d (line %lld): not an integer: %s"),
                     nr, linia, pokaz.c_str());
    return Porazka::zleDane;
}

// Reads the `nr`-th number (from 1) of `ile` into `liczba`, leaving the reader
// on the byte after it.
Porazka czytajLiczbe(Czytnik& cz, int nr, int ile, int& liczba, std::string& blad) {
    if (!pominBiale(cz)) {
        if (cz.bladWe != 0) {
            blad = bladOdczytu(cz.bladWe);
            return Porazka::bladOdczytu;
        }
        const int jest = nr - 1;
        blad = sformatuj(tlumaczN("too few numbers: %d of %d", "too few numbers: %d of %d",
                                  static_cast<unsigned long>(jest)),
                         jest, ile);
        return Porazka::zleDane;
    }
    return wBloku(cz, liczba) ? Porazka::brak : czytajToken(cz, nr, liczba, blad);
}

} // namespace

Porazka zlicz(std::istream& we, int ile, int& suma, std::string& blad, std::size_t blok) {
    Czytnik cz{we, std::max<std::size_t>(blok, 1)};
    if (ile > 0) {
        if (const auto w = poczatek(cz, blad); w != Porazka::brak) {
            return w;
        }
    }
    int pdpnkt2 = 0;
    int pdpnkt2prawie = 0;
    for (int i = 0; i < ile; ++i) {
        int liczba = 0;
        if (const auto w = czytajLiczbe(cz, i + 1, ile, liczba, blad); w != Porazka::brak) {
            return w;
        }
        if (czyPalindrom(naBin(liczba))) {
            ++pdpnkt2;
        }
        if (czyPrawiePalindrom(naBin(liczba)) && !czyPalindrom(naBin(liczba))) {
            ++pdpnkt2prawie;
        }
    }
    suma = pdpnkt2 + pdpnkt2prawie;
    return Porazka::brak;
}
