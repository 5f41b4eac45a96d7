// libFuzzer target: arbitrary bytes as the data stream of zlicz.
//
// The oracle parses the same bytes on its own (split on C-locale white space,
// each token an optional sign and decimal digits) and counts with bit
// operations. When the first `ile` tokens are all valid integers the counts
// must agree; otherwise zlicz must refuse the data with the message for the
// first offending token, or for too few numbers.

#include "oracle.h"
#include "tally.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool czyBialyWzor(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// What zlicz should say about `tekst`: 0 and the count, or the start of its
// message.
struct Oczekiwanie {
    int kod = 0;
    int suma = 0;
    std::string poczatek;
};

Oczekiwanie wzorzec(std::string_view tekst, int ile) {
    Oczekiwanie o;
    std::size_t p = 0;
    long linia = 1;
    for (int i = 0; i < ile; ++i) {
        while (p < tekst.size() && czyBialyWzor(tekst[p])) {
            linia += tekst[p] == '\n' ? 1 : 0;
            ++p;
        }
        if (p == tekst.size()) {
            o.kod = kodBladDanych;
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
        if (cyfry.empty() ||
            !std::all_of(cyfry.begin(), cyfry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            o.kod = kodBladDanych;
            o.poczatek = gdzie + "not an integer: \"";
            return o;
        }
        std::uint64_t modul = 0;
        const auto [koniec, ec] = std::from_chars(cyfry.data(), cyfry.data() + cyfry.size(), modul);
        const std::uint64_t granica = token[0] == '-' ? 2147483648U : 2147483647U;
        if (ec != std::errc{} || koniec != cyfry.data() + cyfry.size() || modul > granica) {
            o.kod = kodBladDanych;
            o.poczatek = gdzie + "out of range: \"";
            return o;
        }
        const auto v =
            token[0] == '-' ? -static_cast<long long>(modul) : static_cast<long long>(modul);
        o.suma += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    return o;
}

void sprawdz(std::string_view tekst, int ile) {
    std::istringstream we{std::string(tekst)};
    int suma = -1;
    std::string blad;
    const int kod = zlicz(we, ile, suma, blad);
    const auto o = wzorzec(tekst, ile);
    if (kod != o.kod) {
        std::abort();
    }
    if (kod == 0 && suma != o.suma) {
        std::abort();
    }
    if (kod != 0) {
        if (blad.rfind(o.poczatek, 0) != 0) {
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
    const std::string_view tekst(reinterpret_cast<const char*>(dane), rozmiar);
    sprawdz(tekst, 5000);
    // A short count reaches the success path on small inputs too.
    sprawdz(tekst, 7);
    return 0;
}
