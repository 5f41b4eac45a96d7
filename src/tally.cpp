#include "tally.h"

#include "palindrom.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <istream>
#include <string_view>
#include <system_error>

namespace {

constexpr int koniecDanych = -1;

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

int zlicz(std::istream& we, int ile, int& suma, std::string& blad) {
    // Large blocks keep the per-byte cost to a pointer compare; the one block
    // read past the last number wanted is all the read-ahead there is.
    std::array<char, std::size_t{1} << 16U> bufor{};
    const char* p = bufor.data();
    const char* koniec = p;
    auto znak = [&]() -> int {
        if (p == koniec) {
            if (!we.good()) {
                return koniecDanych;
            }
            errno = 0;
            we.read(bufor.data(), static_cast<std::streamsize>(bufor.size()));
            if (we.bad() || we.gcount() <= 0) {
                return koniecDanych;
            }
            p = bufor.data();
            koniec = p + we.gcount();
        }
        return static_cast<unsigned char>(*p++);
    };

    int pdpnkt2 = 0;
    int pdpnkt2prawie = 0;
    int linia = 1;
    int c = znak();
    for (int i = 0; i < ile; ++i) {
        while (czyBialy(c)) {
            linia += c == '\n' ? 1 : 0;
            c = znak();
        }
        if (c == koniecDanych) {
            if (we.bad()) {
                blad = bladOdczytu();
                return kodBladWeWy;
            }
            blad = "too few numbers: " + std::to_string(i) + " of " + std::to_string(ile);
            return kodBladDanych;
        }

        // The whole token is scanned so that "12abc" is refused rather than
        // read as 12, but only its head is kept for the message.
        std::array<char, dlPokazu> pokaz{};
        std::size_t dl = 0;
        auto zapisz = [&](int z) {
            if (dl < pokaz.size()) {
                pokaz[dl] = static_cast<char>(z);
            }
            ++dl;
        };
        const bool ujemna = c == '-';
        if (c == '+' || c == '-') {
            zapisz(c);
            c = znak();
        }
        bool cyfry = false;
        bool obce = false;
        // Saturates just past the int range, so any run of digits fits.
        long long wartosc = 0;
        constexpr long long granica = 2147483648LL;
        while (c != koniecDanych && !czyBialy(c)) {
            zapisz(c);
            if (c >= '0' && c <= '9') {
                cyfry = true;
                if (wartosc <= granica) {
                    wartosc = wartosc * 10 + (c - '0');
                }
            } else {
                obce = true;
            }
            c = znak();
        }
        if (c == koniecDanych && we.bad()) {
            blad = bladOdczytu();
            return kodBladWeWy;
        }
        const auto token = std::string_view(pokaz.data(), std::min(dl, pokaz.size()));
        if (obce || !cyfry) {
            blad = gdzie(i + 1, linia) + "not an integer: " + cytat(token, dl > pokaz.size());
            return kodBladDanych;
        }
        if (wartosc > (ujemna ? granica : granica - 1)) {
            blad = gdzie(i + 1, linia) + "out of range: " + cytat(token, dl > pokaz.size());
            return kodBladDanych;
        }
        const auto liczba = static_cast<int>(ujemna ? -wartosc : wartosc);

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
