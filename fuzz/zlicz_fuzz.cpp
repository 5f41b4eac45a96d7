// libFuzzer target: arbitrary bytes as the data stream of zlicz. The first
// byte picks the reader's block size (0 for the default, else 1 to 255
// bytes), so that tokens and line ends are split at every place; the rest is
// the data.
//
// The oracle parses the data on its own (split on C-locale white space, each
// token an optional sign and decimal digits) and counts with bit operations.
// When the first `ile` tokens are all valid integers the counts must agree;
// otherwise zlicz must refuse the data with the message for the first
// offending token, or for too few numbers. Data that begins as UTF-16 or
// UTF-32 does must be refused by name, and a UTF-8 byte-order mark at the
// start is skipped.

#include "komunikaty.h"
#include "sciezki.h"
#include "wzorzec.h"
#include "zlicz.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool czyBialyWzor(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// What zlicz should say about `tekst`: 0 and the count, or the start of its
// message.
struct Oczekiwanie {
    bool odrzucone = false;
    int suma = 0;
    std::string poczatek;
    bool obciety = false;
};

constexpr bool czyCyfraWzor(char c) {
    return c >= '0' && c <= '9';
}

// How a refused token is named: by the bytes read of it, which are its first
// 33 or up to the byte that refused it, whichever is more.
const char* werdykt(std::string_view token, std::uint64_t granica) {
    const bool znak = token[0] == '+' || token[0] == '-';
    std::size_t r = token.size() - 1;
    std::uint64_t v = 0;
    for (std::size_t i = znak ? 1 : 0; i < token.size(); ++i) {
        if (!czyCyfraWzor(token[i])) {
            r = i;
            break;
        }
        v = v * 10 + static_cast<unsigned>(token[i] - '0');
        if (v > granica) {
            r = i;
            break;
        }
    }
    const auto czytane = token.substr(0, std::max<std::size_t>(r + 1, 33));
    const auto cyfry = czytane.substr(znak ? 1 : 0);
    const bool obce = !std::all_of(cyfry.begin(), cyfry.end(), czyCyfraWzor);
    return obce || cyfry.empty() ? "not an integer: \"" : "out of range: \"";
}

Oczekiwanie wzorzec(std::string_view tekst, int ile) {
    Oczekiwanie o;
    std::size_t p = 0;
    // The first bytes alone tell UTF-32 and UTF-16, refused by name, and
    // UTF-8's mark, skipped.
    using namespace std::string_view_literals;
    const std::pair<std::string_view, const char*> inne[] = {
        {"\xff\xfe\0\0"sv, "UTF-32LE"},
        {"\0\0\xfe\xff"sv, "UTF-32BE"},
        {"\xff\xfe"sv, "UTF-16LE"},
        {"\xfe\xff"sv, "UTF-16BE"},
    };
    for (const auto& [znacznik, nazwa] : inne) {
        if (ile > 0 && tekst.starts_with(znacznik)) {
            o.odrzucone = true;
            o.poczatek = std::string("the data is ") + nazwa + " text; ";
            return o;
        }
    }
    if (ile > 0 && tekst.starts_with("\xef\xbb\xbf"sv)) {
        p = 3;
    }
    long long linia = 1;
    for (int i = 0; i < ile; ++i) {
        // LF, CR LF and a lone CR each end one line.
        for (char przed = 0; p < tekst.size() && czyBialyWzor(tekst[p]); przed = tekst[p++]) {
            linia += tekst[p] == '\r' || (tekst[p] == '\n' && przed != '\r') ? 1 : 0;
        }
        if (p == tekst.size()) {
            o.odrzucone = true;
            o.poczatek = "too few numbers: " + std::to_string(i) + " of " + std::to_string(ile);
            return o;
        }
        std::size_t k = p;
        while (k < tekst.size() && !czyBialyWzor(tekst[k])) {
            ++k;
        }
        const auto token = tekst.substr(p, k - p);
        const auto gdzie =
            "number " + std::to_string(i + 1) + " (line " + std::to_string(linia) + "): ";
        p = k;

        const bool znak = token[0] == '+' || token[0] == '-';
        const auto cyfry = token.substr(znak ? 1 : 0);
        const std::uint64_t granica = token[0] == '-' ? 2147483648U : 2147483647U;
        std::uint64_t modul = 0;
        const auto [koniec, ec] = std::from_chars(cyfry.data(), cyfry.data() + cyfry.size(), modul);
        if (cyfry.empty() || ec != std::errc{} || koniec != cyfry.data() + cyfry.size() ||
            modul > granica) {
            o.odrzucone = true;
            o.poczatek = gdzie + werdykt(token, granica);
            o.obciety = token.size() > 32;
            return o;
        }
        const auto v =
            token[0] == '-' ? -static_cast<long long>(modul) : static_cast<long long>(modul);
        o.suma += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    return o;
}

void sprawdz(std::string_view tekst, int ile, std::size_t blok) {
    std::istringstream we{std::string(tekst)};
    const auto z = zlicz(we, ile, blok);
    const auto o = wzorzec(tekst, ile);
    const bool odrzucone = z.porazka.rodzaj != Rodzaj::brak;
    if (odrzucone != o.odrzucone) {
        std::abort();
    }
    if (!odrzucone && z.suma != o.suma) {
        std::abort();
    }
    if (odrzucone) {
        // Bad data, never a read error: the stream cannot fail.
        if (status(z.porazka.rodzaj) != 65) {
            std::abort();
        }
        const auto blad = tresc(z.porazka);
        if (blad.rfind(o.poczatek, 0) != 0) {
            std::abort();
        }
        if (o.obciety != (blad.size() > 3 && blad.compare(blad.size() - 4, 4, "\"...") == 0)) {
            std::abort();
        }
        // One printable line, whatever bytes the data held.
        if (!std::all_of(blad.begin(), blad.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    if (rozmiar == 0) {
        return 0;
    }
    const std::size_t blok = dane[0] == 0 ? blokDomyslny : dane[0];
    const std::string_view tekst(reinterpret_cast<const char*>(dane + 1), rozmiar - 1);
    sprawdz(tekst, ileLiczb, blok);
    // A short count reaches the success path on small inputs too.
    sprawdz(tekst, 7, blok);
    return 0;
}
