#include "tally.h"

#include "palindrom.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <istream>
#include <string_view>
#include <system_error>

namespace {

// What the reader stands on past the last byte: the end of the data, or a
// read error. Both are below every byte value.
constexpr int koniecDanych = -1;
constexpr int bladWe = -2;

// How much of a bad token a message shows.
constexpr std::size_t dlPokazu = 32;

constexpr bool czyBialy(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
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

std::string gdzie(int nr, int linia) {
    return "number " + std::to_string(nr) + " (line " + std::to_string(linia) + "): ";
}

std::string bladOdczytu() {
    // A failed read that left errno unset still is an I/O error.
    return "read error: " + opisBledu(errno != 0 ? errno : EIO);
}

} // namespace

std::string opisBledu(int kod) {
    return std::generic_category().message(kod);
}

namespace {

// The data stream, read a large block at a time, and the reader's place in it.
struct Czytnik {
    std::istream& we;
    // Large blocks keep the per-byte cost to a pointer compare; the one block
    // read past the last number wanted is all the read-ahead there is.
    std::array<char, std::size_t{1} << 16U> bufor{};
    const char* p = bufor.data();
    const char* koniec = p;
    int c = 0; // the byte under the reader, koniecDanych or bladWe
    int linia = 1;
};

// Moves to the next byte, or to koniecDanych or bladWe.
void dalej(Czytnik& cz) {
    if (cz.p == cz.koniec) {
        std::streamsize n = 0;
        if (cz.we.good()) {
            errno = 0;
            cz.we.read(cz.bufor.data(), static_cast<std::streamsize>(cz.bufor.size()));
            n = cz.we.gcount();
        }
        if (cz.we.bad() || n <= 0) {
            cz.c = cz.we.bad() ? bladWe : koniecDanych;
            return;
        }
        cz.p = cz.bufor.data();
        cz.koniec = cz.p + n;
    }
    cz.c = static_cast<unsigned char>(*cz.p++);
}

// Reads the `nr`-th number (from 1) of `ile` into `liczba`, leaving the reader
// on the byte after it. Returns 0, or a status with the reason in `blad`.
int czytajLiczbe(Czytnik& cz, int nr, int ile, int& liczba, std::string& blad) {
    while (czyBialy(cz.c)) {
        cz.linia += cz.c == '\n' ? 1 : 0;
        dalej(cz);
    }

    // The whole token is scanned so that "12abc" is refused rather than read
    // as 12, but only its head is kept for the message.
    std::array<char, dlPokazu> pokaz{};
    std::size_t dl = 0;
    const bool ujemna = cz.c == '-';
    bool cyfry = false;
    bool obce = false;
    // Saturates just past the int range, so any run of digits fits.
    long long wartosc = 0;
    constexpr long long granica = 2147483648LL;
    for (bool pierwszy = true; cz.c >= 0 && !czyBialy(cz.c); pierwszy = false) {
        if (dl < pokaz.size()) {
            pokaz[dl] = static_cast<char>(cz.c);
        }
        ++dl;
        if (cz.c >= '0' && cz.c <= '9') {
            cyfry = true;
            if (wartosc <= granica) {
                wartosc = wartosc * 10 + (cz.c - '0');
            }
        } else if (!pierwszy || (cz.c != '+' && cz.c != '-')) {
            obce = true;
        }
        dalej(cz);
    }
    // A read error cuts short both the white space and the token.
    if (cz.c == bladWe) {
        blad = bladOdczytu();
        return kodBladWeWy;
    }
    if (dl == 0) {
        blad = "too few numbers: " + std::to_string(nr - 1) + " of " + std::to_string(ile);
        return kodBladDanych;
    }

    const bool liczbowy = cyfry && !obce;
    if (!liczbowy || wartosc > (ujemna ? granica : granica - 1)) {
        const auto token = std::string_view(pokaz.data(), std::min(dl, pokaz.size()));
        blad = gdzie(nr, cz.linia) + (liczbowy ? "out of range: " : "not an integer: ") +
               cytat(token, dl > pokaz.size());
        return kodBladDanych;
    }
    liczba = static_cast<int>(ujemna ? -wartosc : wartosc);
    return 0;
}

} // namespace

int zlicz(std::istream& we, int ile, int& suma, std::string& blad) {
    Czytnik cz{we};
    dalej(cz);
    int pdpnkt2 = 0;
    int pdpnkt2prawie = 0;
    for (int i = 0; i < ile; ++i) {
        int liczba = 0;
        if (const int kod = czytajLiczbe(cz, i + 1, ile, liczba, blad); kod != 0) {
            return kod;
        }
        if (czyPalindrom(naBin(liczba))) {
            ++pdpnkt2;
        }
        if (czyPrawiePalindrom(naBin(liczba)) && !czyPalindrom(naBin(liczba))) {
            ++pdpnkt2prawie;
        }
    }
    suma = pdpnkt2 + pdpnkt2prawie;
    return 0;
}
